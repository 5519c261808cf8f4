/*
 * Runs ferrovane-cli as a child process and checks what its user gets: the exit status, standard
 * output, the messages and log lines on stderr, and the files left behind. Each suite has the
 * program build a demo database and makes a copy without its mark, while each test writes into a
 * temporary folder of its own. Tests hand arguments to cli() and read the returned CliRun, often
 * parsing the JSON run record and picking its entries by type. Tables of cases cover refused
 * options and outputs that cannot be written, the latter by way of /dev/full or a small tmpfs;
 * single tests use a file size limit.
 */
#include "demo/demo_data.h"
#include "platform/dataview/render/item_painter.h"
#include "support/exported_list.h"
#include "support/pdf_image.h"
#include "support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fv {
namespace {

using test::havePdfToText;
using test::pdfText;

// The default status of -1 stands for a run that did not start or did not end in time. No test
// expects that value, so a program that hangs fails its test instead of matching an expected 1 or
// 2.
struct CliRun {
    int status = -1;
    QString out;
    QString err;  // what the program told its user on stderr
    QString log;  // the log's lines on stderr ("ferrovane.db: ...")
};

// stderr's lines, the log's apart from what the program told.
CliRun withStandardError(int status, QString out, const QString &err) {
    // A line beginning with "ferrovane." goes to the log and any other to the user's text, each
    // keeping its order. Joining restores the line ends: "ferrovane.db: x\nquery: y\n" splits into
    // three pieces, the last one empty, and gives the log "ferrovane.db: x" and the told text
    // "query: y\n". This lets a test compare err as a whole, with its final newline.
    QStringList told;
    QStringList logged;
    for (const QString &line : err.split(u'\n'))
        (line.startsWith(QLatin1String("ferrovane.")) ? logged : told).append(line);
    return {status, std::move(out), told.join(u'\n'), logged.join(u'\n')};
}

// How the program runs besides its arguments: its standard output sent to a file instead of
// CliRun::out; the size no file it writes may reach (0: no limit), as a disk filling up there.
struct CliProcess {
    // Empty leaves standard output piped into CliRun::out; with a path given, out comes back
    // empty.
    QString standardOutput;
    // In bytes, held against each file by itself and not against their sum.
    qint64 fileSizeLimit = 0;
};

// ferrovane-cli as a process, with its settings in a folder of the test's own.
class CliTest : public ::testing::Test {
  protected:
    // gtest calls this once for each suite, and the fixtures derived from CliTest inherit it, so
    // every suite makes its databases anew in the one static s_dir that the suite before it has
    // reset. The folder must come first, because demoDb(), realDb() and cli() build their paths
    // from it.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        const CliRun made = cli({QStringLiteral("demo-db"), demoDb()});
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        ASSERT_TRUE(QFile::copy(demoDb(), realDb()));
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("real"));
            db.setDatabaseName(realDb());
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery clear(db);
            // application_id is a number in the header of an SQLite file, 0 unless set. Clearing
            // it changes no row, so the two databases differ in the mark alone and a test can run
            // the same screen on both.
            ASSERT_TRUE(clear.exec(QStringLiteral("PRAGMA application_id = 0")))
                << clear.lastError().text().toStdString();
        }
        // Done after the block, when db and clear are gone: Qt warns that a connection is still in
        // use if it is removed while such objects hold it.
        QSqlDatabase::removeDatabase(QStringLiteral("real"));
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static QString demoDb() { return s_dir->filePath(QStringLiteral("demo.sqlite")); }
    // The demo content without the demo database's mark: a real database, to the program.
    static QString realDb() { return s_dir->filePath(QStringLiteral("real.sqlite")); }
    // Only composes the name; nothing is created until the test or the program does it.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Blocks until the program ends. The parameters after arguments are for the tests that need
    // stored settings or an output that fails; the others leave them out.
    static CliRun cli(const QStringList &arguments, const QString &configHome = {},
                      const CliProcess &how = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No test creates the default folder, so the settings of whoever runs the tests do not
        // reach the program, and a run without a connection option finds no connection. The
        // NoConnection case depends on this.
        const QString config =
            configHome.isEmpty() ? s_dir->filePath(QStringLiteral("no-settings")) : configHome;
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        // Qt's offscreen platform needs no display, so the screens also open on a machine without
        // one.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        if (!how.standardOutput.isEmpty())
            process.setStandardOutputFile(how.standardOutput);
        if (how.fileSizeLimit > 0) {
            // Soft and hard limit are the same. The value is built here and captured by copy
            // because the modifier runs in the child between fork and exec, where little more than
            // plain system calls should be made. Both the limit and the ignored signal survive the
            // exec and so hold for the program.
            const rlimit size{static_cast<rlim_t>(how.fileSizeLimit),
                              static_cast<rlim_t>(how.fileSizeLimit)};
            process.setChildProcessModifier([size] {
                // A write past the limit fails with EFBIG instead of ending the program.
                ::signal(SIGXFSZ, SIG_IGN);
                ::setrlimit(RLIMIT_FSIZE, &size);
            });
        }
        process.start(QStringLiteral(FERROVANE_CLI), arguments);
        // Up to 120 seconds. A false result means that the program did not start or is still
        // running; in the second case the QProcess destructor kills it when this returns.
        if (!process.waitForFinished(120000))
            return {};
        return withStandardError(process.exitCode(),
                                 QString::fromUtf8(process.readAllStandardOutput()),
                                 QString::fromUtf8(process.readAllStandardError()));
    }

    // A missing, unreadable or malformed file gives an empty object instead of a failure here. Its
    // fields then read as false, 0 or an empty text, and it is the caller's expectations that
    // fail.
    static QJsonObject readJson(const QString &file) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(in.readAll()).object();
    }

    // Keeps the order of the record. An absent "entries" converts to an empty array, so the result
    // is then an empty list.
    static QList<QJsonObject> entries(const QJsonObject &record, const QString &type) {
        QList<QJsonObject> found;
        for (const QJsonValue &e : record.value(QStringLiteral("entries")).toArray()) {
            if (e[QStringLiteral("type")].toString() == type)
                found.append(e.toObject());
        }
        return found;
    }

    // gtest builds a new fixture object for each test, so this folder starts empty and goes away
    // with the test. The tests that list its whole content depend on that.
    QTemporaryDir m_dir;
    static inline std::unique_ptr<QTemporaryDir> s_dir;
};

