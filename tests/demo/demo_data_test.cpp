/*
 * Checks the generated demo database and the inserters that its rows pass through. Files are
 * compared by hash, either byte for byte or by their rows, and against the shared file from
 * demoFile(). The inserter tests put a recorder at the end of the chain, so that the rows arriving
 * can be compared with the rows given, and failures can be provoked at a chosen row. The last part
 * runs one COUNT query per special case that the demo data has to contain. The expected counts
 * depend on the generator giving the same rows on each run.
 */
#include "db/backend_fixture.h"

#include "demo/demo_background_inserter.h"
#include "demo/demo_data.h"
#include "support/succeeded.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fv;
using namespace fv::test;

namespace {

// Hashes the bytes of the file, so page layout and header count as well as the rows. It uses
// EXPECT because the ASSERT macros return without a value and do not compile in a function that
// returns one.
QByteArray digestOf(const QString &path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Reads the device in blocks up to its end, so the file is not loaded whole.
    h.addData(&f);
    return h.result();
}

// Runs a query that gives one number on its own connection to the file. A result that failed or
// does not have exactly one row gives -1, which no count can equal, so the caller's comparison
// fails too.
qint64 countOf(const QString &file, const QString &sql) {
    ConnectionSettings s;
    s.file = file;
    Transaction sqlca;
    const Result<void> connected = sqlca.connect(s, QString());
    EXPECT_TRUE(connected) << connected.error().toString().toStdString();
    const auto st = SqlStatement::compile(QStringLiteral("t_count"), sql, {});
    EXPECT_TRUE(st) << sql.toStdString();
    const auto rs = sqlca.select(*st, {}, {longType()});
    EXPECT_TRUE(rs) << rs.error().toString().toStdString();
    return rs && rs->rows.size() == 1 ? rs->rows[0][0].asInteger() : -1;
}

// Two runs with the same scale must agree to the byte, also with the shared demo file, which is
// therefore a file of scale 1. Scale 2 must differ, or the option would have no effect.
TEST(DemoDatabaseTest, SameOptionsGiveTheSameBytes) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.sqlite"));
    const QString b = dir.filePath(QStringLiteral("b.sqlite"));
    const QString c = dir.filePath(QStringLiteral("c.sqlite"));
    ASSERT_TRUE(succeeded(generateDemoDatabase(a, 1, false)));
    ASSERT_TRUE(succeeded(generateDemoDatabase(b, 1, false)));
    ASSERT_TRUE(succeeded(generateDemoDatabase(c, 2, false)));
    EXPECT_EQ(digestOf(a), digestOf(b));
    EXPECT_EQ(digestOf(a), digestOf(demoFile()));
    EXPECT_NE(digestOf(a), digestOf(c));

    const QString appointments = QStringLiteral("SELECT COUNT(*) FROM dbo.RESPONSABILIDADE");
    const QString servants = QStringLiteral("SELECT COUNT(*) FROM dbo.VW_SERVD");
    // The counts need only be near the target. For appointments the margin grows with the scale,
    // 600 around 8000 and 1200 around 16000, while for servants it stays at 100.
    EXPECT_NEAR(countOf(a, appointments), 8000, 600);
    EXPECT_NEAR(countOf(a, servants), 2000, 100);
    EXPECT_NEAR(countOf(c, appointments), 16000, 1200);
    EXPECT_NEAR(countOf(c, servants), 4000, 100);
}

