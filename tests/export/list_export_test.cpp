/*
 * Exercises writing a data view to CSV or XLSX, by exporting into a temporary folder and then
 * examining both the content written and the state of that folder. A test fills the view with
 * fixture rows, calls exportList, and compares what the readers return with the texts the view
 * itself displays. Other tests look at how the destination is treated: ordinary files, links,
 * FIFOs, devices, stale temporaries, file modes and failed writes. The shared fixture owns the
 * folder and the view, and its folder listing is what reveals a leftover temporary.
 */
#include "platform/dataview/export/list_export.h"
#include "export/export_fixture.h"
#include "support/exported_list.h"
#include "support/succeeded.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fv {
namespace {

using test::readCsv;
using test::readXlsx;
using test::XlsxCell;
using test::XlsxSheet;

// Same order as the columns in kListShown, so that a test can put this list in front of those rows
// and compare a whole export at once. The last entry is the column's own name, which the export is
// expected to print as it stands.
const QStringList kListHeadings{QStringLiteral("Matrícula"),  QStringLiteral("Nome do Responsável"),
                                QStringLiteral("Perfil"),     QStringLiteral("Nomeação"),
                                QStringLiteral("Exoneração"), QStringLiteral("Código"),
                                QStringLiteral("c_obs")};

// What e_lista shows on its three rows, column by column.
const QList<QStringList> kListShown{
    {QStringLiteral("00001234"), QStringLiteral("ANA MARIA"), QStringLiteral("Titular"),
     QStringLiteral("01/02/2020"), QStringLiteral("Em gestão"), QStringLiteral("12"),
     QStringLiteral("Matr. 00001234")},
    {QStringLiteral("00000077"), QStringLiteral("SILVA, \"ZECA\""), QStringLiteral("Substituto"),
     QStringLiteral("31/12/2019"), QStringLiteral("15/03/2021"), QStringLiteral("-5"),
     QStringLiteral("Matr. 00000077")},
    {QString(), QStringLiteral("LINHA\nDUPLA"), QStringLiteral("X"), QString(),
     QStringLiteral("Em gestão"), QString(), QString()}};

// What e_grupos shows, headings then rows, in a CSV and on a workbook's list sheet.
const QList<QStringList> kGroupsShown{
    {"Unidade", "c_primeiro", "Tipo", "Nome", "Nomeação"},
    {"Reitoria", "Primeiro: Ana", "Titular", "Ana", "01/01/2020"},
    {"Reitoria", "Primeiro: Ana", "Titular", "Bruno", "01/02/2020"},
    {"Reitoria", "Primeiro: Ana", "Substituto", "Carla", "01/03/2020"},
    {"Prefeitura", "Primeiro: Davi", "Titular", "Davi", "01/04/2020"}};

// GoogleTest builds a new fixture object for each test, so files and rows from one test cannot
// reach another.
class ListExportTest : public ::testing::Test {
  protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // Hidden entries are included because the export's temporaries begin with a dot. QDir::System
    // is needed as well: without it QDir leaves out FIFOs, devices and links whose target does not
    // exist, and the tests on those would see an empty folder.
    QStringList folderEntries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Deleted with its contents when the fixture is destroyed, so the tests do not clean up after
    // themselves.
    QTemporaryDir dir;
    // Must stay declared before view, which is built from it: members are constructed in this
    // order and destroyed in reverse, so the registry outlives the view that refers to it.
    std::unique_ptr<ViewRegistry> views = test::exportFixtureViews();
    DataView view{*views};
};

// Checks kListShown against the view alone, with no export involved. If this test fails together
// with the export tests, look at the fixture or the display texts first.
TEST_F(ListExportTest, TheFixtureShowsTheseTexts) {
    test::fillList(view);
    // View rows count from 1 and the expected list from 0, hence the r - 1 below.
    for (long r = 1; r <= view.rowCount(); ++r) {
        // Two items share the sixth place in the sense of the list's layout: a row with no exonera
        // date shows the text t_em_gestao in its stead. That is the case for the first and third
        // rows, while the second shows 15/03/2021.
        const bool inOffice = view.getItem(r, QStringLiteral("exonera")).isNull();
        const QStringList shown{view.displayText(r, QStringLiteral("matr")),
                                view.displayText(r, QStringLiteral("nome")),
                                view.displayText(r, QStringLiteral("tipo")),
                                view.displayText(r, QStringLiteral("nomea")),
                                view.displayText(r, inOffice ? QStringLiteral("t_em_gestao")
                                                             : QStringLiteral("exonera")),
                                view.displayText(r, QStringLiteral("cod")),
                                view.displayText(r, QStringLiteral("c_obs"))};
        EXPECT_EQ(shown, kListShown.at(r - 1)) << r;
    }
}

TEST_F(ListExportTest, CsvReadsBackAsTheListShowsIt) {
    test::fillList(view);
    const QString file = path(QStringLiteral("lista.csv"));
    ASSERT_TRUE(succeeded(exportList(view, file, ExportFormat::Csv)));

    const test::CsvFile csv = readCsv(file);
    EXPECT_TRUE(csv.byteOrderMark);
    EXPECT_TRUE(csv.crlf);
    QList<QStringList> expected{kListHeadings};
    expected += kListShown;
    EXPECT_EQ(csv.records, expected);

    // Only the fields that need it are quoted.
    QFile raw(file);
    // The raw bytes are needed here because the reader removes quotes, so needless quoting would
    // not show in csv.records.
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The name SILVA, "ZECA" holds a comma and quotes: the field is enclosed in quotes and each
    // inner quote is doubled. The code before it has neither and stays bare.
    EXPECT_TRUE(bytes.contains("\r\n00000077,\"SILVA, \"\"ZECA\"\"\",Substituto,31/12/2019,"));
    // The line break inside the name remains a lone LF within quotes, while records end in CR LF.
    // Null items give empty fields, so this record begins with a comma and ends with two.
    EXPECT_TRUE(bytes.contains("\r\n,\"LINHA\nDUPLA\",X,,Em gest\xC3\xA3o,,\r\n"));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("lista.csv")});
}