TEST_F(CliTest, PrintsTheInactiveHoldersReportToPdf) {
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdfDir = path(QStringLiteral("pdf"));
    const QString recordFile = path(QStringLiteral("run.json"));
    // --today fixes the date of the run, so that the 14/06/2024 looked for in the PDF does not
    // depend on the clock.
    const CliRun run =
        cli({QStringLiteral("run"), QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"),
             demoDb(), QStringLiteral("--today"), QStringLiteral("2024-06-14"),
             QStringLiteral("--do"), QStringLiteral("print-record"), QStringLiteral("--pdf-dir"),
             pdfDir, QStringLiteral("--record"), recordFile});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    const QJsonObject record = readJson(recordFile);
    EXPECT_TRUE(record[QStringLiteral("completed")].toBool());
    EXPECT_EQ(record[QStringLiteral("title")].toString(),
              QStringLiteral("Consulta de Inativos com Responsabilidade"));
    const QList<QJsonObject> prints = entries(record, QStringLiteral("print"));
    // An assertion that ends the test, as prints[0] below would be out of range on an empty list.
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints[0][QStringLiteral("outcome")].toString(), QStringLiteral("printed"));
    const int pages = prints[0][QStringLiteral("pages")].toInt();
    EXPECT_GE(pages, 1);
    const QString file = prints[0][QStringLiteral("file")].toString();
    // The command names only a folder and the program chooses the file's name, which is why the
    // test takes the path from the record and checks just the folder it lies in.
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(pdfDir).absolutePath());

    const QString text = pdfText(file);
    // The page count comes from the record, so the last text also checks that record and paper
    // agree: with 3 pages recorded, the PDF must say "Página 1 de 3".
    for (const QString &expected :
         {QStringLiteral("Universidade do Estado do Corvessa"), QStringLiteral("Ferrovane"),
          QStringLiteral("Davevadev Odezaro"), QStringLiteral("14/06/2024"),
          QStringLiteral("Consulta Inativos com Responsabilidade"),
          QString::fromLatin1(demo::kInactiveTwoInForce),
          QString::fromLatin1(demo::kInactiveNullDate),
          QStringLiteral("Página 1 de %1").arg(pages)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    // The report must leave these two out. The texts found above would also be there in a report
    // that selected nothing.
    EXPECT_FALSE(text.contains(QLatin1String(demo::kInactiveDischarged)));
    EXPECT_FALSE(text.contains(QLatin1String(demo::kActiveNullFlag)));
}

TEST_F(CliTest, RecordsEventsAndTheRowsOfTheList) {
    const CliRun run =
        cli({QStringLiteral("run"), QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"),
             demoDb(), QStringLiteral("--do"), QStringLiteral("row=2"), QStringLiteral("--do"),
             QStringLiteral("double-click=3")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Without --record the program writes the record to standard output, so it is parsed from
    // there.
    const QJsonObject record = QJsonDocument::fromJson(run.out.toUtf8()).object();

    QStringList fired;
    for (const QJsonObject &e : entries(record, QStringLiteral("event")))
        fired.append(e[QStringLiteral("object")].toString() + QLatin1Char('.') +
                     e[QStringLiteral("event")].toString());
    // Compared as a whole, so an extra, missing or reordered event fails the test. Both commands
    // move the current row, row=2 first and double-click=3 after it, in keeping with the two
    // rowfocuschanged entries before doubleclicked and with the currentRow of 3 below.
    EXPECT_EQ(fired, (QStringList{QStringLiteral("w_con_inativos.create"),
                                  QStringLiteral("w_con_inativos.ue_antes_abertura"),
                                  QStringLiteral("w_con_inativos.open"),
                                  QStringLiteral("w_con_inativos.ue_registra"),
                                  QStringLiteral("w_con_inativos.ue_janela_selecao"),
                                  QStringLiteral("w_con_inativos.ue_recupera_dados"),
                                  QStringLiteral("w_con_inativos.ue_ajusta_menu"),
                                  QStringLiteral("w_con_inativos.dw_1.rowfocuschanged"),
                                  QStringLiteral("w_con_inativos.dw_1.rowfocuschanged"),
                                  QStringLiteral("w_con_inativos.dw_1.doubleclicked"),
                                  QStringLiteral("w_con_inativos.destroy")}));
    EXPECT_TRUE(entries(record, QStringLiteral("messageBox")).isEmpty());

    const QJsonObject list = record[QStringLiteral("dw_1")].toObject();
    EXPECT_EQ(list[QStringLiteral("view")].toString(), QStringLiteral("d_con_inativos"));
    EXPECT_EQ(list[QStringLiteral("currentRow")].toInt(), 3);
    const QJsonArray rows = list[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), list[QStringLiteral("rowCount")].toInt());
    // Counting the rows of this one matrícula checks that it is listed twice, and also that the
    // date comparison in the loop has run at all.
    int twoInForce = 0;
    for (const QJsonValue &row : rows) {
        const QJsonObject stored = row[QStringLiteral("stored")].toObject();
        const QJsonObject display = row[QStringLiteral("display")].toObject();
        const QString matr =
            stored[QStringLiteral("responsabilidade_num_matr_servidor")].toString();
        EXPECT_NE(matr, QLatin1String(demo::kInactiveDischarged));
        if (matr != QLatin1String(demo::kInactiveTwoInForce))
            continue;
        ++twoInForce;
        // Stored as the database holds it, shown through the view's formats and lookups.
        const QString appointed = stored[QStringLiteral("responsabilidade_dat_nomea")].toString();
        // Only the first ten characters are the date: "2019-02-01 10:00:00" is cut to
        // "2019-02-01", and the list must then show 01/02/2019.
        const QDate date = QDate::fromString(appointed.left(10), Qt::ISODate);
        ASSERT_TRUE(date.isValid()) << appointed.toStdString();
        EXPECT_EQ(display[QStringLiteral("responsabilidade_dat_nomea")].toString(),
                  date.toString(QStringLiteral("dd/MM/yyyy")));
    }
    EXPECT_EQ(twoInForce, 2);
}

TEST_F(CliTest, ScriptFileAndTheSettingsConnection) {
    // No connection option: the desktop's settings name the database.
    const QString configHome = path(QStringLiteral("config"));
    {
        QDir().mkpath(configHome + QStringLiteral("/Ferrovane"));
        // The place below XDG_CONFIG_HOME where the program looks for its settings; cli() sets
        // that variable to configHome. The end of the block closes the file, which puts its text
        // on disk before the program starts.
        QFile conf(configHome + QStringLiteral("/Ferrovane/Ferrovane.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(
            QStringLiteral("[connection]\nbackend=sqlite\nfile=%1\n").arg(demoDb()).toUtf8());
    }
    QFile script(path(QStringLiteral("script.json")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(R"({"today": "2023-01-31", "commands": ["row=2"]})");
    // Closed before the run, or the text could still sit in this process's buffer when the program
    // opens the script.
    script.close();

    const CliRun run = cli({QStringLiteral("run"), QStringLiteral("w_con_inativos"),
                            QStringLiteral("--script"), script.fileName()},
                           configHome);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject record = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // The script's command is recorded as it was written, like one given with --do.
    EXPECT_EQ(record[QStringLiteral("commands")].toArray(), QJsonArray{QStringLiteral("row=2")});
    EXPECT_EQ(record[QStringLiteral("dw_1")][QStringLiteral("currentRow")].toInt(), 2);
    // No option names a database here, so rows in the list show that the one in the settings was
    // opened.
    EXPECT_GT(record[QStringLiteral("dw_1")][QStringLiteral("rowCount")].toInt(), 2);
}

TEST_F(CliTest, AStoredConnectionNotUnderstoodIsNamedAndLeftAsWritten) {
    const QString configHome = path(QStringLiteral("config"));
    QDir().mkpath(configHome + QStringLiteral("/Ferrovane"));
    QFile conf(configHome + QStringLiteral("/Ferrovane/Ferrovane.conf"));
    // "postgres" is not a backend the program knows. The message has to quote that value, its key
    // and the file, so that a user can find the line to correct.
    const QByteArray written = "[connection]\nbackend=postgres\nhost=db.example\nuser=leitor\n";
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(written);
    conf.close();

    const CliRun run = cli({QStringLiteral("run"), QStringLiteral("w_con_inativos")}, configHome);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("\"postgres\"")) &&
                run.err.contains(QStringLiteral("\"backend\"")) &&
                run.err.contains(conf.fileName()))
        << run.err.toStdString();
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    // Byte for byte: a program that saved its settings on the way out could drop or rewrite the
    // entry it did not understand.
    EXPECT_EQ(conf.readAll(), written);
}

// One row of the table below. In that table status 2 goes with something asked for that cannot be
// accepted, such as an option, a script or a row past the list, and status 1 with a connection, an
// export or an event that failed.
struct BadRun {
    const char *name;
    QStringList arguments;  // after "run"; DB stands for the demo database
    int status;
    const char *message;
    // Set for the cases that get as far as running the screen, whether they end with 1 or with 2.
    bool record = false;  // the record of the run so far is still written
};

// gtest finds this by argument-dependent lookup when it names a case; without it a failure would
// show the bytes of the struct.
void PrintTo(const BadRun &run, std::ostream *os) {
    *os << run.name;
}

// WithParamInterface adds only the parameter. CliTest is already a ::testing::Test, and deriving
// from TestWithParam as well would bring in a second one.
class CliFailureTest : public CliTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(CliFailureTest, ExitsNonZeroWithAMessage) {
    QStringList arguments{QStringLiteral("run")};
    // The table is built before SetUpTestSuite has made s_dir, so it cannot hold the database's
    // path. The word DB keeps its place until the test runs.
    for (const QString &a : GetParam().arguments)
        arguments.append(a == QLatin1String("DB") ? demoDb() : a);
    const CliRun run = cli(arguments);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().message))) << run.err.toStdString();
    const QJsonObject record = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // None of these cases gives --record, so any text on standard output is the record; a command
    // refused before the run leaves it empty.
    EXPECT_EQ(!run.out.isEmpty(), GetParam().record);
    if (GetParam().record) {
        EXPECT_FALSE(record[QStringLiteral("completed")].toBool());
    }
}