TEST(DemoDatabaseTest, RefusesToOverwriteUnlessForced) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mine.sqlite"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("precious");
    // Closed before the generator runs, so that the text is in the file and not still in QFile's
    // buffer.
    f.close();
    QString error;
    const Result<void> refused = generateDemoDatabase(path, 1, false);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().toString().contains(QStringLiteral("já existe")))
        << refused.error().toString().toStdString();
    // The refusal must come before the file is opened for writing; reading the old content back
    // proves that nothing was truncated.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("precious"));
    f.close();
    ASSERT_TRUE(succeeded(generateDemoDatabase(path, 1, true)));
    // Equal to a fresh demo file, so nothing of the old content is left in the replaced one.
    EXPECT_EQ(digestOf(path), digestOf(demoFile()));

    // The values just outside the permitted range on either side, and a negative one.
    for (const int scale : {0, -1, kDemoMaxScale + 1}) {
        const Result<void> made =
            generateDemoDatabase(dir.filePath(QStringLiteral("x.sqlite")), scale, false);
        ASSERT_FALSE(made);
        EXPECT_TRUE(made.error().toString().contains(QStringLiteral("escala")))
            << made.error().toString().toStdString();
        // The scale is to be refused before anything is created, so not even an empty file may
        // appear.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.sqlite"))));
    }
}

