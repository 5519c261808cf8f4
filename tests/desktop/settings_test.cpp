/*
 * Checks how the desktop program keeps its settings and gets its first connection: the INI-backed
 * store, the test for a complete connection, the settings dialog and the demo database. The store
 * reads in two ways: storedConnection() gives what the file holds together with the problems
 * found, while connection() withholds a value that has problems. The dialog takes either form, and
 * its accept refuses an incomplete connection or CEP. The first start creates the demo database
 * when nothing is stored and leaves a file it cannot read alone. Files live in temporary folders,
 * so the tests do not touch real settings.
 */
#include "desktop/qt_application.h"
#include "platform/host/desktop/demo_connection.h"
#include "platform/host/desktop/settings_dialog.h"
#include "platform/host/desktop/settings_store.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(SettingsStoreTest, KeepsConnectionAndHostSettings) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ferrovane.ini"));
    ConnectionSettings connection;
    connection.backend = ConnectionSettings::Backend::PostgreSQL;
    connection.host = QStringLiteral("db.interno");
    connection.port = 6543;
    connection.database = QStringLiteral("ferrovane");
    connection.user = QStringLiteral("leitor");
    connection.connectTimeout = 25;
    connection.queryTimeout = 300;
    HostSettings host;
    host.bitmapFolder = QStringLiteral("/srv/imagens");
    host.printerName = QStringLiteral("Auditoria");
    host.pdfFolder = QStringLiteral("/srv/pdf");
    host.organisation = {QStringLiteral("Rua A, 1"), QStringLiteral("Centro"),
                         QStringLiteral("Corvessa"), QStringLiteral("20000-000"),
                         QStringLiteral("(21) 2222-0000")};
    {
        SettingsStore store(file);
        // A file that does not exist yet gives no connection rather than a default one, so a
        // caller can tell that nothing was ever stored.
        EXPECT_FALSE(store.connection());
        store.setConnection(connection);
        store.setHost(host);
        ASSERT_TRUE(store.sync());
    }
    const SettingsStore store(file);
    const std::optional<ConnectionSettings> read = store.connection();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->backend, connection.backend);
    EXPECT_EQ(read->host, connection.host);
    EXPECT_EQ(read->port, connection.port);
    EXPECT_EQ(read->database, connection.database);
    EXPECT_EQ(read->user, connection.user);
    EXPECT_EQ(read->connectTimeout, 25);
    EXPECT_EQ(read->queryTimeout, 300);
    const HostSettings readHost = store.host();
    EXPECT_EQ(readHost.bitmapFolder, host.bitmapFolder);
    EXPECT_EQ(readHost.printerName, host.printerName);
    EXPECT_EQ(readHost.pdfFolder, host.pdfFolder);
    EXPECT_EQ(readHost.organisation.endereco, host.organisation.endereco);
    EXPECT_EQ(readHost.organisation.bairro, host.organisation.bairro);
    EXPECT_EQ(readHost.organisation.municipio, host.organisation.municipio);
    EXPECT_EQ(readHost.organisation.cep, host.organisation.cep);
    EXPECT_EQ(readHost.organisation.telefone, host.organisation.telefone);
}

// An INI file holding bytes, as a person left it.
QString writeIni(const QTemporaryDir &dir, const QByteArray &bytes) {
    // One fixed name, so a second call for the same folder replaces the first file. The QFile
    // closes as it goes out of scope, which puts the bytes on disk before a store opens the path.
    const QString file = dir.filePath(QStringLiteral("ferrovane.ini"));
    QFile ini(file);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(bytes);
    return file;
}

QByteArray fileBytes(const QString &file) {
    QFile ini(file);
    EXPECT_TRUE(ini.open(QIODevice::ReadOnly)) << file.toStdString();
    return ini.readAll();
}

// One faulty [connection] section. ini holds the lines that vary, possibly none, and
// backendUnderstood is false only where the backend itself is missing or unknown, not where a
// number is bad.
struct NotUnderstoodCase {
    const char *name;
    const char *ini;
    const char *problem;  // the message, whole
    bool backendUnderstood;
};

// GoogleTest finds this by argument lookup and prints the name in its messages in place of the
// struct's raw bytes.
void PrintTo(const NotUnderstoodCase &c, std::ostream *os) {
    *os << c.name;
}

