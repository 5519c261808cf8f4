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

TEST(SettingsStoreTest, UnknownBackendIsNoConnection) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ferrovane.ini"));
    {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[connection]\nbackend=oracle\nhost=x\n");
    }
    EXPECT_FALSE(SettingsStore(file).connection());
}

TEST(SettingsStoreTest, TimeoutsNotKeptAsNumbersAreTheDefaults) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ferrovane.ini"));
    {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[connection]\nbackend=postgresql\nconnectTimeout=soon\n");
    }
    const std::optional<ConnectionSettings> read = SettingsStore(file).connection();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->connectTimeout, ConnectionSettings().connectTimeout);
    EXPECT_EQ(read->queryTimeout, ConnectionSettings().queryTimeout);
}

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
    const QString problem = checkConnection(GetParam().connection);
    const QString expected = QString::fromUtf8(GetParam().problem);
    if (expected.isEmpty())
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    else
        EXPECT_TRUE(problem.contains(expected)) << problem.toStdString();
}

using B = ConnectionSettings::Backend;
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
    EXPECT_EQ(c.connectTimeout, 1);
    EXPECT_EQ(c.queryTimeout, 90);
    EXPECT_EQ(dialog.host().pdfFolder, QStringLiteral("/srv/pdf"));
    EXPECT_TRUE(dialog.host().printerName.isEmpty());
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
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    QString error;
    const std::optional<ConnectionSettings> first = demoConnection(&error);
    ASSERT_TRUE(first) << error.toStdString();
    EXPECT_EQ(first->backend, B::SQLite);
    EXPECT_TRUE(first->file.startsWith(dir.path()));
    ASSERT_TRUE(QFileInfo::exists(first->file));
    const QDateTime written = QFileInfo(first->file).lastModified();
    const std::optional<ConnectionSettings> again = demoConnection(&error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->file, first->file);
    EXPECT_EQ(QFileInfo(again->file).lastModified(), written);
    EXPECT_TRUE(isDemoConnection(*again));
    ConnectionSettings other = *again;
    other.file = dir.filePath(QStringLiteral("outro.db"));
    EXPECT_FALSE(isDemoConnection(other));

    // Removed since: made anew.
    ASSERT_TRUE(QFile::remove(first->file));
    ASSERT_TRUE(demoConnection(&error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(first->file));
    qputenv("XDG_DATA_HOME", saved);
}

}  // namespace
}  // namespace fv
