/*
 * Turns the shared connection options of a command line into ConnectionSettings. A command calls
 * addTo() before parsing, may ask given() whether a database was named, and then takes the result
 * of settings(). settings() picks the backend first, then reads the timeouts and checks the login.
 * It stops at the first problem, with its message in *error.
 */
#include "app/cli/connection_options.h"

#include <QRegularExpression>

namespace fv::cli {

namespace {

// The seconds an option gives, when it was given; false with *error when they are not a whole
// number from 1 to ConnectionSettings::kMaxTimeout.
bool readSeconds(const QCommandLineParser &parser, const QCommandLineOption &option, int *seconds,
                 QString *error) {
    // An option left out is no error: *seconds keeps the default it already holds.
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    // Text such as "5s" or "2.5" fails the conversion, and 0 falls below the range. *seconds is
    // written only after this check.
    if (!ok || value < 1 || value > ConnectionSettings::kMaxTimeout) {
        *error = QStringLiteral("--%1 expects a whole number of seconds from 1 to %2, not '%3'")
                     .arg(option.names().constFirst())
                     .arg(ConnectionSettings::kMaxTimeout)
                     .arg(parser.value(option));
        return false;
    }
    *seconds = value;
    return true;
}

}  // namespace

void ConnectionOptions::addTo(QCommandLineParser &parser) const {
    parser.addOptions(
        {m_sqlite, m_pg, m_odbc, m_user, m_passwordEnv, m_connectTimeout, m_queryTimeout});
}

bool ConnectionOptions::given(const QCommandLineParser &parser) const {
    return parser.isSet(m_sqlite) || parser.isSet(m_pg) || parser.isSet(m_odbc);
}

std::optional<ConnectionSettings> ConnectionOptions::settings(const QCommandLineParser &parser,
                                                              QString *error) const {
    const int given =
        int(parser.isSet(m_sqlite)) + int(parser.isSet(m_pg)) + int(parser.isSet(m_odbc));
    // None is refused as well as two or three. After this, the last branch below can only mean
    // --odbc.
    if (given != 1) {
        *error = QStringLiteral("give exactly one of --sqlite, --pg and --odbc");
        return std::nullopt;
    }
    ConnectionSettings s;
    s.user = parser.value(m_user);
    // Set only when given, as an option without a value reads as empty text and would wipe out the
    // default variable name.
    if (parser.isSet(m_passwordEnv))
        s.passwordVariable = parser.value(m_passwordEnv);
    if (parser.isSet(m_sqlite)) {
        s.backend = ConnectionSettings::Backend::SQLite;
        s.file = parser.value(m_sqlite);
    } else if (parser.isSet(m_pg)) {
        // "db1:5433/sales" gives host "db1", port "5433" and database "sales". The host ends at
        // the first colon or slash, while the database takes everything after that slash, further
        // slashes included.
        static const QRegularExpression re(QStringLiteral(R"(^([^:/]+)(?::(\d+))?/(.+)$)"));
        const auto m = re.match(parser.value(m_pg));
        if (!m.hasMatch()) {
            *error = QStringLiteral("--pg expects host[:port]/database");
            return std::nullopt;
        }
        s.backend = ConnectionSettings::Backend::PostgreSQL;
        s.host = m.captured(1);
        // With "db1/sales" the port group is empty and the settings' default port stands.
        if (!m.captured(2).isEmpty())
            s.port = m.captured(2).toInt();
        s.database = m.captured(3);
    } else {
        s.backend = ConnectionSettings::Backend::ODBC;
        s.odbc = parser.value(m_odbc);
    }
    if (!readSeconds(parser, m_connectTimeout, &s.connectTimeout, error) ||
        !readSeconds(parser, m_queryTimeout, &s.queryTimeout, error))
        return std::nullopt;
    if (s.needsPassword() && s.user.isEmpty()) {
        *error = QStringLiteral("--user is required with --pg and --odbc");
        return std::nullopt;
    }
    return s;
}

}  // namespace fv::cli