class NotUnderstoodTest : public ::testing::TestWithParam<NotUnderstoodCase> {};

TEST_P(NotUnderstoodTest, IsToldKeptAsReadAndNoConnection) {
    QTemporaryDir dir;
    // The varying lines come first and three good values follow, so the test can see that one bad
    // setting does not cost the others. With port=70000 the host, database and user are still read
    // and port goes back to its default.
    const QByteArray bytes = QByteArray("[connection]\n") + GetParam().ini +
                             "\nhost=db.auditoria\ndatabase=ferrovane\nuser=leitor\n";
    const QString file = writeIni(dir, bytes);
    {
        const SettingsStore store(file);
        // One problem is enough to withhold the connection, while storedConnection() still hands
        // over the readable values, so that the dialog can show them for correction.
        EXPECT_FALSE(store.connection());
        const std::optional<StoredConnection> stored = store.storedConnection();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->problems, QStringList{QString::fromUtf8(GetParam().problem)});
        EXPECT_EQ(stored->backendUnderstood, GetParam().backendUnderstood);
        EXPECT_EQ(stored->settings.host, QStringLiteral("db.auditoria"));
        EXPECT_EQ(stored->settings.database, QStringLiteral("ferrovane"));
        EXPECT_EQ(stored->settings.user, QStringLiteral("leitor"));
        EXPECT_EQ(stored->settings.port, ConnectionSettings().port);
        EXPECT_EQ(stored->settings.connectTimeout, ConnectionSettings().connectTimeout);
        EXPECT_EQ(stored->settings.queryTimeout, ConnectionSettings().queryTimeout);
    }
    // Compared once the store is gone, so that a write made on its destruction would show as well.
    // Reading must not normalise or repair the user's file.
    EXPECT_EQ(fileBytes(file), bytes);
}

// The limits are tried from both sides: 70000 lies above the highest port, 65535, and a timeout of
// 0 below the least, 1. The value with a comma is a special case, as QSettings splits an unquoted
// one into a list; the message has to give it whole, as sqlite,odbc.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotUnderstoodTest,
    ::testing::Values(
        NotUnderstoodCase{"BackendNamedOtherwise", "backend=postgres",
                          "O valor \"postgres\" da configuração \"backend\" não é reconhecido. "
                          "Valores aceitos: \"sqlite\", \"postgresql\", \"odbc\".",
                          false},
        NotUnderstoodCase{"BackendWithCommas", "backend=sqlite,odbc",
                          "O valor \"sqlite,odbc\" da configuração \"backend\" não é "
                          "reconhecido. Valores aceitos: \"sqlite\", \"postgresql\", \"odbc\".",
                          false},
        NotUnderstoodCase{"NoBackend", "",
                          "A configuração \"backend\" não foi informada. Valores aceitos: "
                          "\"sqlite\", \"postgresql\", \"odbc\".",
                          false},
        NotUnderstoodCase{"PortNoNumber", "backend=postgresql\nport=cinco",
                          "O valor \"cinco\" da configuração \"port\" não é reconhecido. Valores "
                          "aceitos: números inteiros de 1 a 65535.",
                          true},
        NotUnderstoodCase{"PortOutOfRange", "backend=postgresql\nport=70000",
                          "O valor \"70000\" da configuração \"port\" não é reconhecido. Valores "
                          "aceitos: números inteiros de 1 a 65535.",
                          true},
        NotUnderstoodCase{"ConnectTimeoutNoNumber", "backend=postgresql\nconnectTimeout=soon",
                          "O valor \"soon\" da configuração \"connectTimeout\" não é reconhecido. "
                          "Valores aceitos: números inteiros de 1 a 3600.",
                          true},
        NotUnderstoodCase{"QueryTimeoutZero", "backend=postgresql\nqueryTimeout=0",
                          "O valor \"0\" da configuração \"queryTimeout\" não é reconhecido. "
                          "Valores aceitos: números inteiros de 1 a 3600.",
                          true}),
    [](const ::testing::TestParamInfo<NotUnderstoodCase> &p) { return std::string(p.param.name); });