// The lambda turns name into the last part of the test's name, so names must be unique in the
// table and hold only letters, digits or underscores. BadTimeout takes 0 because it lies just
// below the accepted range of 1 to 3600 seconds.
INSTANTIATE_TEST_SUITE_P(
    BadOptions, CliFailureTest,
    ::testing::Values(
        BadRun{"NoScreen", {QStringLiteral("--sqlite"), QStringLiteral("DB")}, 2, "dê uma tela"},
        BadRun{"MissingScreen",
               {QStringLiteral("w_con_nenhuma"), QStringLiteral("--sqlite"), QStringLiteral("DB")},
               2,
               "não há tela chamada w_con_nenhuma"},
        BadRun{"NoConnection", {QStringLiteral("w_con_inativos")}, 2, "sem conexão"},
        BadRun{"TwoConnections",
               {QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"), QStringLiteral("DB"),
                QStringLiteral("--pg"), QStringLiteral("localhost/x")},
               2,
               "exatamente uma de"},
        BadRun{"BadTimeout",
               {QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"), QStringLiteral("DB"),
                QStringLiteral("--query-timeout"), QStringLiteral("0")},
               2,
               "--query-timeout: espera um número inteiro de segundos de 1 a 3600, não '0'"},
        BadRun{"FailedConnection",
               {QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"),
                QStringLiteral("/nonexistent/ferrovane.sqlite")},
               1,
               "/nonexistent/ferrovane.sqlite"},
        BadRun{"UnknownCommand",
               {QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"), QStringLiteral("DB"),
                QStringLiteral("--do"), QStringLiteral("sort")},
               2,
               "sort: comando desconhecido"},
        BadRun{"RowPastTheList",
               {QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"), QStringLiteral("DB"),
                QStringLiteral("--do"), QStringLiteral("row=100000")},
               2,
               "row=100000: dw_1 tem",
               true},
        BadRun{"BadAnswer",
               {QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"), QStringLiteral("DB"),
                QStringLiteral("--print-dialog"), QStringLiteral("maybe")},
               2,
               "printDialogs[1]"},
        BadRun{"MissingScript",
               {QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"), QStringLiteral("DB"),
                QStringLiteral("--script"), QStringLiteral("/nonexistent/script.json")},
               2,
               "não foi possível ler o roteiro"},
        BadRun{"ExportToAnotherFormat",
               {QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"), QStringLiteral("DB"),
                QStringLiteral("--do"), QStringLiteral("export=lista.pdf")},
               2,
               "export: dê o arquivo, como export=ARQUIVO terminado em .csv ou .xlsx"},
        BadRun{"ExportToAMissingFolder",
               {QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"), QStringLiteral("DB"),
                QStringLiteral("--do"), QStringLiteral("export=/nonexistent/lista.csv")},
               1,
               "Exportação: a pasta \"/nonexistent\" não existe",
               true},
        // A window that returns no record: the screen's reading of it ends the event.
        BadRun{"RuntimeErrorEndsAnEvent",
               {QStringLiteral("w_con_responsabilidades"), QStringLiteral("--sqlite"),
                QStringLiteral("DB"), QStringLiteral("--dialog"),
                QStringLiteral("w_sel_esp_con_responsab=none")},
               1,
               "run: erro de execução em w_con_responsabilidades.ue_janela_selecao: Referência a "
               "objeto nulo: Message.PowerObjectParm\n",
               true}),
    [](const ::testing::TestParamInfo<BadRun> &p) { return std::string(p.param.name); });

TEST_F(CliTest, TheProgramsHelpDocumentsEveryCommandsOptionsWithExamples) {
    const CliRun run = cli({QStringLiteral("--help")});
    EXPECT_EQ(run.status, 0);
    // Decoded as UTF-8 because "query visão" has a letter outside ASCII, which QLatin1String would
    // read as two wrong ones.
    for (const char *text :
         {"demo-db caminho", "--scale", "--force", "ferrovane-cli demo-db demo.sqlite",
          "query visão", "ferrovane-cli query --sqlite", "run tela", "--do", "--record",
          "ferrovane-cli run w_con_inativos"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(text))) << text;
}

