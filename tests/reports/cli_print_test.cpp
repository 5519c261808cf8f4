// ferrovane-cli end to end on the demo database: lists and registration forms printed to PDF
// and read back with pdftotext.
#include "support/cups_queues.h"
#include "support/pdf_outline.h"
#include "support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace fv {
namespace {

// Runs the program with dir as its working directory, so relative names in the arguments, such as
// demo.sqlite, out and run.json, all land in the test's folder. Gives its exit status, or -1 when
// it did not start or finish; *err is set only when it finished and otherwise keeps its old text.
int runCli(const QStringList &arguments, const QTemporaryDir &dir, QString *err) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings are looked for inside the test's folder, so those of the user running the tests
    // have no effect. The offscreen platform makes a display unnecessary.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(FERROVANE_CLI), arguments);
    // Two minutes at most. The -1 matches none of the statuses the tests expect, which are 0, 1
    // and 2, and a process still running is killed when the QProcess is destroyed.
    if (!process.waitForFinished(120000))
        return -1;
    *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

// A file that cannot be opened or holds no JSON object gives an empty object. Lookups in it then
// yield empty values instead of failing, so callers check sizes before they rely on the content.
QJsonObject readRecord(const QString &recordFile) {
    QFile in(recordFile);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(in.readAll()).object();
}

// The entries of the record of that type ("print", "progress", ...), in order.
QList<QJsonObject> entries(const QString &recordFile, const char *type) {
    QList<QJsonObject> found;
    // Without an "entries" array the loop has nothing to do and the result is empty.
    for (const QJsonValue &e : readRecord(recordFile).value(QStringLiteral("entries")).toArray()) {
        if (e[QStringLiteral("type")].toString() == QLatin1String(type))
            found.append(e.toObject());
    }
    return found;
}

// One entry stands for one print command, so a job of many forms is a single entry with its forms
// under "views".
QList<QJsonObject> prints(const QString &recordFile) {
    return entries(recordFile, "print");
}

// demo.sqlite in dir; false with *err when ferrovane-cli could not write it.
bool writeDemo(const QTemporaryDir &dir, QString *err) {
    // The relative name works because runCli starts the program in dir.
    return runCli({QStringLiteral("demo-db"), QStringLiteral("demo.sqlite")}, dir, err) == 0;
}

TEST(CliPrintReport, AtDateListAndFormOfItsFirstServantToPdf) {
    // Without pdftotext the printed pages cannot be read, so the test is skipped, not failed.
    if (!test::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    QString err;
    ASSERT_TRUE(writeDemo(dir, &err)) << err.toStdString();
    // Type 7 in unit 030200000000 on 2022-01-01: 00005101 (process 00123/QAVI/2015) first.
    ASSERT_EQ(
        runCli({QStringLiteral("run"), QStringLiteral("w_con_responsabilidades"),
                QStringLiteral("--sqlite"), QStringLiteral("demo.sqlite"),
                QStringLiteral("--today"), QStringLiteral("2024-06-14"), QStringLiteral("--dialog"),
                QStringLiteral("w_sel_esp_con_responsab={\"long_arg\":[7],\"string_arg\":"
                               "[\"030200000000\",\"T\"],\"datetime_arg\":[\"2022-01-01\"]}"),
                QStringLiteral("--message-box"), QStringLiteral("1"), QStringLiteral("--do"),
                QStringLiteral("print-record"), QStringLiteral("--do"),
                QStringLiteral("print-report"), QStringLiteral("--pdf-dir"), QStringLiteral("out"),
                QStringLiteral("--record"), QStringLiteral("run.json")},
               dir, &err),
        0)
        << err.toStdString();

    // The two --do commands run in the order given: the list is entry 0 and the form entry 1.
    const QList<QJsonObject> printed = prints(dir.filePath(QStringLiteral("run.json")));
    ASSERT_EQ(printed.size(), 2);
    // The record's title is here the name of the view, not the heading printed on the page; the
    // headings are looked for in the PDF's text below.
    EXPECT_EQ(printed.at(0)[QStringLiteral("title")].toString(),
              QStringLiteral("d_con_responsabilidades"));
    EXPECT_EQ(printed.at(1)[QStringLiteral("title")].toString(),
              QStringLiteral("d_con_indiv_respons_responsab"));
    // Checked before any file is read, since a print with another outcome may have no file to
    // name.
    for (const QJsonObject &print : printed)
        ASSERT_EQ(print[QStringLiteral("outcome")].toString(), QStringLiteral("printed"));

    const QString list =
        test::pdfText(dir.filePath(printed.at(0)[QStringLiteral("file")].toString()));
    EXPECT_TRUE(list.contains(QStringLiteral("Consulta de Responsabilidade - 01/01/2022")));
    EXPECT_TRUE(list.contains(QStringLiteral("00005101    MARCELO QUEIROZ FALCÃO")));
    EXPECT_TRUE(list.contains(QStringLiteral("Em gestão")));

    const QString form =
        test::pdfText(dir.filePath(printed.at(1)[QStringLiteral("file")].toString()));
    EXPECT_TRUE(form.contains(QStringLiteral(
        "Cadastro do Responsável por Prestação / Tomada de Contas - posição em 01/01/2022")));
    EXPECT_TRUE(form.contains(QStringLiteral("MARCELO QUEIROZ FALCÃO")));
    EXPECT_TRUE(form.contains(QStringLiteral("E-26/008/00123/2015")));
    // A position and no IRPF history on record: the statement of a declaration not delivered.
    const QRegularExpression mark(QStringLiteral("\\(\\s*X\\s*\\)\\s*O servidor (\\S+)"));
    // Finds the statement ticked with an X and captures the word after "O servidor", here "não".
    // The optional blanks allow for the spacing pdftotext puts inside the parentheses.
    const QRegularExpressionMatch marked = mark.match(form);
    ASSERT_TRUE(marked.hasMatch()) << form.toStdString();
    EXPECT_EQ(marked.captured(1), QStringLiteral("não"));
    // Of the form's three boxes exactly one is ticked; the other two must show as empty
    // parentheses.
    EXPECT_EQ(form.count(mark), 1);
    EXPECT_EQ(form.count(QRegularExpression(QStringLiteral("\\(\\s*\\)"))), 2);
}

// The screens of one servant, asked by the typed number 1234, and the holders of every
// responsibility: each prints its list or forms with the print-record command.
TEST(CliPrintRecord, ServantScreensPrintTheirListsAndForms) {
    if (!test::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    QString err;
    ASSERT_TRUE(writeDemo(dir, &err)) << err.toStdString();
    // One row for each screen. A null prompt means that the screen asks for nothing, and view is
    // the title expected in the record.
    const struct {
        const char *screen;
        const char *prompt;
        const char *view;
        int pages;  // 0: more than one, not counted
        QStringList texts;
    } runs[] = {
        // 00001234: three appointments, the latest IRPF year (2017) delivered.
        {"w_con_individual",
         "1234",
         "d_con_individual",
         3,
         {QStringLiteral("Cadastro do Responsável"), QStringLiteral("1 de 3"),
          QStringLiteral("3 de 3"), QStringLiteral("( X) O servidor apresentou")}},
        {"w_con_responsabilidade_responsavel",
         "1234",
         "d_con_responsabilidade_responsave",
         1,
         {QStringLiteral("Consulta de Responsabilidade por Responsável"),
          QStringLiteral("RESPONSÁVEL:"), QStringLiteral("00001234 - "),
          QStringLiteral("Em gestão"), QStringLiteral("Página 1 de 1")}},
        {"w_con_responsavel_responsabilidade",
         nullptr,
         "d_con_responsavel_responsab",
         0,
         {QStringLiteral("Consulta de Responsável por Responsabilidade"),
          QStringLiteral("Nome do Responsável"), QStringLiteral("NUVIS")}},
    };
    // The rounds share one folder and one database. Each run writes run.json anew, which is why
    // exactly one print is expected every time.
    for (const auto &run : runs) {
        SCOPED_TRACE(run.screen);
        QStringList arguments{QStringLiteral("run"),       QLatin1String(run.screen),
                              QStringLiteral("--sqlite"),  QStringLiteral("demo.sqlite"),
                              QStringLiteral("--do"),      QStringLiteral("print-record"),
                              QStringLiteral("--pdf-dir"), QStringLiteral("out"),
                              QStringLiteral("--record"),  QStringLiteral("run.json")};
        // The option is given only for screens that ask, with the typed number as its value.
        if (run.prompt)
            arguments << QStringLiteral("--prompt") << QLatin1String(run.prompt);
        ASSERT_EQ(runCli(arguments, dir, &err), 0) << err.toStdString();
        const QList<QJsonObject> printed = prints(dir.filePath(QStringLiteral("run.json")));
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(printed.at(0)[QStringLiteral("title")].toString(), QLatin1String(run.view));
        ASSERT_EQ(printed.at(0)[QStringLiteral("outcome")].toString(), QStringLiteral("printed"));
        // The page count from the record is checked here against the table and below against the
        // PDF itself.
        const int pages = printed.at(0)[QStringLiteral("pages")].toInt();
        if (run.pages > 0)
            EXPECT_EQ(pages, run.pages);
        else
            EXPECT_GT(pages, 1);
        const QString text =
            test::pdfText(dir.filePath(printed.at(0)[QStringLiteral("file")].toString()));
        for (const QString &expected : run.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
        // pdftotext ends each page with a form feed, so their number is the number of pages in the
        // file.
        EXPECT_EQ(text.count(QLatin1Char('\f')), pages);
    }
}

// The units grouped under 060201000000 (DECIV): its own block, then the "80" units of its
// prefix 80060201, each under its own line; not the "80" unit of its parent 060200000000.
TEST(CliPrintRecord, GroupedUnitsPrintEachUnitUnderItsOwnLine) {
    if (!test::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    QString err;
    ASSERT_TRUE(writeDemo(dir, &err)) << err.toStdString();
    ASSERT_EQ(
        runCli(
            {QStringLiteral("run"), QStringLiteral("w_con_responsab_agrupada"),
             QStringLiteral("--sqlite"), QStringLiteral("demo.sqlite"), QStringLiteral("--dialog"),
             QStringLiteral("w_sel_esp_con_unidades={\"string_arg\":[\"060201000000\"]}"),
             QStringLiteral("--do"), QStringLiteral("print-record"), QStringLiteral("--pdf-dir"),
             QStringLiteral("out"), QStringLiteral("--record"), QStringLiteral("run.json")},
            dir, &err),
        0)
        << err.toStdString();
    const QList<QJsonObject> printed = prints(dir.filePath(QStringLiteral("run.json")));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.at(0)[QStringLiteral("title")].toString(),
              QStringLiteral("d_con_responsab_agrupada"));
    ASSERT_EQ(printed.at(0)[QStringLiteral("outcome")].toString(), QStringLiteral("printed"));
    // The count goes into the footer expected on page 1, so the total printed there must agree
    // with the record.
    const int pages = printed.at(0)[QStringLiteral("pages")].toInt();
    EXPECT_GT(pages, 1);

    const QString file = dir.filePath(printed.at(0)[QStringLiteral("file")].toString());
    const QString first = test::pdfText(file, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Consulta das Responsabilidades Agrupadas")));
    // Under the title, centred: the chosen unit.
    EXPECT_TRUE(first.contains(QRegularExpression(
        QStringLiteral("\\n +060201000000 - DECIV - DEPARTAMENTO DE ENGENHARIA CIVIL\\n"))));
    EXPECT_TRUE(first.contains(QStringLiteral("Página 1 de %1").arg(pages)));

    const QString text = test::pdfText(file);
    EXPECT_EQ(text.count(QLatin1Char('\f')), pages);
    QStringList units;
    // Matches only where the twelve digits open a line. The centred line under the title starts
    // with blanks and is therefore not taken for a unit's heading.
    const QRegularExpression unitLine(QStringLiteral("^(\\d{12}) - "),
                                      QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &m : unitLine.globalMatch(text))
        units.append(m.captured(1));
    // A heading can appear more than once in the text, for example when a unit runs on to another
    // page. removeDuplicates keeps the first of each, so the order stays that of the pages.
    units.removeDuplicates();
    ASSERT_GE(units.size(), 2);
    EXPECT_EQ(units.first(), QStringLiteral("060201000000"));
    EXPECT_TRUE(units.contains(QStringLiteral("800602010100")));
    // The codes all have twelve digits, so comparing them as text orders them as numbers:
    // 060201000000 comes before 800602010100.
    EXPECT_TRUE(std::is_sorted(units.begin(), units.end()));
    // A code passes if it lies in the range of the chosen unit or begins with 80060201.
    // 800602010100 passes by its prefix; one that begins with 80060200 would fail both tests.
    for (const QString &code : units) {
        EXPECT_TRUE(
            (code >= QLatin1String("060201000000") && code <= QLatin1String("060201999999")) ||
            code.startsWith(QLatin1String("80060201")))
            << code.toStdString();
    }
    // 00006001 holds two appointments in force in the unit, the later listed first.
    QStringList appointed;
    // The dot does not match a line break, so each match stays within one printed line and
    // captures the date at its end.
    const QRegularExpression xavier(
        QStringLiteral("00006001 +XAVIER LOPES MONTEIRO .* (\\d\\d/\\d\\d/\\d{4})\\n"));
    for (const QRegularExpressionMatch &m : xavier.globalMatch(text))
        appointed.append(m.captured(1));
    // The list is compared whole, so both the number of appointments and their order, 2019 before
    // 2016, are checked.
    EXPECT_EQ(appointed, (QStringList{QStringLiteral("01/02/2019"), QStringLiteral("01/02/2016")}));
    EXPECT_TRUE(text.contains(QStringLiteral("ZÉLIA COSTA FERREIRA")));
    EXPECT_FALSE(text.contains(QStringLiteral("ÁLVARO DIAS MACHADO")));

    // One bookmark per unit, named by its heading, at the page where the unit starts.
    const std::vector<test::PdfBookmark> outline = test::pdfOutline(file);
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(outline.size(), static_cast<std::size_t>(units.size()));
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const test::PdfBookmark &unit = outline[i];
        EXPECT_EQ(unit.level, 0);
        // Bookmark i must belong to unit i of the text, which ties the outline's order to that of
        // the pages.
        EXPECT_TRUE(unit.title.startsWith(units[static_cast<qsizetype>(i)] + QStringLiteral(" - ")))
            << unit.title.toStdString();
        EXPECT_TRUE(test::pdfText(file, unit.page).contains(unit.title))
            << unit.title.toStdString() << " on page " << unit.page;
        // The page before must not hold the heading, or the bookmark would point past the unit's
        // start. The first unit is left out because nothing has to come before it.
        if (i > 0) {
            EXPECT_FALSE(test::pdfText(file, unit.page - 1).contains(unit.title));
        }
    }
    // The document's own title is the report's heading, unlike the view name in the record.
    EXPECT_EQ(test::pdfInfoField(file, QStringLiteral("Title")),
              QStringLiteral("Consulta das Responsabilidades Agrupadas"));
    EXPECT_EQ(test::pdfInfoField(file, QStringLiteral("Author")),
              QStringLiteral("Davevadev Odezaro - Universidade do Estado do Corvessa"));
}

// The responsibility-type list of type 6, profile "T", for the appointments discharged from
// 2018-01-01 to 2020-01-01, then every listed servant's form in one job, in list order.
class CliTypeList : public ::testing::Test {
  protected:
    // The list printed, then the forms.
    const QStringList kListAndForms{QStringLiteral("--do"), QStringLiteral("print-record"),
                                    QStringLiteral("--do"), QStringLiteral("print-report")};

    // gtest does not run the test's body after a skip or a fatal failure here, so the tests can
    // count on pdftotext and on a written database.
    void SetUp() override {
        if (!test::havePdfToText())
            GTEST_SKIP() << "pdftotext is not installed";
        QString err;
        ASSERT_TRUE(writeDemo(dir, &err)) << err.toStdString();
    }

    // Opens the list with the same choices in every test and appends more, which says what to do
    // on it. The record and the PDFs always go to run.json and out in the test's folder, so a
    // second run replaces the record of the first.
    int run(const QStringList &more, QString *err) {
        return runCli(QStringList{QStringLiteral("run"), QStringLiteral("w_con_tipo_responsab"),
                                  QStringLiteral("--sqlite"), QStringLiteral("demo.sqlite"),
                                  QStringLiteral("--today"), QStringLiteral("2024-06-14"),
                                  QStringLiteral("--dialog"),
                                  QStringLiteral("w_sel_esp_con_tiporesp_e_datas={\"long_arg\":[6],"
                                                 "\"datetime_arg\":[\"2018-01-01\",\"2020-01-01\"],"
                                                 "\"string_arg\":[\"\",\"\",\"\",\"T\"]}"),
                                  QStringLiteral("--message-box"), QStringLiteral("1"),
                                  QStringLiteral("--pdf-dir"), QStringLiteral("out"),
                                  QStringLiteral("--record"), QStringLiteral("run.json")} +
                          more,
                      dir, err);
    }

    QString record() const { return dir.filePath(QStringLiteral("run.json")); }

    // The rows of dw_1 in the record, in list order.
    QJsonArray listRows() const {
        // Each row holds its values twice: "stored" as the database has them and "display" as the
        // screen shows them.
        return readRecord(record())[QStringLiteral("dw_1")][QStringLiteral("rows")].toArray();
    }

    // The registration numbers of dw_1, in list order.
    QStringList listed() const {
        // Repeated numbers are kept: a servant with two appointments on the list is there twice,
        // as each row gets its own form.
        QStringList out;
        for (const QJsonValue &row : listRows())
            out.append(
                row[QStringLiteral("stored")][QStringLiteral("num_matr_servidor")].toString());
        return out;
    }

    // gtest makes a new fixture object for each test, so no database, record or PDF passes from
    // one test to the next.
    QTemporaryDir dir;
};

TEST_F(CliTypeList, TheListAndEveryListedServantsFormInListOrderInOneJob) {
    QString err;
    ASSERT_EQ(run(kListAndForms, &err), 0) << err.toStdString();
    const QStringList rows = listed();
    // The period's edge cases: on both bounds listed, two closed appointments of one servant in
    // one unit listed latest first, one in force and one made before the start left out.
    EXPECT_TRUE(rows.contains(QStringLiteral("00004001")));
    // Both rows must be kept, one for each appointment.
    EXPECT_EQ(rows.count(QStringLiteral("00004004")), 2);
    EXPECT_FALSE(rows.contains(QStringLiteral("00004002")));
    EXPECT_FALSE(rows.contains(QStringLiteral("00004003")));

    const QList<QJsonObject> printed = prints(record());
    ASSERT_EQ(printed.size(), 2);
    const QString list =
        test::pdfText(dir.filePath(printed.at(0)[QStringLiteral("file")].toString()));
    // The heading has to tell the period chosen in the dialog, with the wording for discharged
    // appointments and not the one for those still in force.
    EXPECT_TRUE(list.contains(QStringLiteral("nomeados à partir de")));
    EXPECT_TRUE(list.contains(QStringLiteral("e exonerados até")));
    EXPECT_FALSE(list.contains(QStringLiteral("e não exonerados")));

    const QJsonObject job = printed.at(1);
    EXPECT_EQ(job[QStringLiteral("mode")].toString(), QStringLiteral("job"));
    ASSERT_EQ(job[QStringLiteral("outcome")].toString(), QStringLiteral("printed"));
    const QJsonArray views = job[QStringLiteral("views")].toArray();
    // One view for each row, repeated servants included. Fatal because rows is read by the views'
    // index below.
    ASSERT_EQ(views.size(), rows.size());
    // Each form's pages name its servant, in the order of the list.
    QStringList expected;
    // Repeats each row's number once for every page of its form. Forms of 1 and 2 pages for
    // servants A and B give A, B, B.
    for (qsizetype i = 0; i < views.size(); ++i) {
        for (int page = 0; page < views.at(i)[QStringLiteral("pages")].toInt(); ++page)
            expected.append(rows.at(i));
    }
    const QString file = dir.filePath(job[QStringLiteral("file")].toString());
    const QRegularExpression registration(QStringLiteral("Matrícula:\\s+(\\d{8})"));
    QStringList onPages;
    // Pages count from 1. A page without a registration number adds an empty string, so it shows
    // up as a difference in the comparison below.
    for (int page = 1; page <= job[QStringLiteral("pages")].toInt(); ++page)
        onPages.append(registration.match(test::pdfText(file, page)).captured(1));
    EXPECT_EQ(onPages, expected);
    // Counts the pages of the file itself, so that none can follow the last one the record tells
    // of.
    EXPECT_EQ(test::pdfText(file).count(QLatin1Char('\f')), expected.size());
}

TEST_F(CliTypeList, EachFormIsABookmarkWithItsServantAtItsFirstPageAndTheListOnePerUnit) {
    QString err;
    ASSERT_EQ(run(kListAndForms, &err), 0) << err.toStdString();
    const QJsonArray rows = listRows();
    const QList<QJsonObject> printed = prints(record());
    ASSERT_EQ(printed.size(), 2);

    // The list: one bookmark per unit, in list order.
    QStringList units;
    // The unit codes come from the rows of the record, not from the PDF, so the outline is checked
    // against an independent source.
    for (const QJsonValue &row : rows)
        units.append(row[QStringLiteral("stored")][QStringLiteral("cod_org")].toString());
    units.removeDuplicates();
    const QString list = dir.filePath(printed.at(0)[QStringLiteral("file")].toString());
    EXPECT_EQ(test::pdfOutline(list).size(), static_cast<std::size_t>(units.size()));

    // The forms: "registration - name" of each row, at the form's first page.
    const QJsonObject job = printed.at(1);
    const QJsonArray views = job[QStringLiteral("views")].toArray();
    ASSERT_EQ(views.size(), rows.size());
    std::vector<test::PdfBookmark> expected;
    // The first page of the next form: it starts at 1 and grows by the length of each form. Forms
    // of 3, 1 and 2 pages would begin on pages 1, 4 and 5.
    int page = 1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonValue row = rows.at(i);
        // Level 0 puts every form at the top of the outline. The name is the displayed one,
        // trimmed because its value may be padded with blanks.
        expected.push_back(
            {0, page,
             QStringLiteral("%1 - %2").arg(
                 row[QStringLiteral("stored")][QStringLiteral("num_matr_servidor")].toString(),
                 row[QStringLiteral("display")][QStringLiteral("vw_servd_nom_resum_servidor")]
                     .toString()
                     .trimmed())});
        page += views.at(i)[QStringLiteral("pages")].toInt();
    }
    const QString forms = dir.filePath(job[QStringLiteral("file")].toString());
    // Compares level, page and title of all the bookmarks at once, and with them their number and
    // order.
    EXPECT_EQ(test::pdfOutline(forms), expected);
    // The position's date is the end of the period given in the dialog, 2020-01-01, not the run's
    // --today.
    EXPECT_TRUE(test::pdfInfoField(forms, QStringLiteral("Title"))
                    .startsWith(QStringLiteral("Cadastro do Responsável - posição em 01/01/2020")));
    EXPECT_EQ(test::pdfInfoField(forms, QStringLiteral("Author")),
              QStringLiteral("Universidade do Estado do Corvessa"));
}

// A 1 by 1 white bitmap at path; false when it could not be written.
bool writeBitmap(const QString &path) {
    const QByteArray bmp = QByteArray::fromHex(
        "424d3a0000000000000036000000"  // "BM", 58 bytes, the pixels at 54
        "28000000010000000100000001001800000000000400000013"
        "0b0000130b00000000000000000000"  // 40 bytes: 1 by 1, 24 bits, uncompressed
        "ffffff00");                      // one white pixel, padded to 4 bytes
    QFile out(path);
    // write gives the number of bytes it took, so a partial write also counts as a failure.
    return out.open(QIODevice::WriteOnly) && out.write(bmp) == bmp.size();
}

// The list and the job of forms from a bitmap folder without the logos still print, and the
// record names each missing file once for each print however many forms and pages it has; with
// the files in the folder, no warning.
TEST_F(CliTypeList, EachPrintNamesEachMissingBitmapOnce) {
    const QDir bitmaps(dir.filePath(QStringLiteral("imagens")));
    // The folder must exist but be empty: the test is about missing files, not about a missing
    // folder.
    ASSERT_TRUE(QDir().mkpath(bitmaps.path()));
    const QStringList print =
        kListAndForms + QStringList{QStringLiteral("--bitmaps"), bitmaps.path()};
    QString err;
    ASSERT_EQ(run(print, &err), 0) << err.toStdString();
    const QList<QJsonObject> printed = prints(record());
    ASSERT_EQ(printed.size(), 2);
    for (const QJsonObject &p : printed)
        EXPECT_EQ(p[QStringLiteral("outcome")].toString(), QStringLiteral("printed"));
    // Without more than one form and more than one page, a warning given once per form or page
    // would look the same as one given once per print.
    ASSERT_GT(printed.at(1)[QStringLiteral("views")].toArray().size(), 1);
    ASSERT_GT(printed.at(1)[QStringLiteral("pages")].toInt(), 1);

    const QString logo = bitmaps.filePath(QStringLiteral("Velmlogo.bmp"));
    const QString emblem = bitmaps.filePath(QStringLiteral("logo_estado.bmp"));
    QStringList warned;
    // Each warning becomes "title: file", which ties the missing image to the print that wanted
    // it.
    for (const QJsonObject &w : entries(record(), "warning")) {
        warned.append(w[QStringLiteral("where")].toString() + QStringLiteral(": ") +
                      w[QStringLiteral("file")].toString());
        EXPECT_EQ(w[QStringLiteral("text")].toString(),
                  QStringLiteral("Imagem não encontrada: ") + w[QStringLiteral("file")].toString());
    }
    // The whole list is compared, so a repeated warning fails as well as a missing one. The list
    // asks for one image and the forms for the other, in the order of the two prints.
    EXPECT_EQ(
        warned,
        (QStringList{
            printed.at(0)[QStringLiteral("title")].toString() + QStringLiteral(": ") + logo,
            printed.at(1)[QStringLiteral("title")].toString() + QStringLiteral(": ") + emblem}));

    // With both files in place the same command runs again. Its record replaces the first, so no
    // old warning can remain in it.
    ASSERT_TRUE(writeBitmap(logo));
    ASSERT_TRUE(writeBitmap(emblem));
    ASSERT_EQ(run(print, &err), 0) << err.toStdString();
    EXPECT_EQ(prints(record()).size(), 2);
    EXPECT_TRUE(entries(record(), "warning").isEmpty());
}

// Without a bitmap folder set, the logos the build lays out beside the program print: the list's
// and the forms' print whole.
TEST_F(CliTypeList, WithoutAFolderSetTheShippedLogosPrint) {
    QString err;
    ASSERT_EQ(run(kListAndForms, &err), 0) << err.toStdString();
    EXPECT_EQ(prints(record()).size(), 2);
    // A missing image would leave a warning entry, as the test above shows, so no entry means that
    // both were found.
    EXPECT_TRUE(entries(record(), "warning").isEmpty());
}

TEST_F(CliTypeList, CancelarInTheProgressPrintsNoForm) {
    QString err;
    // Only the forms are asked for here, so the one print entry expected below is the job. The
    // cancel comes when two forms are done.
    ASSERT_EQ(run({QStringLiteral("--do"), QStringLiteral("print-report"),
                   QStringLiteral("--cancel-progress"), QStringLiteral("2")},
                  &err),
              0)
        << err.toStdString();
    const QList<QJsonObject> printed = prints(record());
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.at(0)[QStringLiteral("outcome")].toString(), QStringLiteral("cancelled"));
    // The two views are the forms gathered before the cancel. They stay in the record although
    // nothing of them was printed.
    EXPECT_EQ(printed.at(0)[QStringLiteral("views")].toArray().size(), 2);
    EXPECT_FALSE(printed.at(0).contains(QStringLiteral("file")));
    // entryList is empty for a folder without files and also for one that was never made, so
    // either passes.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files).isEmpty());
    const QList<QJsonObject> progress = entries(record(), "progress");
    ASSERT_EQ(progress.size(), 1);
    // The total is the number of rows listed, as each row would have had its form.
    EXPECT_EQ(progress.at(0)[QStringLiteral("total")].toInt(), listed().size());
    EXPECT_EQ(progress.at(0)[QStringLiteral("done")].toInt(), 2);
    EXPECT_TRUE(progress.at(0)[QStringLiteral("cancelled")].toBool());
    // A cancel by the user is no failure: the run goes on to its end and its exit status stays 0.
    EXPECT_TRUE(readRecord(record())[QStringLiteral("completed")].toBool());
}

// The history of type 7 in unit 030200000000: the list, a double click on 00005101's row (its
// stored process 00123/QAVI/2015 goes to the location window), and that servant's form.
TEST(CliHistory, ListDoubleClickAndFormOfTheRowClicked) {
    if (!test::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    QString err;
    ASSERT_TRUE(writeDemo(dir, &err)) << err.toStdString();
    // Shared by two runs. The first only lists, to learn on which row the servant stands; the
    // second opens the same list and clicks there. This works because the same data, arguments and
    // --today give the same rows.
    const QStringList open{QStringLiteral("run"),
                           QStringLiteral("w_con_historico_responsab"),
                           QStringLiteral("--sqlite"),
                           QStringLiteral("demo.sqlite"),
                           QStringLiteral("--today"),
                           QStringLiteral("2024-06-14"),
                           QStringLiteral("--dialog"),
                           QStringLiteral("w_sel_esp_con_historico={\"long_arg\":[7],"
                                          "\"string_arg\":[\"030200000000\",\"T\"]}")};
    ASSERT_EQ(runCli(open + QStringList{QStringLiteral("--record"), QStringLiteral("list.json")},
                     dir, &err),
              0)
        << err.toStdString();
    const QJsonObject listed = readRecord(dir.filePath(QStringLiteral("list.json")));
    const QJsonArray rows = listed[QStringLiteral("dw_1")][QStringLiteral("rows")].toArray();
    // Rows count from 1, so 0 means not found.
    long clicked = 0;
    for (const QJsonValue &row : rows) {
        const QJsonObject stored = row[QStringLiteral("stored")].toObject();
        if (stored[QStringLiteral("n_num_matr_servidor")].toString() == QLatin1String("00005101")) {
            clicked = row[QStringLiteral("row")].toInteger();
            EXPECT_EQ(stored[QStringLiteral("num_proc")].toString(),
                      QStringLiteral("00123/QAVI/2015"));
            // The stored 00123/QAVI/2015 is shown as E-26/008/00123/2015: the middle part is
            // written as its number.
            EXPECT_EQ(row[QStringLiteral("display")][QStringLiteral("num_proc")].toString(),
                      QStringLiteral("E-26/008/00123/2015"));
        }
    }
    // More than 1, because row 1 is already selected when the list opens. A click on it could not
    // show that the selection moves.
    ASSERT_GT(clicked, 1) << "00005101 is not on the list after its first row";
    EXPECT_EQ(rows.at(0)[QStringLiteral("selected")].toBool(), true);

    ASSERT_EQ(runCli(open + QStringList{QStringLiteral("--do"),
                                        QStringLiteral("double-click=%1").arg(clicked),
                                        QStringLiteral("--message-box"), QStringLiteral("1"),
                                        QStringLiteral("--do"), QStringLiteral("print-report"),
                                        QStringLiteral("--pdf-dir"), QStringLiteral("out"),
                                        QStringLiteral("--record"), QStringLiteral("run.json")},
                     dir, &err),
              0)
        << err.toStdString();
    const QString record = dir.filePath(QStringLiteral("run.json"));
    QList<QJsonObject> windows;
    // The record may tell of other windows too, such as the one in which the list's choices were
    // made, so only the location window is kept.
    for (const QJsonObject &dialog : entries(record, "dialog")) {
        if (dialog[QStringLiteral("window")].toString() == QLatin1String("w_con_carga_atual_proc"))
            windows.append(dialog);
    }
    ASSERT_EQ(windows.size(), 1);
    const QJsonObject passed = windows.at(0)[QStringLiteral("passed")].toObject();
    // The stored process reaches the window in three parts: from 00123/QAVI/2015 the text QAVI,
    // the year 2015 and the number 123, without its leading zeros.
    EXPECT_EQ(passed[QStringLiteral("string_arg")].toArray().at(0).toString(),
              QStringLiteral("QAVI"));
    EXPECT_EQ(passed[QStringLiteral("integer_arg")].toArray().at(0).toInt(), 2015);
    EXPECT_EQ(passed[QStringLiteral("long_arg")].toArray().at(0).toInt(), 123);
    // The window shows the process as the list writes it and its five movements, the newest
    // (to AUDIN on the run's today) as the current location.
    const QJsonObject shown = windows.at(0)[QStringLiteral("shown")].toObject();
    EXPECT_EQ(shown[QStringLiteral("process")].toString(), QStringLiteral("E-26/008/00123/2015"));
    const QJsonArray movements = shown[QStringLiteral("movements")].toArray();
    ASSERT_EQ(movements.size(), 5);
    // The movements come newest first, so the current location has to be the first of them.
    EXPECT_EQ(shown[QStringLiteral("current")][QStringLiteral("dispatch")].toString(),
              movements.at(0)[QStringLiteral("dispatch")].toString());
    EXPECT_TRUE(shown[QStringLiteral("current")][QStringLiteral("unit")].toString().startsWith(
        QStringLiteral("AUDIN")));
    // The window was closed without a choice, which must not keep the following print-report from
    // printing.
    EXPECT_TRUE(windows.at(0)[QStringLiteral("returned")][QStringLiteral("cancelado")].toBool());
    const QJsonObject after = readRecord(record);
    const QJsonArray afterRows = after[QStringLiteral("dw_1")][QStringLiteral("rows")].toArray();
    // The array counts from 0 and the rows from 1, hence the minus one. Both the selection and the
    // current row must have moved to the clicked row.
    EXPECT_TRUE(afterRows.at(clicked - 1)[QStringLiteral("selected")].toBool());
    EXPECT_EQ(after[QStringLiteral("dw_1")][QStringLiteral("currentRow")].toInteger(), clicked);

    const QList<QJsonObject> printed = prints(record);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.at(0)[QStringLiteral("title")].toString(),
              QStringLiteral("d_con_indiv_historico_responsab"));
    // The form has to be that of the clicked row, not of the first one, and its position is dated
    // with the run's --today.
    const QString form =
        test::pdfText(dir.filePath(printed.at(0)[QStringLiteral("file")].toString()));
    EXPECT_TRUE(form.contains(QStringLiteral("MARCELO QUEIROZ FALCÃO")));
    EXPECT_TRUE(form.contains(QStringLiteral("posição em 14/06/2024")));
    EXPECT_TRUE(form.contains(QStringLiteral("E-26/008/00123/2015")));
}

// A list whose retrieval fails shows the screen's own message, and the run says what failed:
// on stderr, in the record, and with exit status 1.
// Runs sql on dir's demo.sqlite; false when it could not.
bool breakDemo(const QTemporaryDir &dir, const QString &sql) {
    bool ran = false;
    {
        // The inner block ends the connection object and the query before removeDatabase. Qt warns
        // that the connection is still in use when either is alive at that point, so ran is
        // declared outside.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("break-demo"));
        db.setDatabaseName(dir.filePath(QStringLiteral("demo.sqlite")));
        ran = db.open() && QSqlQuery(db).exec(sql);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("break-demo"));
    return ran;
}

TEST(CliFailures, AFailedRetrievalIsNotAnEmptyList) {
    QTemporaryDir dir;
    QString err;
    ASSERT_TRUE(writeDemo(dir, &err)) << err.toStdString();
    // The screen's query needs this table, so its retrieval has to fail while the database itself
    // still opens.
    ASSERT_TRUE(breakDemo(dir, QStringLiteral("DROP TABLE RESPONSABILIDADE")));
    EXPECT_EQ(runCli({QStringLiteral("run"), QStringLiteral("w_con_inativos"),
                      QStringLiteral("--sqlite"), QStringLiteral("demo.sqlite"),
                      QStringLiteral("--record"), QStringLiteral("run.json")},
                     dir, &err),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("falha na recuperação em w_con_inativos.dw_1")))
        << err.toStdString();
    const QString record = dir.filePath(QStringLiteral("run.json"));
    const QList<QJsonObject> failed = entries(record, "dbError");
    ASSERT_EQ(failed.size(), 1);
    // The database's error must come through with the name of the missing table, or nobody could
    // tell what failed.
    EXPECT_TRUE(failed.at(0)[QStringLiteral("error")].toString().contains(
        QStringLiteral("RESPONSABILIDADE")));
    // The text is the one for a list without rows, so only the dbError entry, stderr and the exit
    // status tell the two cases apart.
    const QList<QJsonObject> said = entries(record, "messageBox");
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.at(0)[QStringLiteral("text")].toString(),
              QStringLiteral("Nenhum registro foi encontrado"));
}