TEST(SettingsStoreTest, TheWebPagesSettingsAreReadOrLeftAtTheirDefaults) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ferrovane.ini"));
    QStringList problems;
    // No file means defaults and no complaint: an absent setting is not a problem here, unlike one
    // with a bad value.
    EXPECT_EQ(SettingsStore(file).web(&problems), WebSettings{});
    EXPECT_TRUE(problems.isEmpty());
    {
        // Written through QSettings directly, and in a block of its own, because its destructor is
        // what puts the values on disk before the store reads them.
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(QStringLiteral("web/idleTimeout"), 45);
        ini.setValue(QStringLiteral("web/loginFailures"), 3);
        ini.setValue(QStringLiteral("web/loginWindow"), 10);
        ini.setValue(QStringLiteral("web/trustedProxies"), QStringLiteral("10.0.0.1, ::1"));
    }
    const WebSettings web = SettingsStore(file).web(&problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u' ').toStdString();
    EXPECT_EQ(web.idleTimeout, std::chrono::minutes(45));
    EXPECT_EQ(web.loginFailures, 3);
    EXPECT_EQ(web.loginWindow, std::chrono::minutes(10));
    EXPECT_EQ(web.trustedProxies, (QStringList{QStringLiteral("10.0.0.1"), QStringLiteral("::1")}));
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(QStringLiteral("web/idleTimeout"), 0);
    }
    // 0 is out of range, so the default of 30 minutes is used and the problem names the setting.
    // The list was empty until here, which is why its size is exactly 1.
    EXPECT_EQ(SettingsStore(file).web(&problems).idleTimeout, std::chrono::minutes(30));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(QStringLiteral("\"idleTimeout\"")))
        << problems.first().toStdString();
}

TEST(SettingsStoreTest, NoConnectionKeptIsNoneStored) {
    QTemporaryDir dir;
    // The file exists but has no [connection] section. That counts as nothing stored, not as a
    // connection with problems, so there is no value at all and no missing-backend message.
    const SettingsStore store(writeIni(dir, "[paths]\nbitmaps=/srv/imagens\n"));
    EXPECT_FALSE(store.storedConnection());
    EXPECT_FALSE(store.connection());
}

TEST(SettingsStoreTest, EveryProblemIsTold) {
    QTemporaryDir dir;
    const SettingsStore store(writeIni(dir, "[connection]\nbackend=mssql\nport=x\n"));
    const std::optional<StoredConnection> stored = store.storedConnection();
    ASSERT_TRUE(stored);
    // Reading goes on after the first problem, and the order is fixed: the backend, then the port.
    ASSERT_EQ(stored->problems.size(), 2);
    EXPECT_TRUE(stored->problems[0].contains(QStringLiteral("\"mssql\"")));
    EXPECT_TRUE(stored->problems[1].contains(QStringLiteral("\"port\"")));
}

// Files QSettings cannot read: bytes of no INI text, and the user's connection saved as UTF-16.
struct UnreadableCase {
    const char *name;
    // A QByteArray because one of the cases holds zero bytes, at which a plain C string would end.
    QByteArray bytes;
};

void PrintTo(const UnreadableCase &c, std::ostream *os) {
    *os << c.name;
}