// The words the option parser writes itself speak the commands' language.
TEST_F(CliTest, TheParsersOwnWordsArePortuguese) {
    const CliRun help = cli({QStringLiteral("query"), QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    for (const char *text : {"Uso: ", "[opções] query visão", "Opções:", "Argumentos:",
                             "Mostra a ajuda das opções da linha de comando."})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(text))) << text;

    // Three ways an option can be wrong: it is unknown, its value is missing, or it is given a
    // value it does not take. The parser quotes an unknown option without its dashes and the other
    // two with them.
    const struct {
        QStringList arguments;
        const char *message;
    } refused[] = {
        {{QStringLiteral("query"), QStringLiteral("--nada")}, "Opção desconhecida 'nada'."},
        {{QStringLiteral("run"), QStringLiteral("--sqlite")},
         "Falta o valor depois de '--sqlite'."},
        {{QStringLiteral("demo-db"), QStringLiteral("--force=sim")},
         "Valor inesperado depois de '--force'."},
    };
    for (const auto &c : refused) {
        const CliRun run = cli(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
}

TEST_F(CliTest, HelpDocumentsEveryOption) {
    const CliRun run = cli({QStringLiteral("run"), QStringLiteral("--help")});
    EXPECT_EQ(run.status, 0);
    // The list is kept by hand: an option added to run is checked only once it is added here too.
    // All of it is ASCII, so QLatin1String is enough.
    for (const char *option : {"--sqlite",
                               "--pg",
                               "--odbc",
                               "--user",
                               "--password-env",
                               "--script",
                               "--today",
                               "--message-box",
                               "--dialog",
                               "--prompt",
                               "--print-dialog",
                               "--cancel-progress",
                               "--do",
                               "--pdf-dir",
                               "--bitmaps",
                               "--record",
                               "--connect-timeout",
                               "--query-timeout",
                               "Exemplos:",
                               "ferrovane-cli run w_con_inativos",
                               "export=ARQUIVO"})
        EXPECT_TRUE(run.out.contains(QLatin1String(option))) << option;
}

// d_con_inativos: the headings of its export, and the objects of its columns as the run record
// names them, left to right.
const QStringList kInactiveHeadings{
    QStringLiteral("Matrícula"),         QStringLiteral("Responsável"),  QStringLiteral("Unidade"),
    QStringLiteral("Responsabilidade"),  QStringLiteral("Dat.Nomeação"), QStringLiteral("Perfil"),
    QStringLiteral("Inicio Inatividade")};
// Goes with kInactiveHeadings by position: object 0 fills the column under heading 0, and so on
// for the seven of each. A column added to or moved in one list needs the same change in the
// other, or the expected table puts values under the wrong headings.
const QStringList kInactiveObjects{QStringLiteral("responsabilidade_num_matr_servidor"),
                                   QStringLiteral("vw_servd_nom_resum_servidor"),
                                   QStringLiteral("responsabilidade_cod_org"),
                                   QStringLiteral("responsabilidade_cod_respons"),
                                   QStringLiteral("responsabilidade_dat_nomea"),
                                   QStringLiteral("responsabilidade_tipo_perfil"),
                                   QStringLiteral("vw_servd_dat_inicio_inativ_servidor")};

// Rows of the demo database as a CSV writes them: the demo mark is their last column.
QList<QStringList> withDemoMark(QList<QStringList> rows) {
    // rows is a copy, so the caller's table stays unmarked and can still be compared with the
    // sheet. The heading row is marked like the others: its 7 cells become 8.
    for (QStringList &row : rows)
        row.append(QStringLiteral("DEMONSTRAÇÃO"));
    return rows;
}
// A sheet carries the mark as this line above the table, where a CSV has a column for it.
const QString kDemoLine = QStringLiteral("DEMONSTRAÇÃO: dados fictícios do banco de demonstração");

// The heading row of an exported sheet and every row below it.
QList<QStringList> tableOf(const test::XlsxSheet &sheet, const QStringList &headings) {
    // The headings are searched for because other lines stand above them, and how many there are
    // depends on the database and the view. Rows are read as wide as the headings. When no row
    // matches, the result is empty, which equals no expected table, since those begin with the
    // headings.
    for (int r = 0; r < sheet.rows.size(); ++r) {
        if (sheet.shownRow(r, static_cast<int>(headings.size())) == headings)
            return sheet.shownRows(r, static_cast<int>(headings.size()));
    }
    return {};
}

TEST_F(CliTest, RunExportsTheListAsItShowsAndRecordsEachExport) {
    const QString csv = path(QStringLiteral("inativos.csv"));
    const QString xlsx = path(QStringLiteral("inativos.xlsx"));
    const QString recordFile = path(QStringLiteral("run.json"));
    const CliRun run =
        cli({QStringLiteral("run"), QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"),
             demoDb(), QStringLiteral("--today"), QStringLiteral("2024-06-14"),
             QStringLiteral("--do"), QStringLiteral("export=") + csv, QStringLiteral("--do"),
             QStringLiteral("export=") + xlsx, QStringLiteral("--record"), recordFile});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    const QJsonObject record = readJson(recordFile);
    const QJsonArray rows = record[QStringLiteral("dw_1")][QStringLiteral("rows")].toArray();
    ASSERT_GT(rows.size(), 1);
    // The expected table is built from the display texts of the record, not from the stored
    // values, because an export must write what the list shows.
    QList<QStringList> shown{kInactiveHeadings};
    for (const QJsonValue &row : rows) {
        QStringList cells;
        for (const QString &object : kInactiveObjects)
            cells.append(row[QStringLiteral("display")][object].toString());
        shown.append(cells);
    }
    EXPECT_EQ(test::readCsv(csv).records, withDemoMark(shown));
    // Reading a sheet needs unzip. Without it this part is left out, and the checks of the CSV and
    // of the record still run.
    if (test::haveUnzip()) {
        const QList<test::XlsxSheet> sheets = test::readXlsx(xlsx);
        ASSERT_EQ(sheets.size(), 1);
        // Row 0 is the demo line and row 1 the first line of the report's own heading. The table
        // starts further down, where tableOf finds it.
        EXPECT_EQ(sheets[0].shownRow(0, 1), QStringList{kDemoLine});
        EXPECT_EQ(sheets[0].shownRow(1, 1),
                  QStringList{QStringLiteral("Universidade do Estado do Corvessa")});
        EXPECT_EQ(tableOf(sheets[0], kInactiveHeadings), shown);
    }

    // Each export is an entry of the record, in order, after the list was retrieved and before
    // the sheet closed.
    QStringList order;
    // Two events serve as landmarks and the rest are passed over, which keeps this test apart from
    // the exact list of events checked elsewhere. The order must come out as ue_recupera_dados,
    // the CSV, the sheet, destroy.
    for (const QJsonValue &e : record[QStringLiteral("entries")].toArray()) {
        const QString type = e[QStringLiteral("type")].toString();
        if (type == QLatin1String("export")) {
            EXPECT_EQ(e[QStringLiteral("outcome")].toString(), QStringLiteral("written"));
            EXPECT_EQ(e[QStringLiteral("view")].toString(), QStringLiteral("d_con_inativos"));
            // The count is of data rows and leaves the heading row out.
            EXPECT_EQ(e[QStringLiteral("rows")].toInt(), rows.size());
            order.append(e[QStringLiteral("format")].toString() + QLatin1Char(' ') +
                         e[QStringLiteral("file")].toString());
        } else if (type == QLatin1String("event")) {
            const QString event = e[QStringLiteral("event")].toString();
            if (event == QLatin1String("ue_recupera_dados") || event == QLatin1String("destroy"))
                order.append(event);
        }
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("ue_recupera_dados"), QStringLiteral("csv ") + csv,
                                  QStringLiteral("xlsx ") + xlsx, QStringLiteral("destroy")}));
}

TEST_F(CliTest, QueryWritesTheListInTheFormatAskedOrOfTheFilesExtension) {
    // The ending .txt stands for no format, and the UnknownExtension case below has it refused
    // when given alone. The file can only be a CSV here because --format says so.
    const QString csv = path(QStringLiteral("inativos.txt"));
    const CliRun asCsv = cli({QStringLiteral("query"), QStringLiteral("--sqlite"), demoDb(),
                              QStringLiteral("--format"), QStringLiteral("csv"),
                              QStringLiteral("--output"), csv, QStringLiteral("d_con_inativos")});
    ASSERT_EQ(asCsv.status, 0) << asCsv.err.toStdString();
    // With --output the rows go to the file alone, and the line that counts them goes to stderr.
    EXPECT_TRUE(asCsv.out.isEmpty());
    const QList<QStringList> records = test::readCsv(csv).records;
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records.first(), kInactiveHeadings + QStringList{QStringLiteral("DEMONSTRAÇÃO")});
    // records holds the heading row too, hence the 1 taken off: 41 records are announced as "40
    // linhas gravadas".
    EXPECT_TRUE(asCsv.err.contains(
        QStringLiteral("%1 linhas gravadas em %2").arg(records.size() - 1).arg(csv)))
        << asCsv.err.toStdString();

    // Without --output the rows stay tab-separated on the standard output, stored values
    // under column names.
    const CliRun tabs = cli({QStringLiteral("query"), QStringLiteral("--sqlite"), demoDb(),
                             QStringLiteral("d_con_inativos")});
    ASSERT_EQ(tabs.status, 0) << tabs.err.toStdString();
    const QStringList lines = tabs.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Both outputs have one heading line and a line for each row, so they are equally long.
    // SkipEmptyParts drops the empty piece after the last newline, which would count as one line
    // more.
    EXPECT_EQ(lines.size(), records.size());
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("responsabilidade_num_matr_servidor\t")));

    // The rest needs unzip. It stands last so that returning here skips no other check.
    if (!test::haveUnzip())
        return;
    const QString xlsx = path(QStringLiteral("inativos.xlsx"));
    // No --format this time: the extension .xlsx chooses it.
    const CliRun asXlsx = cli({QStringLiteral("query"), QStringLiteral("--sqlite"), demoDb(),
                               QStringLiteral("--output"), xlsx, QStringLiteral("d_con_inativos")});
    ASSERT_EQ(asXlsx.status, 0) << asXlsx.err.toStdString();
    const QList<test::XlsxSheet> sheets = test::readXlsx(xlsx);
    ASSERT_EQ(sheets.size(), 1);
    // The last cell of each CSV record is the demo mark, which the table of a sheet does not have.
    // Without it both files must hold the same cells.
    QList<QStringList> unmarked = records;
    for (QStringList &record : unmarked)
        record.removeLast();
    EXPECT_EQ(tableOf(sheets[0], kInactiveHeadings), unmarked);
}