TEST_F(ListExportTest, WorkbookHoldsTheHeadingBlockTheHeadingsAndTypedCells) {
    if (!test::haveUnzip())
        GTEST_SKIP() << "unzip is not installed";
    test::fillList(view);
    const QString file = path(QStringLiteral("lista.xlsx"));
    ASSERT_TRUE(succeeded(exportList(view, file, ExportFormat::Xlsx)));

    const QList<XlsxSheet> sheets = readXlsx(file);
    ASSERT_EQ(sheets.size(), 1);
    const XlsxSheet &list = sheets[0];
    EXPECT_EQ(list.name, QStringLiteral("Lista"));
    // shownRows takes a first row, counted from 0, and a number of columns. Rows 0 to 3 hold the
    // heading block, row 4 is blank, row 5 has the column headings and the list itself starts at
    // row 6.
    EXPECT_EQ(list.shownRows(0, 1).mid(0, 4),
              (QList<QStringList>{{QStringLiteral("Universidade do Estado do Corvessa")},
                                  {QStringLiteral("Davevadev Odezaro 14/06/2024")},
                                  {QStringLiteral("Consulta de Teste - ANA MARIA")},
                                  {QStringLiteral("TIPO: Titular")}}));
    EXPECT_TRUE(list.rows.at(4).isEmpty());
    QList<QStringList> expected{kListHeadings};
    expected += kListShown;
    EXPECT_EQ(list.shownRows(5, 7), expected);

    const int first = 6;  // the first row of the list
    EXPECT_TRUE(list.at(first - 1, 0).bold);
    // Second row of the list, column 5: the code shown as -5. It has to be a number cell with no
    // format of its own, so that a spreadsheet can calculate with it.
    const XlsxCell number = list.at(first + 1, 5);
    EXPECT_EQ(number.kind, XlsxCell::Kind::Number);
    EXPECT_EQ(number.number(), -5.0);
    EXPECT_EQ(number.format, QString());
    // A date is stored as a count of days with the time of day as its fraction, so 43830.0 also
    // proves that no time was written. 2020-01-01 would be 43831.
    const XlsxCell date = list.at(first + 1, 3);
    EXPECT_EQ(date.kind, XlsxCell::Kind::Number);
    EXPECT_EQ(date.format, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(date.number(), 43830.0);  // 2019-12-31, its time of day left out as the list does
    // These columns stay texts even where they look like something else: column 0 holds 00001234,
    // which would lose its zeros as a number, and column 4 is a date column that shows "Em gestão"
    // on this row.
    for (int column : {0, 1, 2, 4, 6}) {
        EXPECT_EQ(list.at(first, column).kind, XlsxCell::Kind::Text) << column;
        EXPECT_EQ(list.at(first, column).type, QStringLiteral("inlineStr")) << column;
    }
    // The third row has a null in column 0, which must give an empty cell rather than a cell
    // holding an empty text.
    EXPECT_EQ(list.at(first + 2, 0).kind, XlsxCell::Kind::Empty);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("lista.xlsx")});
}

