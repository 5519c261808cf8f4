/*
 * Keeps the installation's settings in one QSettings object and turns its loose values into typed
 * ones, with messages for a backend or number it cannot use. Constructing a store examines the
 * file's bytes once and leaves the verdict in m_unreadable, which storedConnection, the layout and
 * zoom setters and sync consult before they touch m_settings. Storing a connection or host
 * settings first goes through replaceUnreadable, which may swap m_settings for a new object, so no
 * pointer to the old one may be kept across such a call. Values set stay pending until sync is
 * called or QSettings writes them by itself.
 */
#include "platform/host/desktop/settings_store.h"

#include <QFile>

#include <algorithm>

namespace fv {

namespace {

// The slash belongs to the prefix: storedConnection matches keys by how they start, and without it
// a group whose name merely begins with "connection" would count too.
const QString kConnectionGroup = QStringLiteral("connection/");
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
const QString kDemo = QStringLiteral("startup/demo");
const QString kGeometry = QStringLiteral("window/geometry");
const QString kState = QStringLiteral("window/state");
const QString kListZoom = QStringLiteral("window/listZoom");
const QString kIdleTimeout = QStringLiteral("web/idleTimeout");
const QString kLoginFailures = QStringLiteral("web/loginFailures");
const QString kLoginWindow = QStringLiteral("web/loginWindow");
const QString kTrustedProxies = QStringLiteral("web/trustedProxies");

// backendFromKey and the list of accepted values both go through this table, so a new backend must
// be added here as well as in backendKey, or its stored key is refused when read back.
constexpr ConnectionSettings::Backend kBackends[] = {ConnectionSettings::Backend::SQLite,
                                                     ConnectionSettings::Backend::PostgreSQL,
                                                     ConnectionSettings::Backend::ODBC};

// A value as the file holds it; QSettings reads one with commas as a list.
QString keptText(const QVariant &value) {
    // An unquoted 5,6 in the file arrives as the list ("5", "6"), for which toString would give an
    // empty text; joined again it reads "5,6", so a message can quote it and web can split it.
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                    : value.toString();
}

// The setting's name as the file shows it in its group.
QString settingName(const QString &key) {
    // For "connection/port" the slash is at 10 and mid(11) gives "port"; for a key without a slash
    // indexOf gives -1, so mid(0) keeps it whole.
    return key.mid(key.indexOf(QLatin1Char('/')) + 1);
}

// The three texts go to one arg call, which replaces the markers in a single pass: a kept value
// that itself contains "%2" is shown as it is and does not take the place of the setting's name.
QString notUnderstood(const QString &key, const QVariant &value, const QString &accepted) {
    return QStringLiteral(
               "O valor \"%1\" da configuração \"%2\" não é reconhecido. Valores "
               "aceitos: %3.")
        .arg(keptText(value), settingName(key), accepted);
}

QString backendKeys() {
    QStringList keys;
    for (const ConnectionSettings::Backend backend : kBackends)
        keys.append(u'"' + backendKey(backend) + u'"');
    return keys.join(QStringLiteral(", "));
}

// The whole number kept under key, from least to most; fallback when none is kept, and when the
// value kept is none, told in *problems.
int wholeNumber(const QSettings &settings, const QString &key, int least, int most, int fallback,
                QStringList *problems) {
    // An invalid QVariant means that the key is absent, which is no problem to report; a key
    // present with an empty value goes on and is refused below.
    const QVariant kept = settings.value(key);
    if (!kept.isValid())
        return fallback;
    bool ok = false;
    // toInt clears ok for an empty text, for "5,6", for "1.5" and for a number too large for an
    // int. A port of "70000" does parse, but is above 65535, so it is reported too and the
    // fallback stands.
    const int value = keptText(kept).trimmed().toInt(&ok);
    if (ok && value >= least && value <= most)
        return value;
    problems->append(notUnderstood(
        key, kept, QStringLiteral("números inteiros de %1 a %2").arg(least).arg(most)));
    return fallback;
}

// Why the settings could not be read from their file; empty when they were (or there is none).
// QSettings takes any bytes for text and keeps what it made of a file for the process, so the
// bytes are looked at here.
QString unreadableReason(const QSettings &settings) {
    QFile file(settings.fileName());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral(
                   "O arquivo de configurações \"%1\" não pôde ser aberto para "
                   "leitura: %2.")
            .arg(file.fileName(), file.errorString());
    // The bytes are judged before QSettings is asked. A zero byte is valid UTF-8, so it needs its
    // own test: plain letters saved as UTF-16 without a mark would pass the first test and fail
    // this one.
    const QByteArray bytes = file.readAll();
    settings.allKeys();  // reads the file, which sets the status
    if (bytes.isValidUtf8() && !bytes.contains('\0') && settings.status() == QSettings::NoError)
        return {};
    return QStringLiteral(
               "O arquivo de configurações \"%1\" não pôde ser lido: não é um texto INI em "
               "UTF-8.")
        .arg(file.fileName());
}

}  // namespace

// These texts are what the files hold, so changing one makes the connections already stored with
// it not understood. The switch has no default, which lets the compiler warn of an enumerator left
// out; the empty text after it serves a value outside the enum.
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

// Inverts backendKey by trying each backend, so the two directions cannot drift apart. The
// comparison is exact: "SQLite" or an empty text gives nullopt.
std::optional<ConnectionSettings::Backend> backendFromKey(const QString &key) {
    for (const ConnectionSettings::Backend backend : kBackends) {
        if (backendKey(backend) == key)
            return backend;
    }
    return std::nullopt;
}

// The check uses *m_settings, so m_settings must stay declared before m_unreadable in the class:
// members are initialised in the order of declaration, not in that of this list.
SettingsStore::SettingsStore()
    : m_settings(
          std::make_unique<QSettings>(QStringLiteral("Ferrovane"), QStringLiteral("Ferrovane"))),
      m_unreadable(unreadableReason(*m_settings)) {}

SettingsStore::SettingsStore(const QString &iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)),
      m_unreadable(unreadableReason(*m_settings)) {}