// The demo database says so on every page printed and in every list exported; the same rows
// from a database without its mark print and export without it.
TEST_F(CliTest, TheDemoDatabaseMarksItsPagesAndExportsAndNoOtherDoes) {
    if (!test::havePdfToPpm())
        GTEST_SKIP() << "pdftoppm is not installed";
    // Both databases hold the same rows, so each check is made twice with opposite results and the
    // mark is the only thing that can account for the difference.
    for (const bool demo : {true, false}) {
        SCOPED_TRACE(demo ? "demo" : "real");
        const QString name = demo ? QStringLiteral("demo") : QStringLiteral("real");
        const QString csv = path(name + QStringLiteral(".csv"));
        const QString xlsx = path(name + QStringLiteral(".xlsx"));
        const QString pdfDir = path(name);
        const QString recordFile = path(name + QStringLiteral(".json"));
        const CliRun run =
            cli({QStringLiteral("run"), QStringLiteral("w_con_inativos"),
                 QStringLiteral("--sqlite"), demo ? demoDb() : realDb(), QStringLiteral("--do"),
                 QStringLiteral("print-record"), QStringLiteral("--pdf-dir"), pdfDir,
                 QStringLiteral("--do"), QStringLiteral("export=") + csv, QStringLiteral("--do"),
                 QStringLiteral("export=") + xlsx, QStringLiteral("--record"), recordFile});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();

        const QList<QJsonObject> prints = entries(readJson(recordFile), QStringLiteral("print"));
        ASSERT_EQ(prints.size(), 1);
        const QString pdf = prints[0][QStringLiteral("file")].toString();
        const int pages = prints[0][QStringLiteral("pages")].toInt();
        // At least two, so that the loop below looks at two different pages, the first and the
        // last.
        ASSERT_GE(pages, 2);
        for (const int page : {1, pages}) {
            // The middle third of the page holds rows and the mark, no logo.
            const QImage image = test::pdfPageImage(pdf, page, 40);
            // Cut by height only: of an image 300 pixels high, this takes the 100 rows from 100 to
            // 199 at full width.
            const QImage middle =
                image.copy(0, image.height() / 3, image.width(), image.height() / 3);
            // On a demo page the grey must cover more than a fiftieth of the cut: of 400 by 100
            // pixels, more than 800. On the other database it must be absent altogether, so
            // nothing else in this part of the page may be drawn in exactly that colour.
            const int grey = test::pixelsOf(middle, kWatermarkGrey);
            if (demo)
                EXPECT_GT(grey, middle.width() * middle.height() / 50) << "page " << page;
            else
                EXPECT_EQ(grey, 0) << "page " << page;
        }

        const QList<QStringList> records = test::readCsv(csv).records;
        ASSERT_GT(records.size(), 1);
        // A record counts as marked when it has one cell more than the headings, 8 instead of 7,
        // and that cell holds the mark. Comparing the answer with demo covers both passes, and the
        // heading row is checked like the others.
        for (const QStringList &record : records)
            EXPECT_EQ(record.size() == kInactiveHeadings.size() + 1 &&
                          record.last() == QStringLiteral("DEMONSTRAÇÃO"),
                      demo)
                << record.join(u',').toStdString();
        EXPECT_EQ(records.first().mid(0, kInactiveHeadings.size()), kInactiveHeadings);
        if (test::haveUnzip()) {
            const QList<test::XlsxSheet> sheets = test::readXlsx(xlsx);
            ASSERT_EQ(sheets.size(), 1);
            EXPECT_EQ(sheets[0].shownRow(0, 1) == QStringList{kDemoLine}, demo);
            // The marks in the page header and footer are not cells of the sheet, so they are
            // looked for in its raw XML.
            const QByteArray sheetXml =
                test::unzipMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
            ASSERT_FALSE(sheetXml.isEmpty());
            // With the XML escapes undone this reads &C&"-,Bold"DEMONSTRAÇÃO: the centre section,
            // in the bold face of the default font.
            EXPECT_EQ(sheetXml.contains("<oddHeader>&amp;C&amp;\"-,Bold\"DEMONSTRAÇÃO</oddHeader>"),
                      demo);
            EXPECT_EQ(sheetXml.contains("<oddFooter>&amp;C&amp;\"-,Bold\"DEMONSTRAÇÃO</oddFooter>"),
                      demo);
        }
    }
}