// Every row of every table in rowid order, each value with its storage type.
QByteArray contentOf(const QString &path) {
    // Connection names are global in Qt, and adding one that exists replaces it. A random name
    // keeps this connection apart from others in the process.
    const QString name = QUuid::createUuid().toString(QUuid::Id128);
    QCryptographicHash h(QCryptographicHash::Sha256);
    {
        // The connection and its queries live in this inner block because removeDatabase, after
        // it, must find no object still using the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Read-only, so that hashing cannot change the shared demo file, and a wrong path fails
        // instead of creating an empty database.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open()) << path.toStdString();
        QSqlQuery tables(db);
        EXPECT_TRUE(tables.exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            // The table's name goes into the hash, so the same rows under another table give
            // another result, and an empty table still counts.
            h.addData(table.toUtf8());
            QSqlQuery rows(db);
            EXPECT_TRUE(rows.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)))
                << table.toStdString();
            while (rows.next()) {
                for (int c = 0; c < rows.record().count(); ++c) {
                    const QVariant v = rows.value(c);
                    // The type name tells the integer 1 from the text "1", and "N" tells NULL from
                    // an empty text; toString() gives the same for both pairs.
                    h.addData(v.isNull() ? QByteArray("N") : QByteArray(v.typeName()));
                    // The zero byte ends the value. Without it "ab" followed by "c" could hash
                    // like "a" followed by "bc".
                    h.addData(v.toString().toUtf8() + '\0');
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return h.result();
}

TEST(DemoDatabaseTest, QueriesThroughQtWriteTheSameRowsAsTheFile) {
    // writeDemoData is the way the PostgreSQL tests load the demo; on an SQLite connection it
    // must give the rows that the file generator writes through SQLite's own interface.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qt.sqlite"));
    const QString name = QUuid::createUuid().toString(QUuid::Id128);
    // Declared outside the block so that it can be checked after the connection is removed. A
    // failed ASSERT returns at once, and inside the block it would leave the connection
    // registered.
    Result<void> written;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        written = writeDemoData(db, 1);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    ASSERT_TRUE(succeeded(written));
    const QByteArray content = contentOf(path);
    // Compares rows and not bytes, since two ways of writing can lay out the same rows differently
    // in the file.
    EXPECT_EQ(content, contentOf(demoFile()));
    EXPECT_NE(content, QByteArray());
}

TEST(DemoDatabaseTest, LeavesNothingBehindButTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.sqlite"));
    QString error;
    ASSERT_TRUE(succeeded(generateDemoDatabase(path, 1, false)));
    // Hidden files are listed too, so a leftover journal or temporary file shows up whatever its
    // name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("demo.sqlite")});

    // A file that cannot be replaced (here a directory) stays, and the file built for it goes.
    const QString taken = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkdir(taken));
    // Overwriting is allowed here, so the mere existence of the target does not stop the generator
    // and the failure comes from the replacing step.
    const Result<void> replaced = generateDemoDatabase(taken, 1, true);
    ASSERT_FALSE(replaced);
    EXPECT_TRUE(replaced.error().toString().contains(QStringLiteral("não foi possível substituir")))
        << replaced.error().toString().toStdString();
    EXPECT_TRUE(QFileInfo(taken).isDir());
    // The directory itself does not appear, as the filter asks for files only. A file built for it
    // and left behind would.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("demo.sqlite")});

    // A file that cannot be created says where.
    const QString nowhere = dir.filePath(QStringLiteral("missing/demo.sqlite"));
    // The parent directory does not exist and must not be created; the error has to carry the full
    // path given.
    const Result<void> made = generateDemoDatabase(nowhere, 1, false);
    ASSERT_FALSE(made);
    EXPECT_TRUE(made.error().toString().contains(nowhere)) << made.error().toString().toStdString();
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

// Records the rows it is given as text, failing at one of them when told.
class RecordingInserter : public demo_rows::Inserter {
  public:
    // The default of -1 equals no row count, so the recorder then takes every row.
    explicit RecordingInserter(long failAt = -1) : m_failAt(failAt) {}
    bool insert(demo_rows::Table table, std::span<const demo_rows::Cell> row) override {
        // The number of rows stored is also the index, from 0, of the row now arriving. A refused
        // row is not stored, so the count stays where it is and later rows are refused as well.
        if (static_cast<long>(rows.size()) == m_failAt)
            return false;
        rows.push_back(describe(table, row));
        return true;
    }
    QString error() const override { return QStringLiteral("row %1 refused").arg(m_failAt); }
    // Static, so that a test can describe the rows it gives in the same way as the recorder
    // describes those it gets. Making the text at once also means that no cell is kept after
    // insert returns.
    static std::string describe(demo_rows::Table table, std::span<const demo_rows::Cell> row) {
        std::string s = demo_rows::shapeOf(table).name;
        for (const demo_rows::Cell &c : row) {
            switch (c.kind) {
                case demo_rows::Cell::Kind::Null:
                    s += "|null";
                    break;
                case demo_rows::Cell::Kind::Integer:
                    // The letters "i" and "t" keep the integer 5 and the text "5" apart: "|i5" and
                    // "|t5".
                    s += "|i" + std::to_string(c.integer);
                    break;
                case demo_rows::Cell::Kind::Text:
                    s += "|t" + std::string(c.text);
                    break;
            }
        }
        return s;
    }
    // Public, so the tests can read it directly; with an inserter on another thread, that is done
    // after finish().
    std::vector<std::string> rows;

  private:
    long m_failAt;
};

// Row i: a table and one to three cells of each kind, texts of changing length (some empty).
std::vector<demo_rows::Cell> rowNumber(long i, std::string &text) {
    using Kind = demo_rows::Cell::Kind;
    // For i = 8 the text is one letter (8 % 7), "i", and the row has three rounds of cells (8 % 3
    // = 2) with the integers 80, 81 and 82. For i = 7 the text is empty. The caller owns the
    // string, so it outlives the cells that are returned.
    text = std::string(static_cast<std::size_t>(i % 7), static_cast<char>('a' + i % 26));
    std::vector<demo_rows::Cell> cells;
    for (long c = 0; c <= i % 3; ++c) {
        cells.push_back({Kind::Integer, i * 10 + c, {}});
        cells.push_back({Kind::Text, 0, text});
        cells.push_back({Kind::Null, 0, {}});
    }
    return cells;
}

// Goes through the tables in turn, so neighbouring rows belong to different ones as long as there
// is more than one.
demo_rows::Table tableOf(long i) {
    return static_cast<demo_rows::Table>(i % demo_rows::kTableCount);
}

// The test uses the same string for each row and overwrites it on the next turn. The rows can
// arrive whole only if the background inserter has taken what it needs by the time insert returns.
TEST(DemoBackgroundInserterTest, RowsReachTheTargetWholeAndInOrder) {
    RecordingInserter target;
    std::vector<std::string> given;
    {
        demo_rows::BackgroundInserter background(target);
        std::string text;
        for (long i = 0; i < 20000; ++i) {
            const auto cells = rowNumber(i, text);
            ASSERT_TRUE(background.insert(tableOf(i), cells)) << i;
            // Described on the spot, for the same reason: one turn later the text has changed.
            given.push_back(RecordingInserter::describe(tableOf(i), cells));
        }
        // Waits for the rows still on their way and reports whether they were taken; the
        // recorder's rows are complete only after this.
        EXPECT_TRUE(background.finish());
    }
    // The whole lists are compared, so a lost, doubled, damaged or displaced row fails the test.
    EXPECT_EQ(target.rows, given);
}

// Row 5000 is refused by the target on its own time, while the caller goes on inserting. The
// caller learns of it from a later insert or from finish().
TEST(DemoBackgroundInserterTest, AFailedRowStopsTheInserts) {
    RecordingInserter target(5000);
    demo_rows::BackgroundInserter background(target);
    std::string text;
    long firstRefused = -1, acceptedAfter = 0;
    // Far more rows than the queue holds, so that the failure is seen before the last one.
    for (long i = 0; i < 200000; ++i) {
        const bool accepted = background.insert(tableOf(i), rowNumber(i, text));
        if (!accepted && firstRefused < 0)
            firstRefused = i;
        // Adds 1 for a row accepted after the first refusal. On the turn of the first refusal
        // accepted is false, so that turn adds nothing.
        acceptedAfter += firstRefused >= 0 && accepted;
    }
    // Row 5000 itself was accepted, as the target had not seen it yet; the refusal can show only
    // at a later row.
    EXPECT_GT(firstRefused, 5000);
    EXPECT_EQ(acceptedAfter, 0);
    // finish() must still report the failure although insert has reported it before.
    EXPECT_FALSE(background.finish());
    EXPECT_EQ(background.error(), QStringLiteral("row 5000 refused"));
    // Rows 0 to 4999 arrived. The recorder would refuse the later ones as well, so the count shows
    // where the good rows end.
    EXPECT_EQ(target.rows.size(), 5000u);
}

// Rows of the two named tables go to one recorder and the rest to the other, each keeping its own
// order. The loop stops at the first refusal, and the refused row is left out of the expected
// lists.
TEST(DemoSplitInserterTest, SendsTheNamedTablesToTheirInserter) {
    // The first recorder takes every row; the second takes rows 0 and 1 and refuses the next.
    RecordingInserter rest, some(2);
    constexpr demo_rows::Table named[] = {demo_rows::Table::Irpf, demo_rows::Table::Movement};
    demo_rows::SplitInserter split(rest, some, named);
    std::vector<std::string> toRest, toSome;
    std::string text;
    bool refused = false;
    // Three rounds through the tables are more than enough: the first round brings two rows of
    // named tables, and the second brings the third, which is refused.
    for (long i = 0; i < 3 * demo_rows::kTableCount && !refused; ++i) {
        const auto cells = rowNumber(i, text);
        const bool isNamed = tableOf(i) == named[0] || tableOf(i) == named[1];
        refused = !split.insert(tableOf(i), cells);
        if (!refused)
            (isNamed ? toSome : toRest).push_back(RecordingInserter::describe(tableOf(i), cells));
    }
    // The third row of a named table is refused; what failed is that inserter's error.
    EXPECT_TRUE(refused);
    EXPECT_EQ(split.error(), QStringLiteral("row 2 refused"));
    EXPECT_EQ(some.rows, toSome);
    EXPECT_EQ(rest.rows, toRest);
    EXPECT_EQ(toSome.size(), 2u);
    // One row per other table from each of two rounds. The second round ends at the first named
    // table, so the bound holds only while the two named tables have the highest numbers of all; a
    // table added after them would break it.
    EXPECT_GE(toRest.size(), 2u * (demo_rows::kTableCount - 2));
}

struct EdgeCase {
    const char *what;
    const char *countSql;  // one COUNT(*) over the demo file
    qint64 expected;       // exact count, or the least count when atLeast
    // False unless given, so an entry with three fields asks for the exact count.
    bool atLeast = false;
};

void PrintTo(const EdgeCase &c, std::ostream *os) {
    *os << c.what;
}

class DemoEdgeCaseTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(DemoEdgeCaseTest, IsPresent) {
    const EdgeCase &c = GetParam();
    // A query that fails gives -1, so a misspelt one cannot pass for a case that expects 0 rows.
    const qint64 n = countOf(demoFile(), QString::fromUtf8(c.countSql));
    if (c.atLeast)
        EXPECT_GE(n, c.expected) << c.what;
    else
        EXPECT_EQ(n, c.expected) << c.what;
}

// Macros and not constants, because the compiler joins string literals only when they stand side
// by side in the source. They are undefined again below the cases, as such short names would clash
// easily.
#define R "dbo.RESPONSABILIDADE"
#define M "dbo.MOVIMENTACAO_PROCESSO"
// The three columns that together identify a process, used to group its movements.
#define PROCESS "COD_ORG_PROC, ANO_PROC, NUM_PROC"
// Cases that expect 0 count the rows that break a rule; the others count rows that must exist. A
// NULL in a comparison such as length(DAT_EXONERA) <> 19 gives NULL, so missing dates do not count
// as wrong. For 00001234, comparing two conditions with "=" counts rows where both hold or neither
// does: the appointment of 2015-07-01 is in force and the other two have ended, which gives 3. A
// COUNT(*) without a FROM gives 1 when its condition holds and 0 otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoEdgeCaseTest,
    ::testing::Values(
        // units
        EdgeCase{"unit codes have 12 digits",
                 "SELECT COUNT(*) FROM dbo.ORGAO WHERE length(COD_ORG) <> 12 OR COD_ORG GLOB "
                 "'*[^0-9]*'",
                 0},
        EdgeCase{"below its level a unit code has only 00 pairs",
                 "SELECT COUNT(*) FROM dbo.ORGAO WHERE substr(COD_ORG, 1, 2) <> '80' AND ("
                 "(substr(COD_ORG, 3, 2) = '00' AND substr(COD_ORG, 5) <> '00000000') OR "
                 "(substr(COD_ORG, 5, 2) = '00' AND substr(COD_ORG, 7) <> '000000') OR "
                 "(substr(COD_ORG, 7, 2) = '00' AND substr(COD_ORG, 9) <> '0000') OR "
                 "(substr(COD_ORG, 9, 2) = '00' AND substr(COD_ORG, 11) <> '00'))",
                 0},
        EdgeCase{"units on all six levels",
                 "SELECT COUNT(*) FROM dbo.ORGAO WHERE substr(COD_ORG, 11, 2) <> '00' AND "
                 "substr(COD_ORG, 1, 2) <> '80'",
                 1, true},
        EdgeCase{"80 units with appointments in force",
                 "SELECT COUNT(*) FROM " R " WHERE COD_ORG LIKE '80%' AND DAT_EXONERA IS NULL", 2,
                 true},
        EdgeCase{"an appointment in a unit missing from the lookup",
                 "SELECT COUNT(*) FROM " R " WHERE COD_ORG NOT IN (SELECT COD_ORG FROM dbo.ORGAO)",
                 1},
        EdgeCase{"an appointment of a type missing from the lookup",
                 "SELECT COUNT(*) FROM " R " WHERE COD_RESPONS NOT IN "
                 "(SELECT COD_RESPONS FROM dbo.TIPO_RESPONSABILIDADE)",
                 1},
        EdgeCase{"an appointment without a servant row",
                 "SELECT COUNT(*) FROM " R " WHERE NUM_MATR_SERVIDOR NOT IN "
                 "(SELECT NUM_MATR_SERVIDOR FROM dbo.VW_SERVD)",
                 1},
        // servants
        EdgeCase{"00001234 holds three appointments, two ended",
                 "SELECT COUNT(*) FROM " R " WHERE NUM_MATR_SERVIDOR = '00001234' AND "
                 "(DAT_EXONERA IS NULL) = (DAT_NOMEA = '2015-07-01 00:00:00')",
                 3},
        EdgeCase{"inactive servants with appointments in force",
                 "SELECT COUNT(*) FROM " R " r, dbo.VW_SERVD s WHERE r.NUM_MATR_SERVIDOR = "
                 "s.NUM_MATR_SERVIDOR AND s.FLG_ATIVD_SERVIDOR = 'N' AND r.DAT_EXONERA IS NULL",
                 50, true},
        EdgeCase{"00002001 is inactive with two appointments in force",
                 "SELECT COUNT(*) FROM " R " r, dbo.VW_SERVD s WHERE r.NUM_MATR_SERVIDOR = "
                 "'00002001' AND s.NUM_MATR_SERVIDOR = r.NUM_MATR_SERVIDOR AND "
                 "s.FLG_ATIVD_SERVIDOR = 'N' AND r.DAT_EXONERA IS NULL",
                 2},
        EdgeCase{"00002002 is inactive and holds nothing in force",
                 "SELECT COUNT(*) FROM " R " WHERE NUM_MATR_SERVIDOR = '00002002' AND "
                 "DAT_EXONERA IS NULL",
                 0},
        EdgeCase{"only 00002003 is inactive without a date",
                 "SELECT COUNT(*) FROM dbo.VW_SERVD WHERE FLG_ATIVD_SERVIDOR = 'N' AND "
                 "DAT_INICIO_INATIV_SERVIDOR IS NULL AND NUM_MATR_SERVIDOR = '00002003'",
                 1},
        EdgeCase{"active servants whose flag is NULL hold appointments in force",
                 "SELECT COUNT(*) FROM " R " r, dbo.VW_SERVD s WHERE r.NUM_MATR_SERVIDOR = "
                 "s.NUM_MATR_SERVIDOR AND s.FLG_ATIVD_SERVIDOR IS NULL AND r.DAT_EXONERA IS "
                 "NULL AND s.NUM_MATR_SERVIDOR = '00002004'",
                 1},
        EdgeCase{"a profile other than T and S",
                 "SELECT COUNT(*) FROM " R " WHERE tipo_perfil NOT IN ('T', 'S')", 1},
        EdgeCase{"titulars and substitutes in one unit and type",
                 "SELECT COUNT(DISTINCT tipo_perfil) FROM " R " WHERE COD_RESPONS = 10 AND "
                 "COD_ORG = '050100000000' AND DAT_EXONERA IS NULL",
                 2},
        // dates
        EdgeCase{"every datetime is stored as YYYY-MM-DD HH:MM:SS",
                 "SELECT COUNT(*) FROM " R " WHERE length(DAT_NOMEA) <> 19 OR "
                 "length(DAT_EXONERA) <> 19 OR length(data_comunicacao_tce) <> 19 OR "
                 "DAT_NOMEA NOT GLOB '[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] 00:00:00'",
                 0},
        EdgeCase{"a time of day only on data_comunicacao_tce",
                 "SELECT COUNT(*) FROM " R " WHERE substr(DAT_PUBLIC_NOMEA, 12) <> '00:00:00' OR "
                 "substr(DAT_EXONERA, 12) <> '00:00:00' OR substr(DAT_PREST_CONTA, 12) <> "
                 "'00:00:00' OR substr(DAT_APROV_TCE, 12) <> '00:00:00'",
                 0},
        EdgeCase{"communications with a time of day",
                 "SELECT COUNT(*) FROM " R " WHERE substr(data_comunicacao_tce, 12) <> '00:00:00'",
                 100, true},
        EdgeCase{"held on 2020-01-01: appointed, discharged on it and the day before",
                 "SELECT COUNT(*) FROM " R " WHERE COD_RESPONS = 1 AND COD_ORG = "
                 "'030100000000' AND (DAT_NOMEA = '2020-01-01 00:00:00' OR DAT_EXONERA IN "
                 "('2020-01-01 00:00:00', '2019-12-31 00:00:00'))",
                 3},
        // accountability and audit court
        EdgeCase{"process numbers before and after 2013, with and without QAVI, without /",
                 "SELECT COUNT(DISTINCT NUM_PROC_PREST_CONTA) FROM " R " WHERE "
                 "NUM_PROC_PREST_CONTA IN ('00123/QAVI/2015', '00456/ABCD/2016', "
                 "'00789/ABCD/2010', 'QAVI12342016', '02345/2013', '03456/QAVI/2012')",
                 6},
        EdgeCase{"NULL process numbers",
                 "SELECT COUNT(*) FROM " R " WHERE NUM_PROC_PREST_CONTA IS NULL", 100, true},
        EdgeCase{"ten-digit audit-court numbers with approval dates",
                 "SELECT COUNT(*) FROM " R " WHERE length(NUM_PROC_TCE) = 10 AND DAT_APROV_TCE "
                 "IS NOT NULL",
                 10, true},
        EdgeCase{"the audit-court number 1234567890",
                 "SELECT COUNT(*) FROM " R " WHERE NUM_PROC_TCE = '1234567890'", 1},
        // commissioned positions, municipalities, IRPF
        EdgeCase{"a servant without commissioned positions",
                 "SELECT COUNT(*) FROM dbo.VW_HISOCUCC WHERE NUM_MATR_OCUP = '00005001'", 0},
        EdgeCase{"a servant with one position in force",
                 "SELECT COUNT(*) FROM dbo.VW_HISOCUCC WHERE NUM_MATR_OCUP = '00005002' AND "
                 "DAT_EXONERA_CARGO_CC_FG IS NULL",
                 1},
        EdgeCase{"a servant with two positions in force",
                 "SELECT COUNT(*) FROM dbo.VW_HISOCUCC WHERE NUM_MATR_OCUP = '00005003' AND "
                 "DAT_EXONERA_CARGO_CC_FG IS NULL",
                 2},
        EdgeCase{"the servant whose municipality has no row",
                 "SELECT COUNT(*) FROM dbo.VW_SERVD s WHERE NOT EXISTS (SELECT 1 FROM "
                 "dbo.VW_MUNICIPIO m WHERE m.COD_MUNIC = s.COD_MUNIC AND m.COD_UF = "
                 "s.COD_UF_END_PESSOA)",
                 1},
        EdgeCase{"IRPF flags S, N and I",
                 "SELECT COUNT(DISTINCT FLG_APRESENT_IRPF) FROM dbo.VW_HISTORICO_IRPF", 3},
        EdgeCase{"repeated IRPF years",
                 "SELECT COUNT(*) FROM (SELECT NUM_MATR_SERVIDOR, ANO_IRPF FROM "
                 "dbo.VW_HISTORICO_IRPF GROUP BY 1, 2 HAVING COUNT(*) > 1)",
                 10, true},
        EdgeCase{"00001234 delivered in 2015 and 2017 (twice), not in 2016",
                 "SELECT COUNT(*) FROM dbo.VW_HISTORICO_IRPF WHERE NUM_MATR_SERVIDOR = "
                 "'00001234' AND ((ANO_IRPF IN (2015, 2017) AND FLG_APRESENT_IRPF = 'S') OR "
                 "(ANO_IRPF = 2016 AND FLG_APRESENT_IRPF = 'N'))",
                 4},
        // movements of the accountability processes
        EdgeCase{"processes with two movements or more",
                 "SELECT COUNT(*) FROM (SELECT 1 FROM " M " GROUP BY " PROCESS
                 " HAVING COUNT(*) >= 2)",
                 1000, true},
        EdgeCase{"most process numbers have movements",
                 "SELECT COUNT(*) WHERE (SELECT COUNT(*) FROM (SELECT 1 FROM " M
                 " GROUP BY " PROCESS
                 ")) * 2 > (SELECT COUNT(DISTINCT NUM_PROC_PREST_CONTA) FROM " R ")",
                 1},
        EdgeCase{"generated processes without movements",
                 "SELECT COUNT(*) FROM " R " r WHERE r.NUM_PROC_PREST_CONTA GLOB "
                 "'[0-9][0-9][0-9][0-9][0-9]/*' AND NOT EXISTS (SELECT 1 FROM " M " m WHERE "
                 "m.NUM_PROC = CAST(substr(r.NUM_PROC_PREST_CONTA, 1, 5) AS INTEGER) AND "
                 "m.ANO_PROC = CAST(substr(r.NUM_PROC_PREST_CONTA, -4) AS INTEGER))",
                 100, true},
        EdgeCase{"00123/QAVI/2015 moved to AUDIN on the demo's today, its fifth movement",
                 "SELECT COUNT(*) FROM " M " WHERE COD_ORG_PROC = 'QAVI' AND ANO_PROC = 2015 AND "
                 "NUM_PROC = 123 AND SEQ_MOVIMENTACAO = 5 AND DAT_MOVIMENTACAO = "
                 "'2024-06-14 09:30:00' AND COD_ORG = '010200000000'",
                 1},
        EdgeCase{"one movement on the demo's today, none after it",
                 "SELECT COUNT(*) FROM " M " WHERE DAT_MOVIMENTACAO >= '2024-06-14 00:00:00'", 1},
        EdgeCase{"03456/QAVI/2012 has no movement",
                 "SELECT COUNT(*) FROM " M " WHERE ANO_PROC = 2012 AND NUM_PROC = 3456", 0},
        EdgeCase{"02345/2013 moves without an organisation part",
                 "SELECT COUNT(*) FROM " M " WHERE COD_ORG_PROC = '' AND ANO_PROC = 2013 AND "
                 "NUM_PROC = 2345",
                 2},
        EdgeCase{"a movement to a unit missing from the lookup",
                 "SELECT COUNT(*) FROM " M " WHERE COD_ORG NOT IN (SELECT COD_ORG FROM dbo.ORGAO)",
                 1, true},
        EdgeCase{"two movements of one process on one day",
                 "SELECT COUNT(*) FROM (SELECT 1 FROM " M " GROUP BY " PROCESS
                 ", substr(DAT_MOVIMENTACAO, 1, 10) HAVING COUNT(*) > 1)",
                 1, true},
        EdgeCase{"movements stored as YYYY-MM-DD HH:MM:SS",
                 "SELECT COUNT(*) FROM " M " WHERE DAT_MOVIMENTACAO NOT GLOB "
                 "'[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:00'",
                 0},
        EdgeCase{"every process's movements are numbered 1 to n",
                 "SELECT COUNT(*) FROM (SELECT 1 FROM " M " GROUP BY " PROCESS
                 " HAVING MIN(SEQ_MOVIMENTACAO) <> 1 OR MAX(SEQ_MOVIMENTACAO) <> COUNT(*))",
                 0},
        EdgeCase{"a later movement is never dated before the one it follows",
                 "SELECT COUNT(*) FROM " M " a, " M " b WHERE b.COD_ORG_PROC = a.COD_ORG_PROC AND "
                 "b.ANO_PROC = a.ANO_PROC AND b.NUM_PROC = a.NUM_PROC AND b.SEQ_MOVIMENTACAO = "
                 "a.SEQ_MOVIMENTACAO + 1 AND b.DAT_MOVIMENTACAO < a.DAT_MOVIMENTACAO",
                 0}));
#undef PROCESS
#undef M
#undef R

}  // namespace