// A lookup or an IRPF status that the database cannot give is told as a failed retrieval is:
// on stderr, as a dbError entry and with exit status 1. The list is still shown, with its codes;
// no form is printed, and no message says that a servant has no record.
TEST(CliFailures, AFailedLookupOrStatusIsToldAndTheRunFails) {
    // Everything that follows "run", which the loop puts in front. The print-report at its end
    // makes the two cases about forms reach the forms.
    const QStringList typeList{
        QStringLiteral("w_con_tipo_responsab"),
        QStringLiteral("--dialog"),
        QStringLiteral("w_sel_esp_con_tiporesp_e_datas={\"long_arg\":[6],\"datetime_arg\":"
                       "[\"2018-01-01\",\"2020-01-01\"],\"string_arg\":[\"\",\"\",\"\",\"T\"]}"),
        QStringLiteral("--message-box"),
        QStringLiteral("1"),
        QStringLiteral("--do"),
        QStringLiteral("print-report")};
    // Each case drops one table or view of the database and names the place that must report it.
    // The first breaks a lookup of the list itself, the other two something that only the forms
    // read.
    const struct {
        const char *name;
        const char *sql;
        QStringList run;    // the screen and what is done on it
        const char *where;  // of every dbError entry
        const char *told;   // in every dbError entry
    } cases[] = {
        {"list lookup",
         "DROP TABLE ORGAO",
         {QStringLiteral("w_con_inativos")},
         "w_con_inativos.dw_1",
         "dddw_sig_ord"},
        {"form status", "DROP TABLE VW_HISTORICO_IRPF", typeList,
         "u_irpf.uf_verifica_cargo_e_irpf_n", "VW_HISTORICO_IRPF"},
        {"form lookup", "DROP TABLE VW_CARGCCFG", typeList, "w_con_tipo_responsab.dw_2",
         "VW_CARGCCFG"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and database for each case, since breakDemo leaves the last one damaged.
        QTemporaryDir dir;
        QString err;
        ASSERT_TRUE(writeDemo(dir, &err)) << err.toStdString();
        ASSERT_TRUE(breakDemo(dir, QLatin1String(c.sql)));
        EXPECT_EQ(runCli(QStringList{QStringLiteral("run")} + c.run +
                             QStringList{QStringLiteral("--sqlite"), QStringLiteral("demo.sqlite"),
                                         QStringLiteral("--pdf-dir"), QStringLiteral("out"),
                                         QStringLiteral("--record"), QStringLiteral("run.json")},
                         dir, &err),
                  1);
        EXPECT_TRUE(err.contains(QStringLiteral("falha na recuperação em %1").arg(c.where)))
            << err.toStdString();
        const QString record = dir.filePath(QStringLiteral("run.json"));
        const QList<QJsonObject> failed = entries(record, "dbError");
        // Fatal, so that the loop below cannot pass for want of entries.
        ASSERT_FALSE(failed.isEmpty());
        // Several entries are allowed, for example one for each failed read, but all must name the
        // same place and cause.
        for (const QJsonObject &e : failed) {
            EXPECT_EQ(e[QStringLiteral("where")].toString(), QLatin1String(c.where));
            EXPECT_TRUE(e[QStringLiteral("error")].toString().contains(QLatin1String(c.told)))
                << e[QStringLiteral("error")].toString().toStdString();
        }
        // The broken part must not cost the list its rows.
        EXPECT_FALSE(
            readRecord(record)[QStringLiteral("dw_1")][QStringLiteral("rows")].toArray().isEmpty());
        for (const QJsonObject &box : entries(record, "messageBox"))
            EXPECT_FALSE(box[QStringLiteral("text")].toString().startsWith(
                QStringLiteral("Nenhum registro")));
        // A print that was begun must have ended as cancelled. The first case asks for no print,
        // so its loop may have nothing to check; the folder below must hold no file in any case.
        for (const QJsonObject &print : prints(record))
            EXPECT_EQ(print[QStringLiteral("outcome")].toString(), QStringLiteral("cancelled"));
        EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files).isEmpty());
    }
}

