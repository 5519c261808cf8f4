#include "platform/host/desktop/settings_store.h"

namespace fv {

namespace {

const QString kBackend = QStringLiteral("connection/backend");
const QString kFile = QStringLiteral("connection/file");
const QString kHost = QStringLiteral("connection/host");
const QString kPort = QStringLiteral("connection/port");
const QString kDatabase = QStringLiteral("connection/database");
const QString kUser = QStringLiteral("connection/user");
const QString kOdbc = QStringLiteral("connection/odbc");
const QString kConnectTimeout = QStringLiteral("connection/connectTimeout");
const QString kQueryTimeout = QStringLiteral("connection/queryTimeout");
const QString kBitmaps = QStringLiteral("paths/bitmaps");
const QString kPrinter = QStringLiteral("print/printer");
const QString kPdfFolder = QStringLiteral("print/pdfFolder");
const QString kEndereco = QStringLiteral("organisation/endereco");
const QString kBairro = QStringLiteral("organisation/bairro");
const QString kMunicipio = QStringLiteral("organisation/municipio");
const QString kCep = QStringLiteral("organisation/cep");
const QString kTelefone = QStringLiteral("organisation/telefone");
const QString kGeometry = QStringLiteral("window/geometry");
const QString kState = QStringLiteral("window/state");

// The seconds kept under key; fallback when none, or no number, is kept.
int seconds(const QSettings &settings, const QString &key, int fallback) {
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok ? value : fallback;
}

}  // namespace

QString backendKey(ConnectionSettings::Backend backend) {
    switch (backend) {
        case ConnectionSettings::Backend::SQLite:
            return QStringLiteral("sqlite");
        case ConnectionSettings::Backend::PostgreSQL:
            return QStringLiteral("postgresql");
        case ConnectionSettings::Backend::ODBC:
            return QStringLiteral("odbc");
    }
    return {};
}

std::optional<ConnectionSettings::Backend> backendFromKey(const QString &key) {
    for (const auto backend :
         {ConnectionSettings::Backend::SQLite, ConnectionSettings::Backend::PostgreSQL,
          ConnectionSettings::Backend::ODBC}) {
        if (backendKey(backend) == key)
            return backend;
    }
    return std::nullopt;
}

SettingsStore::SettingsStore()
    : m_settings(QStringLiteral("Ferrovane"), QStringLiteral("Ferrovane")) {}

SettingsStore::SettingsStore(const QString &iniFile) : m_settings(iniFile, QSettings::IniFormat) {}

std::optional<ConnectionSettings> SettingsStore::connection() const {
    const std::optional<ConnectionSettings::Backend> backend =
        backendFromKey(m_settings.value(kBackend).toString());
    if (!backend)
        return std::nullopt;
    ConnectionSettings c;
    c.backend = *backend;
    c.file = m_settings.value(kFile).toString();
    c.host = m_settings.value(kHost).toString();
    c.port = m_settings.value(kPort, c.port).toInt();
    c.database = m_settings.value(kDatabase).toString();
    c.user = m_settings.value(kUser).toString();
    c.odbc = m_settings.value(kOdbc).toString();
    c.connectTimeout = seconds(m_settings, kConnectTimeout, c.connectTimeout);
    c.queryTimeout = seconds(m_settings, kQueryTimeout, c.queryTimeout);
    return c;
}

void SettingsStore::setConnection(const ConnectionSettings &c) {
    m_settings.setValue(kBackend, backendKey(c.backend));
    m_settings.setValue(kFile, c.file);
    m_settings.setValue(kHost, c.host);
    m_settings.setValue(kPort, c.port);
    m_settings.setValue(kDatabase, c.database);
    m_settings.setValue(kUser, c.user);
    m_settings.setValue(kOdbc, c.odbc);
    m_settings.setValue(kConnectTimeout, c.connectTimeout);
    m_settings.setValue(kQueryTimeout, c.queryTimeout);
}

HostSettings SettingsStore::host() const {
    HostSettings h;
    h.bitmapFolder = m_settings.value(kBitmaps).toString();
    h.printerName = m_settings.value(kPrinter).toString();
    h.pdfFolder = m_settings.value(kPdfFolder).toString();
    h.organisation.endereco = m_settings.value(kEndereco).toString();
    h.organisation.bairro = m_settings.value(kBairro).toString();
    h.organisation.municipio = m_settings.value(kMunicipio).toString();
    h.organisation.cep = m_settings.value(kCep).toString();
    h.organisation.telefone = m_settings.value(kTelefone).toString();
    return h;
}

void SettingsStore::setHost(const HostSettings &h) {
    m_settings.setValue(kBitmaps, h.bitmapFolder);
    m_settings.setValue(kPrinter, h.printerName);
    m_settings.setValue(kPdfFolder, h.pdfFolder);
    m_settings.setValue(kEndereco, h.organisation.endereco);
    m_settings.setValue(kBairro, h.organisation.bairro);
    m_settings.setValue(kMunicipio, h.organisation.municipio);
    m_settings.setValue(kCep, h.organisation.cep);
    m_settings.setValue(kTelefone, h.organisation.telefone);
}

QByteArray SettingsStore::frameGeometry() const {
    return m_settings.value(kGeometry).toByteArray();
}

QByteArray SettingsStore::frameState() const {
    return m_settings.value(kState).toByteArray();
}

void SettingsStore::setFrameLayout(const QByteArray &geometry, const QByteArray &state) {
    m_settings.setValue(kGeometry, geometry);
    m_settings.setValue(kState, state);
}

bool SettingsStore::sync() {
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

}  // namespace fv