// Two group levels give three sheets: the list, then one summary for each level. A summary has one
// row per group and ends in its number of records.
TEST_F(ListExportTest, WorkbookOfAGroupedListHasASheetPerGroupLevel) {
    if (!test::haveUnzip())
        GTEST_SKIP() << "unzip is not installed";
    test::fillGroups(view);
    const QString file = path(QStringLiteral("grupos.xlsx"));
    ASSERT_TRUE(succeeded(exportList(view, file, ExportFormat::Xlsx)));

    const QList<XlsxSheet> sheets = readXlsx(file);
    ASSERT_EQ(sheets.size(), 3);
    QStringList names;
    for (const XlsxSheet &sheet : sheets)
        names.append(sheet.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Lista"), QStringLiteral("Nível 1"),
                                  QStringLiteral("Nível 2")}));
    // The title sits in row 0 of each sheet and the column headings in row 2, which is why the
    // comparisons below start at 2.
    for (const XlsxSheet &sheet : sheets)
        EXPECT_EQ(sheet.shownRow(0, 1), QStringList{QStringLiteral("Responsáveis por unidade")});
    // Group columns show the group's first row, as its header does.
    EXPECT_EQ(sheets[0].shownRows(2, 5), kGroupsShown);
    // The counts of either level add up to the four rows of the list: 3 + 1 here, and 2 + 1 + 1 on
    // the next sheet, where Reitoria is split by Tipo.
    EXPECT_EQ(sheets[1].shownRows(2, 3),
              (QList<QStringList>{{"Unidade", "c_primeiro", "Registros"},
                                  {"Reitoria", "Primeiro: Ana", "3"},
                                  {"Prefeitura", "Primeiro: Davi", "1"}}));
    EXPECT_EQ(sheets[2].shownRows(2, 4),
              (QList<QStringList>{{"Unidade", "c_primeiro", "Tipo", "Registros"},
                                  {"Reitoria", "Primeiro: Ana", "Titular", "2"},
                                  {"Reitoria", "Primeiro: Ana", "Substituto", "1"},
                                  {"Prefeitura", "Primeiro: Davi", "Titular", "1"}}));
    // Row 3 is the first group, below the headings in row 2. Its count must be a number cell; the
    // shown text "3" alone would not tell it from a text.
    EXPECT_EQ(sheets[1].at(3, 2).kind, XlsxCell::Kind::Number);
}

// A CSV has a single table, so there are no title rows and no summaries, and the group values are
// repeated on each record.
TEST_F(ListExportTest, CsvOfAGroupedListHoldsTheGroupColumnsOnEveryRow) {
    test::fillGroups(view);
    const QString file = path(QStringLiteral("grupos.csv"));
    ASSERT_TRUE(succeeded(exportList(view, file, ExportFormat::Csv)));
    EXPECT_EQ(readCsv(file).records, kGroupsShown);
}