// run --printer through the cups-pdf queues of tools/test-cups.sh: the queue that prints gets
// the list whole, a stopped or rejecting one nothing, and the run exits 1 saying why. Skipped
// without the queues, unless FERROVANE_TEST_REQUIRE_SERVER=1.
TEST(CliPrinter, PrintsThroughTheQueueOrSaysWhyNothingPrinted) {
    const std::optional<test::CupsQueues> queues = test::cupsQueues();
    if (!queues) {
        // Where the variable is 1, missing queues fail the test instead of skipping it, so a
        // broken set-up cannot pass unnoticed.
        if (qEnvironmentVariable("FERROVANE_TEST_REQUIRE_SERVER") == QLatin1String("1"))
            FAIL() << "no CUPS queues: source tools/test-cups.sh and run ferrovane_cups_start";
        GTEST_SKIP() << "no CUPS queues (FERROVANE_TEST_CUPS_QUEUE and the others unset)";
    }
    if (!test::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    QString err;
    ASSERT_TRUE(writeDemo(dir, &err)) << err.toStdString();
    // The three queues differ in the exit status expected and in what stderr must say. A null says
    // marks the one that prints and chooses the branch in the loop.
    const struct {
        const char *name;
        QString queue;
        int status;
        const char *says;    // why nothing printed; null for the queue that prints
        const char *reason;  // the reason its administrator gave (tools/test-cups.sh)
    } cases[] = {
        {"printing", queues->printing, 0, nullptr, nullptr},
        {"stopped", queues->stopped, 1, "está parada", "parada para o teste"},
        {"rejecting", queues->rejecting, 1, "não está aceitando trabalhos",
         "recusando para o teste"},
    };
    // The job is named with the report's title, which cups-pdf puts in its file's name with
    // underscores for blanks.
    const QString title = QStringLiteral("Consulta Inativos com Responsabilidade");
    const QString fileTitle = QString(title).replace(u' ', u'_');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The queues outlive a test run and may hold older jobs and files of the same title, so
        // both are noted first and only the difference counts.
        const int held = test::jobsTitled(c.queue, title);
        const QStringList before = queues->printedFiles(fileTitle);
        // Each case has its own record, named after it.
        const QString record = dir.filePath(QString::fromLatin1(c.name) + ".json");
        EXPECT_EQ(runCli({QStringLiteral("run"), QStringLiteral("w_con_inativos"),
                          QStringLiteral("--sqlite"), QStringLiteral("demo.sqlite"),
                          QStringLiteral("--do"), QStringLiteral("print-record"),
                          QStringLiteral("--printer"), c.queue, QStringLiteral("--record"), record},
                         dir, &err),
                  c.status)
            << err.toStdString();
        const QList<QJsonObject> printed = prints(record);
        ASSERT_EQ(printed.size(), 1);
        if (!c.says) {
            EXPECT_EQ(printed[0][QStringLiteral("outcome")].toString(), QStringLiteral("printed"));
            EXPECT_EQ(printed[0][QStringLiteral("printer")].toString(), c.queue);
            // The queue may still be at work when the command has ended, so the test waits for a
            // file that was not there before.
            const QString file = queues->waitForPdf(before, fileTitle);
            ASSERT_FALSE(file.isEmpty()) << "cups-pdf wrote nothing";
            EXPECT_TRUE(test::pdfText(file).contains(
                QStringLiteral("Consulta Inativos com Responsabilidade")));
            // The same number of pages as the record tells shows that the list arrived whole.
            EXPECT_EQ(test::pdfPages(file), printed[0][QStringLiteral("pages")].toInt());
            // What follows is for the queues that must print nothing.
            continue;
        }
        EXPECT_EQ(printed[0][QStringLiteral("outcome")].toString(), QStringLiteral("failed"));
        // The message has to hold the queue's name in quotes, its state, the reason its
        // administrator gave and the statement that nothing was printed.
        for (const QString &part :
             {QStringLiteral("\"%1\"").arg(c.queue), QString::fromUtf8(c.says),
              QString::fromUtf8(c.reason), QStringLiteral("nada foi impresso")})
            EXPECT_TRUE(err.contains(part)) << err.toStdString() << " lacks " << part.toStdString();
        // Equal counts mean that no job was left waiting in the queue, where it would print once
        // the queue is started again.
        EXPECT_EQ(test::jobsTitled(c.queue, title), held);
        EXPECT_EQ(queues->printedFiles(fileTitle), before);
    }
}

TEST(CliPrinter, TakesAQueueOrAPdfFolderNotBoth) {
    QTemporaryDir dir;
    QString err;
    // Status 2 stands for arguments that do not go together, unlike the 1 of a run that failed. No
    // demo database is written for this test, so the arguments must be refused before the missing
    // file matters.
    EXPECT_EQ(
        runCli({QStringLiteral("run"), QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"),
                QStringLiteral("demo.sqlite"), QStringLiteral("--printer"), QStringLiteral("fila"),
                QStringLiteral("--pdf-dir"), QStringLiteral("out")},
               dir, &err),
        2);
    EXPECT_TRUE(err.contains(QStringLiteral("dê --printer ou --pdf-dir, não os dois")))
        << err.toStdString();
}

}  // namespace
}  // namespace fv
