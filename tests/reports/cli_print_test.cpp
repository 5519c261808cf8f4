// ferrovane-cli end to end on the demo database: lists and registration forms printed to PDF
// and read back with pdftotext.
#include "support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace fv {
namespace {

int runCli(const QStringList &arguments, const QTemporaryDir &dir, QString *err) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(FERROVANE_CLI), arguments);
    if (!process.waitForFinished(120000))
        return -1;
    *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

QList<QJsonObject> prints(const QString &recordFile) {
    QFile in(recordFile);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QList<QJsonObject> found;
    const QJsonObject record = QJsonDocument::fromJson(in.readAll()).object();
    for (const QJsonValue &e : record.value(QStringLiteral("entries")).toArray()) {
        if (e[QStringLiteral("type")].toString() == QLatin1String("print"))
            found.append(e.toObject());
    }
    return found;
}

// demo.sqlite in dir; false with *err when ferrovane-cli could not write it.
bool writeDemo(const QTemporaryDir &dir, QString *err) {
    return runCli({QStringLiteral("demo-db"), QStringLiteral("demo.sqlite")}, dir, err) == 0;
}

TEST(CliPrintReport, AtDateListAndFormOfItsFirstServantToPdf) {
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

    const QList<QJsonObject> printed = prints(dir.filePath(QStringLiteral("run.json")));
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed.at(0)[QStringLiteral("title")].toString(),
              QStringLiteral("d_con_responsabilidades"));
    EXPECT_EQ(printed.at(1)[QStringLiteral("title")].toString(),
              QStringLiteral("d_con_indiv_respons_responsab"));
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
    const QRegularExpressionMatch marked = mark.match(form);
    ASSERT_TRUE(marked.hasMatch()) << form.toStdString();
    EXPECT_EQ(marked.captured(1), QStringLiteral("não"));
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
    for (const auto &run : runs) {
        SCOPED_TRACE(run.screen);
        QStringList arguments{QStringLiteral("run"),       QLatin1String(run.screen),
                              QStringLiteral("--sqlite"),  QStringLiteral("demo.sqlite"),
                              QStringLiteral("--do"),      QStringLiteral("print-record"),
                              QStringLiteral("--pdf-dir"), QStringLiteral("out"),
                              QStringLiteral("--record"),  QStringLiteral("run.json")};
        if (run.prompt)
            arguments << QStringLiteral("--prompt") << QLatin1String(run.prompt);
        ASSERT_EQ(runCli(arguments, dir, &err), 0) << err.toStdString();
        const QList<QJsonObject> printed = prints(dir.filePath(QStringLiteral("run.json")));
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(printed.at(0)[QStringLiteral("title")].toString(), QLatin1String(run.view));
        ASSERT_EQ(printed.at(0)[QStringLiteral("outcome")].toString(), QStringLiteral("printed"));
        const int pages = printed.at(0)[QStringLiteral("pages")].toInt();
        if (run.pages > 0)
            EXPECT_EQ(pages, run.pages);
        else
            EXPECT_GT(pages, 1);
        const QString text =
            test::pdfText(dir.filePath(printed.at(0)[QStringLiteral("file")].toString()));
        for (const QString &expected : run.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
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
    const QRegularExpression unitLine(QStringLiteral("^(\\d{12}) - "),
                                      QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &m : unitLine.globalMatch(text))
        units.append(m.captured(1));
    units.removeDuplicates();
    ASSERT_GE(units.size(), 2);
    EXPECT_EQ(units.first(), QStringLiteral("060201000000"));
    EXPECT_TRUE(units.contains(QStringLiteral("800602010100")));
    EXPECT_TRUE(std::is_sorted(units.begin(), units.end()));
    for (const QString &code : units) {
        EXPECT_TRUE(
            (code >= QLatin1String("060201000000") && code <= QLatin1String("060201999999")) ||
            code.startsWith(QLatin1String("80060201")))
            << code.toStdString();
    }
    // 00006001 holds two appointments in force in the unit, the later listed first.
    QStringList appointed;
    const QRegularExpression xavier(
        QStringLiteral("00006001 +XAVIER LOPES MONTEIRO .* (\\d\\d/\\d\\d/\\d{4})\\n"));
    for (const QRegularExpressionMatch &m : xavier.globalMatch(text))
        appointed.append(m.captured(1));
    EXPECT_EQ(appointed, (QStringList{QStringLiteral("01/02/2019"), QStringLiteral("01/02/2016")}));
    EXPECT_TRUE(text.contains(QStringLiteral("ZÉLIA COSTA FERREIRA")));
    EXPECT_FALSE(text.contains(QStringLiteral("ÁLVARO DIAS MACHADO")));
}

}  // namespace
}  // namespace fv