// Choosing the data object without adding rows is a valid export, not an error: the file holds the
// headings record and nothing after it.
TEST_F(ListExportTest, AnEmptyListExportsItsHeadings) {
    view.setDataObject(QStringLiteral("e_lista"));
    const QString file = path(QStringLiteral("vazia.csv"));
    ASSERT_TRUE(succeeded(exportList(view, file, ExportFormat::Csv)));
    EXPECT_EQ(readCsv(file).records, QList<QStringList>{kListHeadings});
}

TEST_F(ListExportTest, ReplacesAnExistingFileWithAnOrdinaryOne) {
    test::fillList(view);
    const QString file = path(QStringLiteral("lista.csv"));
    {
        // The inner scope closes the file, and so flushes the old text, before the export replaces
        // it.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo\r\n");
    }
    ASSERT_TRUE(succeeded(exportList(view, file, ExportFormat::Csv)));
    // One headings record and three rows. The name with a line break counts as part of a single
    // record, and nothing of the old text may remain.
    EXPECT_EQ(readCsv(file).records.size(), 4);
    // Temporaries are commonly created readable by their owner alone, and a plain rename would
    // carry that mode over. The check needs a umask that leaves others the read bit, such as 022.
    EXPECT_TRUE(QFileInfo(file).permissions().testFlag(QFileDevice::ReadOther));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("lista.csv")});
}

// A text that a spreadsheet would take for a formula, and its field in the CSV.
struct FormulaCase {
    // The text placed in the name column.
    const char *name;
    // The exact bytes expected in the file, enclosing quotes included.
    const char *field;
};