// A value the database holds that its column's type cannot hold fails the query: it says the
// row read, the view's column and the value, and prints no row.
TEST_F(CliTest, QuerySaysWhereAnUnreadableValueIs) {
    const QString file = path(QStringLiteral("movimentos.sqlite"));
    const QString connection = QStringLiteral("movimentos");
    {
        // As in SetUpTestSuite, the block ends db and q before the connection is removed below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        // The first row is sound, while the date of the second, 30 February, does not exist.
        // SQLite stores it all the same, as a column declared datetime does not make it check the
        // text. Both rows have the key PROT, 2020, 7 that the query is given.
        for (const char *sql :
             {"CREATE TABLE MOVIMENTACAO_PROCESSO (COD_ORG_PROC char(4), ANO_PROC integer, "
              "NUM_PROC integer, SEQ_MOVIMENTACAO integer, DAT_MOVIMENTACAO datetime, COD_ORG "
              "char(12), DSC_DESPACHO char(80))",
              "INSERT INTO MOVIMENTACAO_PROCESSO VALUES ('PROT', 2020, 7, 1, '2019-02-01 "
              "10:00:00', '010000000000', 'Autuação'), ('PROT', 2020, 7, 2, '2019-02-30', "
              "'020000000000', 'Remessa')"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(connection);

    const CliRun run = cli({QStringLiteral("query"), QStringLiteral("--sqlite"), file,
                            QStringLiteral("d_carga_atual_proc"), QStringLiteral("PROT"),
                            QStringLiteral("2020"), QStringLiteral("7")});
    EXPECT_EQ(run.status, 1);
    // The whole text is compared, so nothing else may be told to the user. The log lines are not
    // in the way because withStandardError has moved them to log.
    EXPECT_EQ(run.err, QStringLiteral("query: d_carga_atual_proc: linha 2, coluna "
                                      "\"dat_movimentacao\": \"2019-02-30\" não é uma data e "
                                      "hora válida\n"));
    // Row 1 could be read, but it must not be printed either: a list that stops halfway might be
    // taken for a whole one.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    // The log names where the value is, never the value.
    EXPECT_TRUE(run.log.contains(QStringLiteral(
        "ferrovane.db: d_carga_atual_proc: linha 2, coluna \"dat_movimentacao\": valor "
        "ilegível")))
        << run.log.toStdString();
    EXPECT_FALSE(run.log.contains(QStringLiteral("2019-02-30"))) << run.log.toStdString();
}

// One row of the table below, run against the demo database. Status 2 there goes with options or
// values that are refused and status 1 with the file that could not be written.
struct BadQuery {
    const char *name;
    QStringList arguments;  // before the view's name
    int status;
    const char *message;
    // The defaults of view and values let the cases about output options leave both out; those
    // about the number of values name a view and what to give it.
    const char *view = "d_con_inativos";
    QStringList values = {};  // after the view's name
};

void PrintTo(const BadQuery &query, std::ostream *os) {
    *os << query.name;
}

class CliQueryFailureTest : public CliTest, public ::testing::WithParamInterface<BadQuery> {};

TEST_P(CliQueryFailureTest, ExitsNonZeroWithAMessageAndNoFile) {
    QStringList arguments{QStringLiteral("query"), QStringLiteral("--sqlite"), demoDb()};
    // OUT/ stands for the test's own folder, which does not exist yet when the table is built.
    // mid(4) takes off those four characters, so OUT/lista.csv becomes lista.csv in that folder.
    for (const QString &a : GetParam().arguments)
        arguments.append(a.startsWith(QLatin1String("OUT/")) ? path(a.mid(4)) : a);
    arguments.append(QString::fromUtf8(GetParam().view));
    arguments.append(GetParam().values);
    const CliRun run = cli(arguments);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().message))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    // The folder starts empty, so whatever is found here was made by the run. For MissingFolder
    // this also means that the program must not create the folder falta on its own.
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

// The messages about values name each argument with its type, in the order to give them. Their
// endings cover both numbers of the Portuguese wording: "1 valor" against "4 valores", and "foi
// dado 1" against "foram dados 2". TooManyValuesToAFile also names an output, which must not be
// created when the values are refused.
INSTANTIATE_TEST_SUITE_P(
    BadOptions, CliQueryFailureTest,
    ::testing::Values(BadQuery{"FormatWithoutOutput",
                               {QStringLiteral("--format"), QStringLiteral("xlsx")},
                               2,
                               "--format: precisa de --output ARQUIVO"},
                      BadQuery{"UnknownExtension",
                               {QStringLiteral("--output"), QStringLiteral("OUT/lista.txt")},
                               2,
                               "dê --format csv ou xlsx"},
                      BadQuery{"UnknownFormat",
                               {QStringLiteral("--format"), QStringLiteral("pdf"),
                                QStringLiteral("--output"), QStringLiteral("OUT/lista.pdf")},
                               2,
                               "--format pdf: dê csv ou xlsx"},
                      BadQuery{"MissingFolder",
                               {QStringLiteral("--output"), QStringLiteral("OUT/falta/lista.csv")},
                               1,
                               "falta\" não existe"},
                      BadQuery{
                          "TooFewValues",
                          {},
                          2,
                          "query: a visão d_con_responsabilidades recebe 4 valores, nesta "
                          "ordem: an_cod_responsabilidade (número), as_cod_org (texto), "
                          "ad_dat_param (data e hora), as_tipo_perfil (texto); foram dados 2.\n",
                          "d_con_responsabilidades",
                          {QStringLiteral("1"), QStringLiteral("030100000000")}},
                      BadQuery{"TooManyValuesToAFile",
                               {QStringLiteral("--output"), QStringLiteral("OUT/lista.csv")},
                               2,
                               "query: a visão d_con_individual recebe 1 valor, nesta ordem: "
                               "as_num_matr_servidor (texto); foram dados 2.\n",
                               "d_con_individual",
                               {QStringLiteral("00003001"), QStringLiteral("00003002")}},
                      BadQuery{"ValuesToAViewWithoutArguments",
                               {},
                               2,
                               "query: a visão d_con_inativos não recebe valores; foi dado 1.\n",
                               "d_con_inativos",
                               {QStringLiteral("T")}}),
    [](const ::testing::TestParamInfo<BadQuery> &p) { return std::string(p.param.name); });

// The record or the rows sent to a standard output that takes nothing: the command fails and
// says so, though it printed nothing else.
struct FullStandardOutput {
    const char *name;
    QStringList arguments;  // DB stands for the demo database
    const char *message;
};

void PrintTo(const FullStandardOutput &output, std::ostream *os) {
    *os << output.name;
}

class CliFullStandardOutputTest : public CliTest,
                                  public ::testing::WithParamInterface<FullStandardOutput> {};

TEST_P(CliFullStandardOutputTest, ExitsWithStatus1AndSaysWhatFailed) {
    QStringList arguments;
    for (const QString &a : GetParam().arguments)
        arguments.append(a == QLatin1String("DB") ? demoDb() : a);
    // /dev/full can be opened like any file and then refuses each write with ENOSPC, the error of
    // a full disk. Standard output is not piped here, so run.out stays empty and only the status
    // and stderr can be checked.
    const CliRun run = cli(arguments, {}, {QStringLiteral("/dev/full")});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().message))) << run.err.toStdString();
}

// The short record is the harder case: it fits in the buffer, so the error appears only when the
// buffer is flushed at the end. A program that looked at nothing but its earlier writes would exit
// with 0.
INSTANTIATE_TEST_SUITE_P(
    DevFull, CliFullStandardOutputTest,
    ::testing::Values(
        FullStandardOutput{"QueryRows",
                           {QStringLiteral("query"), QStringLiteral("--sqlite"),
                            QStringLiteral("DB"), QStringLiteral("d_con_inativos")},
                           "query: não foi possível gravar as linhas na saída padrão: disco cheio"},
        // A servant not on file: a record of a few lines, short of any buffer.
        FullStandardOutput{
            "RunRecord",
            {QStringLiteral("run"), QStringLiteral("w_con_individual"), QStringLiteral("--sqlite"),
             QStringLiteral("DB"), QStringLiteral("--prompt"), QStringLiteral("99999999")},
            "run: não foi possível gravar o registro na saída padrão: disco cheio"}),
    [](const ::testing::TestParamInfo<FullStandardOutput> &p) {
        return std::string(p.param.name);
    });

// An output on a disk that cannot take it: a tmpfs of 64 KiB mounted on a folder of the test's,
// filled up, or mounted read-only.
struct DiskOutput {
    const char *name;
    // The tests run as root, whom permission bits do not stop, so it takes a read-only mount to
    // have the writing refused. Such a disk gets no filler file, and room is not used.
    bool readOnly;
    QStringList arguments;              // DB stands for the demo database, DISK/ for the tmpfs
    QStringList messages;               // on stderr, each; DISK/ stands for the tmpfs
    // Null where standard output holds no run record to look into: for the queries, and for the
    // run that sends its record to the disk.
    const char *failedEntry = nullptr;  // the type of the record's entry of the failed output
    // A tmpfs hands out whole pages, so this should be a multiple of the page size and less than
    // 64 KiB: 16 * 1024 is four pages of 4096 bytes.
    qint64 room = 0;                    // bytes left free on the filled disk
};

void PrintTo(const DiskOutput &output, std::ostream *os) {
    *os << output.name;
}