QByteArray utf16(const QString &text) {
    // The two leading bytes are the little-endian byte order mark. The text follows as it lies in
    // memory, two bytes to each code unit, which agrees with the mark on a little-endian machine.
    return QByteArray("\xff\xfe") +
           QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The length 18 is given because the literal contains zero bytes, and without it QByteArray would
// stop at the first. Both the store's tests and the first start's run over this table.
const UnreadableCase kUnreadable[] = {
    {"Garbage", QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x01", 18)},
    {"Utf16", utf16(QStringLiteral("[connection]\r\nbackend=postgresql\r\nhost=db.auditoria\r\n"
                                   "database=ferrovane\r\nuser=leitor\r\n"))},
};

class UnreadableFileTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFileTest, IsToldAndKeptUntilSettingsAreStored) {
    QTemporaryDir dir;
    const QString file = writeIni(dir, GetParam().bytes);
    {
        SettingsStore store(file);
        EXPECT_FALSE(store.connection());
        const std::optional<StoredConnection> stored = store.storedConnection();
        ASSERT_TRUE(stored);
        EXPECT_FALSE(stored->backendUnderstood);
        EXPECT_EQ(stored->problems,
                  QStringList{QStringLiteral("O arquivo de configurações \"%1\" não pôde ser lido: "
                                             "não é um texto INI em UTF-8. Ele foi mantido como "
                                             "está; as configurações confirmadas a seguir o "
                                             "substituirão por inteiro.")
                                  .arg(file)});
        // A layout alone must not replace the user's file: sync() reports success, yet the bytes
        // stay as they were. Storing a connection, in the next block, is what replaces them.
        store.setFrameLayout("geometria", "barras");
        EXPECT_TRUE(store.sync());
    }
    EXPECT_EQ(fileBytes(file), GetParam().bytes);

    ConnectionSettings connection;
    connection.file = QStringLiteral("/srv/ferrovane.db");
    {
        SettingsStore store(file);
        store.setConnection(connection);
        EXPECT_TRUE(store.sync());
    }
    const SettingsStore store(file);
    EXPECT_EQ(store.connection(), connection);
    // QSettings writes characters it cannot put in a key as % escapes. A % here would mean that
    // old bytes, taken for keys, had been carried over into the new file.
    EXPECT_FALSE(fileBytes(file).contains('%')) << fileBytes(file).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFileTest, ::testing::ValuesIn(kUnreadable),
                         [](const ::testing::TestParamInfo<UnreadableCase> &p) {
                             return std::string(p.param.name);
                         });

struct ConnectionCase {
    const char *name;
    ConnectionSettings connection;
    const char *problem;  // empty: complete
};

void PrintTo(const ConnectionCase &c, std::ostream *os) {
    *os << c.name;
}

ConnectionSettings settings(ConnectionSettings::Backend backend, const char *file, const char *host,
                            const char *database, const char *user, const char *odbc) {
    ConnectionSettings c;
    c.backend = backend;
    c.file = QString::fromUtf8(file);
    c.host = QString::fromUtf8(host);
    c.database = QString::fromUtf8(database);
    c.user = QString::fromUtf8(user);
    c.odbc = QString::fromUtf8(odbc);
    return c;
}

class CheckConnectionTest : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(CheckConnectionTest, SaysWhatIsMissing) {
    const Result<void> complete = checkConnection(GetParam().connection);
    // error() is read only when the check failed. The expected text is one word of the message,
    // and an empty one needs its own branch, because contains() is true of an empty string and
    // would let every problem pass.
    const QString problem = complete ? QString() : complete.error().toString();
    const QString expected = QString::fromUtf8(GetParam().problem);
    if (expected.isEmpty())
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    else
        EXPECT_TRUE(problem.contains(expected)) << problem.toStdString();
}

using B = ConnectionSettings::Backend;
// Each backend has its own required fields: a file for SQLite, where a single blank does not
// count, and host, database and user for PostgreSQL. ODBC takes a connection string and a user,
// and a string with PWD in it is refused even though nothing is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckConnectionTest,
    ::testing::Values(
        ConnectionCase{"SqliteFile", settings(B::SQLite, "/d/demo.db", "", "", "", ""), ""},
        ConnectionCase{"SqliteNoFile", settings(B::SQLite, " ", "", "", "", ""), "arquivo"},
        ConnectionCase{"PgComplete", settings(B::PostgreSQL, "", "h", "db", "u", ""), ""},
        ConnectionCase{"PgNoHost", settings(B::PostgreSQL, "", "", "db", "u", ""), "servidor"},
        ConnectionCase{"PgNoDatabase", settings(B::PostgreSQL, "", "h", "", "u", ""), "banco"},
        ConnectionCase{"PgNoUser", settings(B::PostgreSQL, "", "h", "db", "", ""), "usuário"},
        ConnectionCase{"OdbcComplete",
                       settings(B::ODBC, "", "", "", "u", "DRIVER={FreeTDS};SERVER=s;"), ""},
        ConnectionCase{"OdbcWithPassword",
                       settings(B::ODBC, "", "", "", "u", "DRIVER={FreeTDS};SERVER=s;PWD=x;"),
                       "ODBC"},
        ConnectionCase{"OdbcNoUser", settings(B::ODBC, "", "", "", "", "DRIVER={FreeTDS};"),
                       "usuário"}),
    [](const ::testing::TestParamInfo<ConnectionCase> &p) { return std::string(p.param.name); });