// Does nothing for a file that was read, so the setters can call it each time. It must run before
// their first setValue, as it drops the old QSettings object and clears the new one.
void SettingsStore::replaceUnreadable() {
    if (m_unreadable.isEmpty())
        return;
    // Name and format are copied while the old object still exists; the new one is opened on the
    // same file with them.
    const QString file = m_settings->fileName();
    const QSettings::Format format = m_settings->format();
    m_settings.reset();  // nothing pending: the file is not written
    // Read again, it would give the same error; and QSettings may still hold what it made of it.
    QFile::remove(file);
    m_settings = std::make_unique<QSettings>(file, format);
    m_settings->clear();
    // From here on the store counts as readable: the layout and the zoom are kept again, and a
    // second setter does not wipe what the first one stored.
    m_unreadable.clear();
}

// Tells three cases apart: an unreadable file gives default settings with the reason as problem, a
// file without connection keys gives nullopt, and anything else gives the values with a problem
// for each one refused. Reading writes nothing back.
std::optional<StoredConnection> SettingsStore::storedConnection() const {
    if (!m_unreadable.isEmpty()) {
        StoredConnection unreadable;
        unreadable.backendUnderstood = false;
        unreadable.problems.append(
            m_unreadable + QStringLiteral(" Ele foi mantido como está; as configurações "
                                          "confirmadas a seguir o substituirão por inteiro."));
        return unreadable;
    }
    // One key of the group is enough to count as a connection: a file with just connection/host
    // goes on and is told that its backend is missing, while one with just window/geometry gives
    // nullopt.
    const QStringList keys = m_settings->allKeys();
    if (std::none_of(keys.cbegin(), keys.cend(),
                     [](const QString &key) { return key.startsWith(kConnectionGroup); }))
        return std::nullopt;
    StoredConnection stored;
    ConnectionSettings &c = stored.settings;
    // A missing backend becomes an empty text, which matches no key; the branch below then asks
    // isValid whether to say that the value is wrong or that there is none.
    const QVariant backend = m_settings->value(kBackend);
    if (const std::optional<ConnectionSettings::Backend> known =
            backendFromKey(keptText(backend))) {
        c.backend = *known;
    } else {
        stored.backendUnderstood = false;
        stored.problems.append(
            backend.isValid()
                ? notUnderstood(kBackend, backend, backendKeys())
                : QStringLiteral("A configuração \"%1\" não foi informada. Valores aceitos: %2.")
                      .arg(settingName(kBackend), backendKeys()));
    }
    c.file = m_settings->value(kFile).toString();
    c.host = m_settings->value(kHost).toString();
    // c.port still holds the default of ConnectionSettings here, which is what makes it the
    // fallback; the two timeouts below work in the same way.
    c.port = wholeNumber(*m_settings, kPort, 1, 65535, c.port, &stored.problems);
    c.database = m_settings->value(kDatabase).toString();
    c.user = m_settings->value(kUser).toString();
    c.odbc = m_settings->value(kOdbc).toString();
    c.connectTimeout = wholeNumber(*m_settings, kConnectTimeout, 1, ConnectionSettings::kMaxTimeout,
                                   c.connectTimeout, &stored.problems);
    c.queryTimeout = wholeNumber(*m_settings, kQueryTimeout, 1, ConnectionSettings::kMaxTimeout,
                                 c.queryTimeout, &stored.problems);
    return stored;
}

// Stricter than storedConnection: a single problem withholds the whole connection, so defaults
// standing in for refused values are not used to connect. An unreadable file always carries a
// problem and so gives nullopt too.
std::optional<ConnectionSettings> SettingsStore::connection() const {
    const std::optional<StoredConnection> stored = storedConnection();
    if (!stored || !stored->problems.isEmpty())
        return std::nullopt;
    return stored->settings;
}