// SetUp mounts and fills the disk, the test runs the program against it, and TearDown takes it off
// again. Without root the cases are skipped, as only root may mount here.
class CliDiskTest : public CliTest, public ::testing::WithParamInterface<DiskOutput> {
  protected:
    // Also what the test expects to find on a filled disk after the run: this file and no other.
    static constexpr const char *kFiller = "enchimento";

    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a tmpfs needs root";
        ASSERT_TRUE(QDir().mkpath(disk()));
        const QByteArray target = QFile::encodeName(disk());
        ASSERT_EQ(::mount("tmpfs", target.constData(), "tmpfs", GetParam().readOnly ? MS_RDONLY : 0,
                          "size=64k"),
                  0)
            << "mount: " << std::strerror(errno);
        // Set right after the mount, because gtest calls TearDown even when SetUp was skipped or
        // failed. An assertion failing further down must still lead to the unmount, and a skipped
        // case must not try one.
        m_mounted = true;
        if (GetParam().readOnly)
            return;
        QFile filler(disk(kFiller));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        // The bytes are really written, zeros though they are. A file merely resized to this
        // length would be sparse and take no room on the disk.
        const QByteArray block(4096, '\0');
        // Adds blocks until one is refused; 64 KiB hold at most 16 of them. The flush belongs in
        // the condition because QFile buffers: write() alone may report success for bytes that the
        // disk then does not take.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        if (GetParam().room > 0) {
            // Shortening the filler gives its last pages back: from 65536 bytes with a room of
            // 16384 it goes to 49152, which leaves four pages of 4096 bytes free.
            const qint64 filled = QFileInfo(disk(kFiller)).size();
            ASSERT_TRUE(QFile::resize(disk(kFiller), filled - GetParam().room));
        }
        // Checks the ground the case stands on: with more or less room than asked for, the program
        // would meet another situation than the one in the table.
        ASSERT_EQ(QStorageInfo(disk()).bytesAvailable(), GetParam().room);
    }

    void TearDown() override {
        if (m_mounted) {
            // This has to happen before the fixture is destroyed, since m_dir cannot remove a
            // folder that is still a mount point. MNT_DETACH takes the mount out of the tree at
            // once, even if something still has a file open on it.
            EXPECT_EQ(::umount2(QFile::encodeName(disk()).constData(), MNT_DETACH), 0)
                << "umount: " << std::strerror(errno);
        }
    }

    QString disk(const QString &name = {}) const {
        // Without a name this is the mount point itself: disk() ends in /disco and disk("x") in
        // /disco/x.
        return path(QStringLiteral("disco")) + (name.isEmpty() ? QString() : u'/' + name);
    }
    QString resolved(const QString &text) const {
        // DB is replaced only as a whole argument, DISK/ wherever it stands, since the expected
        // messages have it in the middle of a sentence.
        return text == QLatin1String("DB")
                   ? demoDb()
                   : QString(text).replace(QStringLiteral("DISK/"), disk() + u'/');
    }

    bool m_mounted = false;
};

TEST_P(CliDiskTest, ExitsWithStatus1SaysWhatFailedAndLeavesNoFile) {
    QStringList arguments;
    for (const QString &a : GetParam().arguments)
        arguments.append(resolved(a));
    const CliRun run = cli(arguments);
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    // The messages go through resolved() as well, because the program names the real path of the
    // file and the table cannot know it.
    for (const QString &message : GetParam().messages)
        EXPECT_TRUE(run.err.contains(resolved(message))) << run.err.toStdString();
    if (GetParam().failedEntry) {
        // The failure is also part of the record: the run still writes it to standard output, with
        // a single entry of that type whose outcome is "failed".
        const QList<QJsonObject> failed =
            entries(QJsonDocument::fromJson(run.out.toUtf8()).object(),
                    QString::fromUtf8(GetParam().failedEntry));
        ASSERT_EQ(failed.size(), 1) << run.out.toStdString();
        EXPECT_EQ(failed[0][QStringLiteral("outcome")].toString(), QStringLiteral("failed"));
    }
    // Nothing cut short is left, under its own name or a temporary one.
    const QStringList left =
        QDir(disk()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // The listing includes hidden files, as the name of a temporary may begin with a dot. A
    // read-only disk was not given the filler, so there the list must be empty.
    EXPECT_EQ(left.join(u' ').toStdString(), GetParam().readOnly ? "" : kFiller);
}

// The run record reports a full disk in the program's own words, "disco cheio", while exports and
// prints pass on the system's text. QueryFileOnANearlyFullDisk needs the CSV of d_con_inativos to
// be longer than the 16384 bytes left free; should the demo data shrink below that, the export
// would succeed and the case fail.
INSTANTIATE_TEST_SUITE_P(
    Tmpfs, CliDiskTest,
    ::testing::Values(
        DiskOutput{
            "RecordOnAFullDisk",
            false,
            {QStringLiteral("run"), QStringLiteral("w_con_individual"), QStringLiteral("--sqlite"),
             QStringLiteral("DB"), QStringLiteral("--prompt"), QStringLiteral("99999999"),
             QStringLiteral("--record"), QStringLiteral("DISK/run.json")},
            {QStringLiteral(
                "run: não foi possível gravar o registro em DISK/run.json: disco cheio")}},
        DiskOutput{"QueryFileOnAFullDisk",
                   false,
                   {QStringLiteral("query"), QStringLiteral("--sqlite"), QStringLiteral("DB"),
                    QStringLiteral("--output"), QStringLiteral("DISK/lista.csv"),
                    QStringLiteral("d_con_inativos")},
                   {QStringLiteral("query: Exportação: falha ao gravar \"DISK/lista.csv\": No "
                                   "space left on device")}},
        // Room for part of the file: the write that fails after others took their bytes says
        // the system's reason too.
        DiskOutput{"QueryFileOnANearlyFullDisk",
                   false,
                   {QStringLiteral("query"), QStringLiteral("--sqlite"), QStringLiteral("DB"),
                    QStringLiteral("--output"), QStringLiteral("DISK/lista.csv"),
                    QStringLiteral("d_con_inativos")},
                   {QStringLiteral("query: Exportação: falha ao gravar \"DISK/lista.csv\": No "
                                   "space left on device")},
                   nullptr,
                   16 * 1024},
        DiskOutput{
            "PrintOnAFullDisk",
            false,
            {QStringLiteral("run"), QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"),
             QStringLiteral("DB"), QStringLiteral("--do"), QStringLiteral("print-record"),
             QStringLiteral("--pdf-dir"), QStringLiteral("DISK/")},
            {QStringLiteral("run: falha na impressão de d_con_inativos: Impressão em PDF: falha "
                            "ao gravar o PDF de \"d_con_inativos\" na pasta \"DISK/"),
             QStringLiteral("No space left on device")},
            "print"},
        DiskOutput{
            "PrintToAFolderNotWritable",
            true,
            {QStringLiteral("run"), QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"),
             QStringLiteral("DB"), QStringLiteral("--do"), QStringLiteral("print-record"),
             QStringLiteral("--pdf-dir"), QStringLiteral("DISK/")},
            {QStringLiteral("run: falha na impressão de d_con_inativos: Impressão em PDF: não foi "
                            "possível gravar na pasta \"DISK/"),
             QStringLiteral("Read-only file system")},
            "print"}),
    [](const ::testing::TestParamInfo<DiskOutput> &p) { return std::string(p.param.name); });

// A print whose PDF the system refuses at its very last byte, as a disk filling up right then:
// the run fails and says why, and the PDF is not left without its end under its name.
TEST_F(CliTest, APdfRefusedAtItsLastByteIsNotLeftBehind) {
    // Ends with --pdf-dir so that each run below adds its own folder. The date is fixed for both
    // runs, which helps their PDFs come out equally long.
    const QStringList print{QStringLiteral("run"),      QStringLiteral("w_con_inativos"),
                            QStringLiteral("--sqlite"), demoDb(),
                            QStringLiteral("--today"),  QStringLiteral("2024-06-14"),
                            QStringLiteral("--do"),     QStringLiteral("print-record"),
                            QStringLiteral("--pdf-dir")};
    // The first run has no limit and serves to learn the size of the complete PDF.
    const CliRun whole = cli(print + QStringList{path(QStringLiteral("inteiro"))});
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    const QList<QJsonObject> printed =
        entries(QJsonDocument::fromJson(whole.out.toUtf8()).object(), QStringLiteral("print"));
    ASSERT_EQ(printed.size(), 1);
    const qint64 size = QFileInfo(printed[0][QStringLiteral("file")].toString()).size();
    ASSERT_GT(size, 0);

    const QString folder = path(QStringLiteral("cortado"));
    // The limit is one byte short: if the whole PDF has 50000 bytes, byte 50000 is the one
    // refused. The test rests on both runs producing the same length and on the program writing no
    // larger file on the way. The empty braces leave standard output piped.
    const CliRun cut = cli(print + QStringList{folder}, {}, {{}, size - 1});
    EXPECT_EQ(cut.status, 1) << cut.err.toStdString();
    EXPECT_TRUE(cut.err.contains(QStringLiteral("falha na impressão de d_con_inativos")))
        << cut.err.toStdString();
    // The system's text for EFBIG, the error of a write past the size limit once SIGXFSZ is
    // ignored.
    EXPECT_TRUE(cut.err.contains(QStringLiteral("File too large"))) << cut.err.toStdString();
    EXPECT_FALSE(cut.err.contains(QStringLiteral(".part"))) << "names a temporary file";
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
}

// The record of a run whose writing is cut short, as by a signal or a full disk: the earlier
// record stays whole under its name, and no temporary is left.
TEST_F(CliTest, ARecordCutShortLeavesTheEarlierOneWhole) {
    const QString recordFile = path(QStringLiteral("run.json"));
    {
        // A short record with a key of its own, easily told from anything the run would write. The
        // block closes the file before the program starts.
        QFile old(recordFile);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("{\"anterior\": true}");
    }
    // The 16 KiB limit has to fall inside the new record. This screen's record carries the rows of
    // the list, both stored and displayed, which makes it long enough.
    const CliRun run =
        cli({QStringLiteral("run"), QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"),
             demoDb(), QStringLiteral("--record"), recordFile},
            {}, {{}, 16 * 1024});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("não foi possível gravar o registro em %1: File too large").arg(recordFile)))
        << run.err.toStdString();
    // Comparing the whole object rules out an emptied file as well as a half-written one, since
    // either would read as an empty object.
    EXPECT_EQ(readJson(recordFile), (QJsonObject{{QStringLiteral("anterior"), true}}));
    // These filters list hidden and system entries too, so a temporary would show up whatever its
    // name.
    EXPECT_EQ(QDir(m_dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("run.json")});
}