// A text that starts with =, +, -, @, a tab or a carriage return gets an apostrophe in front and
// is enclosed in quotes, so =1+2 is written as "'=1+2". The sign must come first: A=1 is left
// alone. Inner quotes are doubled as in any other field.
TEST_F(ListExportTest, CsvQuotesATextThatBeginsLikeAFormulaButNotANumber) {
    const FormulaCase cases[] = {
        {"=1+2", "\"'=1+2\""},
        {"=HYPERLINK(\"http://x\";\"y\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""},
        {"=cmd|' /C calc'!A0", "\"'=cmd|' /C calc'!A0\""},
        {"+55 21", "\"'+55 21\""},
        {"-5", "\"'-5\""},  // a text, though it reads as a number
        {"@SOMA(A1:A2)", "\"'@SOMA(A1:A2)\""},
        {"\tTAB", "\"'\tTAB\""},
        {"\r=1", "\"'\r=1\""},
        {"A=1", "A=1"},
        {"", ""},
        // Beyond Latin-1: three and four bytes of UTF-8, quoted or not.
        {"=\xE2\x82\xAC", "\"'=\xE2\x82\xAC\""},
        {"\xE2\x82\xAC 5, \xF0\x9D\x84\x9E", "\"\xE2\x82\xAC 5, \xF0\x9D\x84\x9E\""},
        {"\xF0\x9D\x84\x9E\xC3\xA7\xE2\x82\xAC", "\xF0\x9D\x84\x9E\xC3\xA7\xE2\x82\xAC"},
    };
    view.setDataObject(QStringLiteral("e_lista"));
    // Each case becomes one row that differs from the others in its name only. The last value is a
    // real integer, to be set against the case whose name is the text -5.
    for (const FormulaCase &c : cases)
        test::appendRow(view, {test::text("00000001"), Value::string(QString::fromUtf8(c.name)),
                               test::text("T"), Value(), Value(), Value::integer(-5)});
    const QString file = path(QStringLiteral("formulas.csv"));
    ASSERT_TRUE(succeeded(exportList(view, file, ExportFormat::Csv)));

    // The number column shows -5 as a number on every row: unquoted.
    QByteArray rows;
    // Spells out a whole record per case: T is displayed as Titular, the null dates give an empty
    // field and "Em gestão", and the closing field is derived from the first.
    for (const FormulaCase &c : cases)
        rows +=
            "00000001," + QByteArray(c.field) + ",Titular,,Em gest\xC3\xA3o,-5,Matr. 00000001\r\n";
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Skips the first record together with the byte order mark in front of it. The 2 is the length
    // of CR LF.
    const qsizetype headings = bytes.indexOf("\r\n") + 2;
    EXPECT_EQ(bytes.mid(headings).toStdString(), rows.toStdString());
}

// Uses lstat so that a link reports itself and not its target. On failure it returns 0, which
// equals none of the S_IF constants it is compared with, so a missing file fails the check.
mode_t fileType(const QString &file) {
    struct stat status {};
    return ::lstat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// A FIFO is written in place, in either format (a workbook is made aside and copied in), and
// stays a FIFO.
class ListExportFifoTest : public ListExportTest,
                           public ::testing::WithParamInterface<ExportFormat> {};

TEST_P(ListExportFifoTest, WritesIntoTheFifo) {
    test::fillList(view);
    const QString fifo = path(QStringLiteral("saida"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opened without waiting for a writer, and read once the export is done: a small list fits
    // in the pipe.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The error is kept and checked only after the descriptor is closed.
    const QString error = errorText(exportList(view, fifo, GetParam()));
    QByteArray read;
    char block[4096];
    // Stops at 0 once no writer is left and the pipe is drained. Should a writing end still be
    // open, the non-blocking read returns -1 instead of hanging.
    for (ssize_t got; (got = ::read(reader, block, sizeof block)) > 0;)
        read.append(block, got);
    ::close(reader);
    EXPECT_EQ(error, QString());
    // A CSV starts with the UTF-8 byte order mark. A workbook is a ZIP archive, whose first two
    // bytes are PK.
    EXPECT_TRUE(read.startsWith(GetParam() == ExportFormat::Csv ? QByteArray("\xEF\xBB\xBF")
                                                                : QByteArray("PK")))
        << read.left(16).toHex().toStdString();
    // Checked for CSV alone, since the texts in a workbook may be compressed.
    if (GetParam() == ExportFormat::Csv) {
        EXPECT_TRUE(read.contains("ANA MARIA"));
    }
    EXPECT_EQ(fileType(fifo), S_IFIFO);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("saida")});
}

INSTANTIATE_TEST_SUITE_P(Formats, ListExportFifoTest,
                         ::testing::Values(ExportFormat::Csv, ExportFormat::Xlsx));

TEST_F(ListExportTest, ACharacterDeviceIsWrittenInPlace) {
    // A twin of /dev/null in the test's folder.
    const QString device = path(QStringLiteral("nulo.csv"));
    // Device 1, 3 is the null device on Linux. The test is skipped, not failed, where the process
    // may not create device nodes.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "making a device needs root";
    test::fillList(view);
    EXPECT_TRUE(succeeded(exportList(view, device, ExportFormat::Csv)));
    // Renaming a finished file over the path would succeed too, but would leave a regular file
    // where the device was.
    EXPECT_EQ(fileType(device), S_IFCHR);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("nulo.csv")});
}