// Writes each field, also those the chosen backend may not use, so no value of an earlier
// connection is left beside the new ones.
void SettingsStore::setConnection(const ConnectionSettings &c) {
    replaceUnreadable();
    m_settings->setValue(kBackend, backendKey(c.backend));
    m_settings->setValue(kFile, c.file);
    m_settings->setValue(kHost, c.host);
    m_settings->setValue(kPort, c.port);
    m_settings->setValue(kDatabase, c.database);
    m_settings->setValue(kUser, c.user);
    m_settings->setValue(kOdbc, c.odbc);
    m_settings->setValue(kConnectTimeout, c.connectTimeout);
    m_settings->setValue(kQueryTimeout, c.queryTimeout);
}

// An absent key gives true. Kept as text, "false", "0" and an empty value read as false, by
// QVariant's rules, and other text as true.
bool SettingsStore::demoOnFirstStart() const {
    return m_settings->value(kDemo, true).toBool();
}

// No value is checked or reported here; a missing key gives an empty string.
HostSettings SettingsStore::host() const {
    HostSettings h;
    h.bitmapFolder = m_settings->value(kBitmaps).toString();
    h.printerName = m_settings->value(kPrinter).toString();
    h.pdfFolder = m_settings->value(kPdfFolder).toString();
    h.organisation.endereco = m_settings->value(kEndereco).toString();
    h.organisation.bairro = m_settings->value(kBairro).toString();
    h.organisation.municipio = m_settings->value(kMunicipio).toString();
    h.organisation.cep = m_settings->value(kCep).toString();
    h.organisation.telefone = m_settings->value(kTelefone).toString();
    return h;
}

// Whichever of setHost and setConnection comes first replaces an unreadable file; the other then
// adds its keys to the new one.
void SettingsStore::setHost(const HostSettings &h) {
    replaceUnreadable();
    m_settings->setValue(kBitmaps, h.bitmapFolder);
    m_settings->setValue(kPrinter, h.printerName);
    m_settings->setValue(kPdfFolder, h.pdfFolder);
    m_settings->setValue(kEndereco, h.organisation.endereco);
    m_settings->setValue(kBairro, h.organisation.bairro);
    m_settings->setValue(kMunicipio, h.organisation.municipio);
    m_settings->setValue(kCep, h.organisation.cep);
    m_settings->setValue(kTelefone, h.organisation.telefone);
}

QByteArray SettingsStore::frameGeometry() const {
    return m_settings->value(kGeometry).toByteArray();
}

QByteArray SettingsStore::frameState() const {
    return m_settings->value(kState).toByteArray();
}

void SettingsStore::setFrameLayout(const QByteArray &geometry, const QByteArray &state) {
    // Even one value set would be a pending change, which QSettings may write without sync being
    // called.
    if (!m_unreadable.isEmpty())
        return;  // not worth replacing the user's file
    m_settings->setValue(kGeometry, geometry);
    m_settings->setValue(kState, state);
}

// The defaults of a new WebSettings serve as fallbacks, with count() turning minutes into the
// plain number that wholeNumber takes. Zero is refused for the three numbers, so it cannot stand
// for "no limit". With no proxies kept, the text to split is empty and the list stays empty.
// problems must point to a list, as a refused value is appended to it.
WebSettings SettingsStore::web(QStringList *problems) const {
    WebSettings web;
    web.idleTimeout = std::chrono::minutes(wholeNumber(
        *m_settings, kIdleTimeout, 1, WebSettings::kMaxMinutes, web.idleTimeout.count(), problems));
    web.loginFailures =
        wholeNumber(*m_settings, kLoginFailures, 1, 1000, web.loginFailures, problems);
    web.loginWindow = std::chrono::minutes(wholeNumber(
        *m_settings, kLoginWindow, 1, WebSettings::kMaxMinutes, web.loginWindow.count(), problems));
    // Checked as addresses by the web host, as those of its option are.
    for (const QString &address :
         keptText(m_settings->value(kTrustedProxies)).split(QLatin1Char(','), Qt::SkipEmptyParts))
        web.trustedProxies.append(address.trimmed());
    return web;
}

// A missing key or a text that is no number clears ok, and zero or a negative scale fails the
// second test; each gives 1.0, so the lists do not get a scale that would make them vanish.
double SettingsStore::listZoom() const {
    bool ok = false;
    const double zoom = m_settings->value(kListZoom).toDouble(&ok);
    return ok && zoom > 0 ? zoom : 1.0;
}

// Skipped for an unreadable file for the same reason as the frame's layout.
void SettingsStore::setListZoom(double zoom) {
    if (m_unreadable.isEmpty())
        m_settings->setValue(kListZoom, zoom);
}

bool SettingsStore::sync() {
    if (!m_unreadable.isEmpty())
        return true;  // nothing is stored in it, so nothing pending
    // QSettings::sync returns nothing, so a failed write, as to a read-only file, shows only in
    // the status read after it.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

}  // namespace fv