TEST(SettingsDialogTest, RefusesAnIncompleteConnectionAndGivesWhatWasTyped) {
    ConnectionSettings start;
    start.file = QStringLiteral("/srv/demo.db");
    SettingsDialog dialog(start, HostSettings{});
    dialog.backendBox()->setCurrentIndex(
        dialog.backendBox()->findData(static_cast<int>(B::PostgreSQL)));
    dialog.hostEdit()->setText(QStringLiteral("db.interno"));
    // The database and the user are still empty, so OK is refused and the problem label filled;
    // the dialog stays usable and the next accept goes through.
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.problemLabel()->text().isEmpty());

    dialog.databaseEdit()->setText(QStringLiteral("ferrovane"));
    dialog.userEdit()->setText(QStringLiteral("leitor"));
    dialog.pdfFolderEdit()->setText(QStringLiteral("/srv/pdf"));
    EXPECT_EQ(dialog.queryTimeoutBox()->maximum(), ConnectionSettings::kMaxTimeout);
    dialog.connectTimeoutBox()->setValue(0);  // below the least
    dialog.queryTimeoutBox()->setValue(90);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const ConnectionSettings c = dialog.connection();
    EXPECT_EQ(c.backend, B::PostgreSQL);
    EXPECT_EQ(c.host, QStringLiteral("db.interno"));
    EXPECT_EQ(c.database, QStringLiteral("ferrovane"));
    EXPECT_EQ(c.user, QStringLiteral("leitor"));
    // The spin box raised the 0 to its minimum when it was set, so 1 is what comes out and no
    // refusal was needed.
    EXPECT_EQ(c.connectTimeout, 1);
    EXPECT_EQ(c.queryTimeout, 90);
    EXPECT_EQ(dialog.host().pdfFolder, QStringLiteral("/srv/pdf"));
    EXPECT_TRUE(dialog.host().printerName.isEmpty());
}

TEST(SettingsDialogTest, WithTheBackendNotUnderstoodTheFieldsOfTheValuesKeptShow) {
    struct Case {
        const char *name;
        StoredConnection stored;
        QLineEdit *(SettingsDialog::*shown)() const;
    };
    // The SQLite set here is only a filler: with backendUnderstood false the dialog must show no
    // backend at all, hence index -1.
    const auto notUnderstood = [](const char *file, const char *host, const char *odbc) {
        return StoredConnection{settings(B::SQLite, file, host, "", "leitor", odbc),
                                false,
                                {QStringLiteral("O valor \"x\" da configuração \"backend\"...")}};
    };
    // The kept values decide which fields show: a host wins over a file in the second case, and a
    // connection string over a host in the third.
    const Case cases[] = {
        {"file", notUnderstood("/srv/a.db", "", ""), &SettingsDialog::fileEdit},
        {"server", notUnderstood("/srv/a.db", "db.interno", ""), &SettingsDialog::hostEdit},
        {"odbc", notUnderstood("", "db.interno", "DRIVER={FreeTDS};"), &SettingsDialog::odbcEdit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsDialog dialog(c.stored, HostSettings{});
        EXPECT_EQ(dialog.backendBox()->currentIndex(), -1);
        EXPECT_TRUE((dialog.*c.shown)()->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.userEdit()->text(), QStringLiteral("leitor"));
        EXPECT_EQ(dialog.problemLabel()->text(), c.stored.problems.front());
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
}

// Whichever backend is chosen, its fields show, the others' do not, and every field of the tab
// starts at one left edge, its label beside it.
TEST(SettingsDialogTest, TheConnectionFieldsLineUp) {
    SettingsDialog dialog(settings(B::PostgreSQL, "/srv/a.db", "h", "db", "u", ""), HostSettings{});
    dialog.show();
    struct Case {
        B backend;
        QList<QWidget *> own;
    };
    const Case cases[] = {
        {B::SQLite, {dialog.fileEdit()}},
        {B::PostgreSQL, {dialog.hostEdit(), dialog.portBox(), dialog.databaseEdit()}},
        {B::ODBC, {dialog.odbcEdit()}},
    };
    const QList<QWidget *> every{dialog.fileEdit(), dialog.hostEdit(), dialog.portBox(),
                                 dialog.databaseEdit(), dialog.odbcEdit()};
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.backend));
        dialog.backendBox()->setCurrentIndex(
            dialog.backendBox()->findData(static_cast<int>(c.backend)));
        // Changing the backend hides and shows fields, and the layout catches up through posted
        // events. Without running them the positions read below could be the old ones.
        QCoreApplication::processEvents();
        for (QWidget *field : every)
            EXPECT_EQ(field->isVisibleTo(&dialog), c.own.contains(field))
                << field->accessibleName().toStdString();
        // Edges are measured in the dialog's coordinates, since the fields may sit in different
        // parents and their own x() values would not compare.
        const int left = dialog.backendBox()->mapTo(&dialog, QPoint(0, 0)).x();
        for (QWidget *field : c.own + QList<QWidget *>{dialog.userEdit(), dialog.queryTimeoutBox()})
            EXPECT_EQ(field->mapTo(&dialog, QPoint(0, 0)).x(), left)
                << field->accessibleName().toStdString();
    }
    // The other tabs' fields start at the same edge.
    auto *tabs = dialog.findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    const int left = dialog.backendBox()->mapTo(&dialog, QPoint(0, 0)).x();
    const std::pair<int, QWidget *> others[] = {{1, dialog.pdfFolderEdit()}, {2, dialog.cepEdit()}};
    for (const auto &[tab, field] : others) {
        // Each page is made current before measuring, because a page that has not been shown yet
        // may not have been laid out, and its fields would have no real position.
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(field->mapTo(&dialog, QPoint(0, 0)).x(), left) << tab;
    }
}