// --record follows the rule of every output: a link to a file replaces that file and stays a
// link, a link to nothing is refused, a FIFO is written in place.
TEST_F(CliTest, TheRecordFollowsALinkRefusesALinkToNothingAndWritesIntoAFifo) {
    // Ends with --record, so that each of the three parts below adds the path it is about.
    const QStringList run{QStringLiteral("run"),      QStringLiteral("w_con_individual"),
                          QStringLiteral("--sqlite"), demoDb(),
                          QStringLiteral("--prompt"), QStringLiteral("99999999"),
                          QStringLiteral("--record")};
    const auto type = [](const QString &file) {
        struct stat status {};
        // lstat looks at the link itself where stat would follow it to the target. The mask keeps
        // only the bits of the file type, and 0 stands for a name that does not exist.
        return ::lstat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_mode & S_IFMT
                                                                          : 0;
    };

    const QString target = path(QStringLiteral("alvo.json"));
    // Opens and at once closes a new, empty file, so that the link has something to point to.
    QFile(target).open(QIODevice::WriteOnly);
    const QString link = path(QStringLiteral("link.json"));
    ASSERT_TRUE(QFile::link(target, link));
    const CliRun followed = cli(run + QStringList{link});
    EXPECT_EQ(followed.status, 0) << followed.err.toStdString();
    // Moving a finished temporary onto the link's own name would put a regular file in its place.
    // The link must remain and the record must be in the file it points to.
    EXPECT_EQ(type(link), S_IFLNK);
    EXPECT_EQ(readJson(target)[QStringLiteral("screen")].toString(),
              QStringLiteral("w_con_individual"));

    const QString dangling = path(QStringLiteral("nada.json"));
    // criado.json is never made, so this link leads nowhere.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("criado.json")), dangling));
    const CliRun refused = cli(run + QStringList{dangling});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(
        QStringLiteral("não foi possível gravar o registro em %1: No such file or directory")
            .arg(dangling)))
        << refused.err.toStdString();
    // Simply opening the link for writing would have created its target.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("criado.json"))));

    const QString fifo = path(QStringLiteral("fila"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    // Opening a FIFO for writing waits until someone opens it for reading. Without cat running
    // beforehand, the program would hang until cli() gives up.
    reader.start(QStringLiteral("cat"), {fifo});
    ASSERT_TRUE(reader.waitForStarted());
    const CliRun inPlace = cli(run + QStringList{fifo});
    // cat ends when the writer closes the FIFO. If the program replaced the FIFO instead of
    // writing into it, cat would still be waiting and this would time out.
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(inPlace.status, 0) << inPlace.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(reader.readAllStandardOutput())
                  .object()[QStringLiteral("screen")]
                  .toString(),
              QStringLiteral("w_con_individual"));
    EXPECT_EQ(type(fifo), S_IFIFO);
}

// demo-db removes a stale temporary of its file left by a killed run, and its own on SIGTERM.
TEST_F(CliTest, DemoDbLeavesNoTemporaryWhenStoppedAndRemovesAStaleOne) {
    // Built like the program's own temporaries, as the filter below has them: a dot, the name of
    // the output, a hyphen, some characters and .part.
    const QString stale = path(QStringLiteral(".grande.sqlite-abc123.part"));
    QFile(stale).open(QIODevice::WriteOnly);
    const QDir folder(m_dir.path());
    const auto temporaries = [&] {
        return folder.entryList({QStringLiteral(".grande.sqlite-*.part")},
                                QDir::Files | QDir::Hidden);
    };
    // Started here and not through cli(), which would wait for the end, while this test has to act
    // in the middle of the work. The scale of 200 keeps the program busy long enough for that.
    QProcess process;
    process.start(QStringLiteral(FERROVANE_CLI),
                  {QStringLiteral("demo-db"), path(QStringLiteral("grande.sqlite")),
                   QStringLiteral("--scale"), QStringLiteral("200")});
    ASSERT_TRUE(process.waitForStarted());
    // Until it has replaced the stale temporary with its own two and writes into them.
    const auto writing = [&] {
        qint64 bytes = 0;
        for (const QString &name : temporaries())
            bytes += QFileInfo(folder.filePath(name)).size();
        // All three must hold: exactly two temporaries, neither of them the stale one, and more
        // than 1048576 bytes in them together. The size tells a program at work from one that has
        // only just created its files.
        return temporaries().size() == 2 && !QFileInfo::exists(stale) && bytes > (1 << 20);
    };
    // waitForFinished(10) serves as a pause of at most 10 ms that also lets QProcess notice an
    // early end. 6000 rounds make a limit of about a minute.
    for (int i = 0; i < 6000 && !writing(); ++i)
        process.waitForFinished(10);
    // A program that is already done cannot be stopped, so the test ends here instead of blaming
    // the checks below.
    ASSERT_EQ(process.state(), QProcess::Running);
    EXPECT_FALSE(QFileInfo::exists(stale));
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(60000));
    // QProcess reports an end by a signal as CrashExit. The program must clean up and still die of
    // the SIGTERM, so that its caller can tell that it was stopped and did not finish.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    // Nothing at all may remain: no temporary, and no unfinished grande.sqlite under its final
    // name.
    EXPECT_EQ(
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList());
}

}  // namespace
}  // namespace fv