TEST_F(ListExportTest, ALinkIsFollowedToTheFileItNamesWhichIsReplaced) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("alvo")));
    const QString target = path(QStringLiteral("alvo/real.csv"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    const QString link = path(QStringLiteral("lista.csv"));
    // The link is relative, so it is resolved from the folder that holds it and not from the
    // working directory of the process.
    ASSERT_TRUE(QFile::link(QStringLiteral("alvo/real.csv"), link));
    test::fillList(view);
    ASSERT_TRUE(succeeded(exportList(view, link, ExportFormat::Csv)));
    // Three things must hold: the link is still a link, the new records are in the target, and the
    // target's folder, hidden files included, has no temporary left.
    EXPECT_EQ(fileType(link), S_IFLNK);
    EXPECT_EQ(readCsv(target).records.size(), 4);
    EXPECT_EQ(QDir(path(QStringLiteral("alvo"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("real.csv")});
}

TEST_F(ListExportTest, ALinkToNothingIsRefused) {
    const QString link = path(QStringLiteral("lista.csv"));
    ASSERT_TRUE(QFile::link(QStringLiteral("nada.csv"), link));
    test::fillList(view);
    // The message names the path the caller gave, not the missing target, followed by the system's
    // text for ENOENT. The listing below also shows that nada.csv was not created through the
    // link.
    const QString error = errorText(exportList(view, link, ExportFormat::Csv));
    EXPECT_EQ(
        error,
        QStringLiteral("Exportação: falha ao gravar \"%1\": No such file or directory").arg(link));
    EXPECT_EQ(fileType(link), S_IFLNK);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("lista.csv")});
}

// Temporaries beside lista.csv: a killed run's is removed, a live run's (locked), another
// user's, another name's and a folder are not.
TEST_F(ListExportTest, RemovesOnlyItsOwnStaleTemporaries) {
    const auto make = [&](const char *name) {
        QFile f(path(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    };
    // The name is a dot, the final file name, a hyphen, six characters and .part. The variants
    // below each break one condition for removal; abc1234, for example, has seven characters.
    make(".lista.csv-abc123.part");  // stale
    make(".lista.csv-live00.part");
    make(".outra.csv-abc123.part");
    make(".lista.csv-abc1234.part");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".lista.csv-pasta0.part")));
    make(".lista.csv-alheio.part");
    // Giving a file to another user needs root. Without it .lista.csv-alheio.part belongs to the
    // current user and is just one more stale file, so it is expected to remain only under root.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(
            ::chown(QFile::encodeName(path(QStringLiteral(".lista.csv-alheio.part"))).constData(),
                    65534, 65534),
            0);
    }
    // live has to stay open until the export is over, because closing it drops the lock. An flock
    // lock belongs to the open file description, so it also conflicts with a separate open of the
    // file in this same process.
    QFile live(path(QStringLiteral(".lista.csv-live00.part")));
    ASSERT_TRUE(live.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(live.handle(), LOCK_EX), 0);

    test::fillList(view);
    ASSERT_TRUE(succeeded(exportList(view, path(QStringLiteral("lista.csv")), ExportFormat::Csv)));
    QStringList kept{QStringLiteral(".lista.csv-abc1234.part"),
                     QStringLiteral(".lista.csv-live00.part"),
                     QStringLiteral(".lista.csv-pasta0.part"),
                     QStringLiteral(".outra.csv-abc123.part"), QStringLiteral("lista.csv")};
    if (root)
        kept.prepend(QStringLiteral(".lista.csv-alheio.part"));
    QStringList left = folderEntries();
    left.sort();
    kept.sort();
    EXPECT_EQ(left, kept);
}

// The file takes the mode of a new file under the umask, not a temporary's nor a fixed one.
TEST_F(ListExportTest, TheFileTakesTheModeOfANewFile) {
    test::fillList(view);
    // 0666 & ~022 gives 0644 and 0666 & ~077 gives 0600. Two masks are needed, since a fixed mode
    // could match one of them by chance.
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        const QString file = path(QStringLiteral("lista-%1.csv").arg(mask, 3, 8, QLatin1Char('0')));
        // The umask belongs to the whole process. It is put back before the first ASSERT, which
        // would leave the test at once and pass the mask on to later tests.
        const mode_t saved = ::umask(mask);
        const QString error = errorText(exportList(view, file, ExportFormat::Csv));
        ::umask(saved);
        ASSERT_EQ(error, QString());
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << file.toStdString();
    }
}

struct FailureCase {
    ExportFormat format;
    const char *file;  // in the test's folder
    // A fragment that the message must contain.
    const char *says;
};

// GoogleTest finds this through the argument's namespace and uses it to print the parameter;
// otherwise it would fall back to the bytes of the struct.
void PrintTo(const FailureCase &c, std::ostream *os) {
    *os << toString(c.format).toStdString() << " " << c.file;
}

class ListExportFailureTest : public ListExportTest,
                              public ::testing::WithParamInterface<FailureCase> {};