TEST(SettingsDialogTest, APathFieldShowsTheWholePath) {
    ConnectionSettings connection;
    connection.file = QStringLiteral(
        "/home/auditoria/.local/share/Ferrovane/Ferrovane/bancos/ferrovane-demo-2024.db");
    SettingsDialog dialog(connection, HostSettings{});
    dialog.show();
    const QLineEdit *file = dialog.fileEdit();
    EXPECT_GE(file->width(), file->fontMetrics().horizontalAdvance(connection.file));
    EXPECT_EQ(file->toolTip(), connection.file);
}

TEST(SettingsDialogTest, TheCepTakesOnlyACep) {
    struct Case {
        const char *typed;
        const char *kept;  // what the field holds
        bool accepted;
        const char *stored;
    };
    // Letters are dropped as they are typed, so 2055a-9x00 leaves 2055-900, seven digits, which OK
    // refuses. Eight digits without the hyphen stay as typed in the field and gain it when stored:
    // 20550900 becomes 20550-900. Empty is allowed, and a ninth digit is not taken.
    const Case cases[] = {
        {"20550-900", "20550-900", true, "20550-900"},
        {"20550900", "20550900", true, "20550-900"},
        {"", "", true, ""},
        {"2055a-9x00", "2055-900", false, ""},  // no letters; four digits are no CEP
        {"20550-9001", "20550-900", true, "20550-900"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ConnectionSettings connection;
        // A file completes the default connection, so the CEP alone can stop the dialog.
        connection.file = QStringLiteral("/srv/demo.db");
        SettingsDialog dialog(connection, HostSettings{});
        QTest::keyClicks(dialog.cepEdit(), QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.cepEdit()->text(), QString::fromUtf8(c.kept));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (c.accepted)
            EXPECT_EQ(dialog.host().organisation.cep, QString::fromUtf8(c.stored));
        else
            EXPECT_EQ(dialog.problemLabel()->text(),
                      QStringLiteral("Informe o CEP com oito dígitos (00000-000)."));
    }
}

TEST(DemoConnectionTest, CreatesTheDemoDatabaseOnceInTheDataFolder) {
    QTemporaryDir dir;
    // Read before it is replaced. The data folder is found through XDG_DATA_HOME, so pointing it
    // at a temporary folder keeps the test away from the user's own demo database.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    const Result<ConnectionSettings> first = demoConnection();
    ASSERT_TRUE(first) << first.error().toString().toStdString();
    EXPECT_EQ(first->backend, B::SQLite);
    EXPECT_TRUE(first->file.startsWith(dir.path()));
    ASSERT_TRUE(QFileInfo::exists(first->file));
    const QDateTime written = QFileInfo(first->file).lastModified();
    const Result<ConnectionSettings> again = demoConnection();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->file, first->file);
    // An unchanged modification time shows that the second call found the file and did not write
    // it again.
    EXPECT_EQ(QFileInfo(again->file).lastModified(), written);
    EXPECT_TRUE(isDemoConnection(*again));
    ConnectionSettings other = *again;
    // Only the path differs, so it is the file that makes a connection the demo one.
    other.file = dir.filePath(QStringLiteral("outro.db"));
    EXPECT_FALSE(isDemoConnection(other));

    // Removed since: made anew.
    ASSERT_TRUE(QFile::remove(first->file));
    const Result<ConnectionSettings> anew = demoConnection();
    ASSERT_TRUE(anew) << anew.error().toString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(first->file));
    qputenv("XDG_DATA_HOME", saved);
}