// The folder pasta is created for each case, though only some write to it, so the expected listing
// is the same throughout. That listing also shows that the missing folder falta was not created.
TEST_P(ListExportFailureTest, SaysWhatFailedAndLeavesNoFile) {
    test::fillList(view);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
    const QString file = path(QString::fromUtf8(GetParam().file));
    const QString error = errorText(exportList(view, file, GetParam().format));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Exportação: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().says))) << error.toStdString();
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("pasta")});
    EXPECT_TRUE(QDir(path(QStringLiteral("pasta"))).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ListExportFailureTest,
    ::testing::Values(FailureCase{ExportFormat::Csv, "falta/lista.csv", "falta\" não existe"},
                      FailureCase{ExportFormat::Xlsx, "falta/lista.xlsx", "falta\" não existe"},
                      // The final name is a folder: the rename fails.
                      FailureCase{ExportFormat::Csv, "pasta", "falha ao gravar"},
                      FailureCase{ExportFormat::Xlsx, "pasta", "falha ao gravar"}));

// Files may not grow past a few kilobytes, as on a full disk; the signal that would end the
// process is ignored, so writes fail with EFBIG instead.
class FileSizeLimit {
  public:
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first and the signal handler second; in the other order a write in
    // between could still end the process. Both settings are process-wide, so an instance should
    // live for the export alone.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

  private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

class ListExportFullDiskTest : public ListExportTest,
                               public ::testing::WithParamInterface<ExportFormat> {};

TEST_P(ListExportFullDiskTest, KeepsThePreviousFileAndLeavesNoTemporary) {
    view.setDataObject(QStringLiteral("e_lista"));
    // At 16 KiB the limit must be hit in both formats. The eight-digit codes alone take 5000 * 8 =
    // 40000 bytes in a CSV, and the varying names and dates keep a workbook from compressing to
    // almost nothing.
    for (int i = 0; i < 5000; ++i)
        test::appendRow(view,
                        {Value::string(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'))),
                         Value::string(QStringLiteral("NOME %1").arg(i * 7919)), test::text("T"),
                         test::date(2000 + i % 20, 1 + i % 12, 1), Value(), Value::integer(i)});
    const QString file =
        path(GetParam() == ExportFormat::Csv ? QStringLiteral("l.csv") : QStringLiteral("l.xlsx"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    QString error;
    {
        // The limit ends with this block, before the checks run, so that a test log written to a
        // file is not cut off by it.
        const FileSizeLimit limit(16 * 1024);
        error = errorText(exportList(view, file, GetParam()));
    }
    EXPECT_TRUE(error.contains(QStringLiteral("falha ao gravar \"%1\"").arg(file)))
        << error.toStdString();
    // The system's reason, whichever write refused the data.
    EXPECT_TRUE(error.contains(QStringLiteral("File too large"))) << error.toStdString();
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The old content survives whole, which shows that the export did not truncate or write to the
    // destination before its data was complete.
    EXPECT_EQ(kept.readAll(), QByteArray("antigo"));
    EXPECT_EQ(folderEntries(), QStringList{QFileInfo(file).fileName()});
}

INSTANTIATE_TEST_SUITE_P(Formats, ListExportFullDiskTest,
                         ::testing::Values(ExportFormat::Csv, ExportFormat::Xlsx));

// parseExportFormat takes a bare format name and exportFormatOf a file name, both in any case. A
// file called just "csv" has no extension and so no format, and xls is not accepted as xlsx.
TEST(ExportFormatTest, FromTheNameOrTheFileExtension) {
    EXPECT_EQ(parseExportFormat(QStringLiteral("CSV")), ExportFormat::Csv);
    EXPECT_EQ(parseExportFormat(QStringLiteral("xlsx")), ExportFormat::Xlsx);
    EXPECT_EQ(parseExportFormat(QStringLiteral("xls")), std::nullopt);
    EXPECT_EQ(exportFormatOf(QStringLiteral("saida/Lista.XLSX")), ExportFormat::Xlsx);
    EXPECT_EQ(exportFormatOf(QStringLiteral("lista.csv")), ExportFormat::Csv);
    EXPECT_EQ(exportFormatOf(QStringLiteral("lista.txt")), std::nullopt);
    EXPECT_EQ(exportFormatOf(QStringLiteral("csv")), std::nullopt);
}

}  // namespace
}  // namespace fv