// The data folder of the demo database in a folder of the test's own.
class FirstStartTest : public ::testing::Test {
  protected:
    void SetUp() override { qputenv("XDG_DATA_HOME", data.path().toUtf8()); }
    void TearDown() override { qputenv("XDG_DATA_HOME", saved); }

    QTemporaryDir data;
    QTemporaryDir config;
    // Initialised when the fixture is constructed, before SetUp changes the variable, and TearDown
    // runs even after a failed ASSERT, so the old value comes back. GoogleTest builds a new
    // fixture for each test, which gives each one new folders as well.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
};

TEST_F(FirstStartTest, AConnectionNotUnderstoodIsLeftAsKept) {
    const QByteArray bytes =
        "[connection]\nbackend=postgres\nhost=db.auditoria\ndatabase=ferrovane\nuser=leitor\n";
    const QString file = writeIni(config, bytes);
    {
        SettingsStore store(file);
        // Succeeds by doing nothing: a stored connection that cannot be understood is still a
        // stored one, so the demo must neither replace it nor be created beside it.
        const Result<void> started = useDemoOnFirstStart(store);
        EXPECT_TRUE(started) << started.error().toString().toStdString();
    }
    EXPECT_EQ(fileBytes(file), bytes);
    EXPECT_FALSE(QFileInfo::exists(demoDatabaseFile()));
}

TEST_F(FirstStartTest, AnUnreadableFileIsLeftAsKept) {
    for (const UnreadableCase &c : kUnreadable) {
        SCOPED_TRACE(c.name);
        const QString file = writeIni(config, c.bytes);
        {
            SettingsStore store(file);
            const Result<void> started = useDemoOnFirstStart(store);
            EXPECT_TRUE(started) << started.error().toString().toStdString();
        }
        EXPECT_EQ(fileBytes(file), c.bytes);
    }
    EXPECT_FALSE(QFileInfo::exists(demoDatabaseFile()));
}

TEST_F(FirstStartTest, TheFirstStartStoresTheDemoDatabase) {
    const QString file = config.filePath(QStringLiteral("ferrovane.ini"));
    {
        SettingsStore store(file);
        const Result<void> started = useDemoOnFirstStart(store);
        ASSERT_TRUE(started) << started.error().toString().toStdString();
    }
    const std::optional<ConnectionSettings> stored = SettingsStore(file).connection();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(isDemoConnection(*stored));
    ASSERT_TRUE(QFileInfo::exists(stored->file));

    // Removed since: made anew, the settings as they were.
    const QByteArray bytes = fileBytes(file);
    // Only the database goes, and the settings still name it. The next start rebuilds the file at
    // the same path and has no need to write the settings, so their bytes are compared too.
    ASSERT_TRUE(QFile::remove(stored->file));
    {
        SettingsStore store(file);
        const Result<void> started = useDemoOnFirstStart(store);
        ASSERT_TRUE(started) << started.error().toString().toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(stored->file));
    EXPECT_EQ(fileBytes(file), bytes);
}

}  // namespace
}  // namespace fv
