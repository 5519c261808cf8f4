/*
 * Declares the connection options on a parser and turns what was parsed into ConnectionSettings.
 * addTo() has to run before the parser parses, given() and settings() after it. settings() stops
 * at the first thing wrong and returns it as an Error; it opens no connection and takes only the
 * name of the password's variable, not the password.
 */
#include "app/cli/connection_options.h"

#include <QRegularExpression>

namespace fv::cli {

namespace {

// The seconds an option gives into *seconds, when it was given; an Error when they are not a
// whole number from 1 to ConnectionSettings::kMaxTimeout.
Result<void> readSeconds(const QCommandLineParser &parser, const QCommandLineOption &option,
                         int *seconds) {
    // *seconds stays untouched, so the default that ConnectionSettings starts with holds.
    if (!parser.isSet(option))
        return {};
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    // ok is false for "abc", "1.5" or a number too large for int; "0" converts well but falls
    // below the range.
    if (!ok || value < 1 || value > ConnectionSettings::kMaxTimeout)
        return Error{QStringLiteral("--%1").arg(option.names().constFirst()),
                     QStringLiteral("espera um número inteiro de segundos de 1 a %1, não '%2'")
                         .arg(ConnectionSettings::kMaxTimeout)
                         .arg(parser.value(option))};
    *seconds = value;
    return {};
}

}  // namespace

void ConnectionOptions::addTo(QCommandLineParser &parser) const {
    parser.addOptions(
        {m_sqlite, m_pg, m_odbc, m_user, m_passwordEnv, m_connectTimeout, m_queryTimeout});
}

bool ConnectionOptions::given(const QCommandLineParser &parser) const {
    return parser.isSet(m_sqlite) || parser.isSet(m_pg) || parser.isSet(m_odbc);
}

Result<ConnectionSettings> ConnectionOptions::settings(const QCommandLineParser &parser) const {
    // Each isSet() counts as 0 or 1: no option gives 0, --sqlite with --pg gives 2, and both are
    // refused.
    const int given =
        int(parser.isSet(m_sqlite)) + int(parser.isSet(m_pg)) + int(parser.isSet(m_odbc));
    if (given != 1)
        return Error{{}, QStringLiteral("dê exatamente uma de --sqlite, --pg e --odbc")};
    ConnectionSettings s;
    s.user = parser.value(m_user);
    if (parser.isSet(m_passwordEnv))
        s.passwordVariable = parser.value(m_passwordEnv);
    if (parser.isSet(m_sqlite)) {
        s.backend = ConnectionSettings::Backend::SQLite;
        s.file = parser.value(m_sqlite);
    } else if (parser.isSet(m_pg)) {
        // "db1:5433/rh" gives host db1, port 5433 and database rh. In "db1/rh" the second group is
        // empty and the port keeps its initial value. The host ends at the first colon or slash;
        // the database takes all the rest, further slashes included.
        static const QRegularExpression re(QStringLiteral(R"(^([^:/]+)(?::(\d+))?/(.+)$)"));
        const auto m = re.match(parser.value(m_pg));
        if (!m.hasMatch())
            return Error{QStringLiteral("--pg"), QStringLiteral("espera servidor[:porta]/banco")};
        s.backend = ConnectionSettings::Backend::PostgreSQL;
        s.host = m.captured(1);
        if (!m.captured(2).isEmpty())
            s.port = m.captured(2).toInt();
        s.database = m.captured(3);
    } else {
        s.backend = ConnectionSettings::Backend::ODBC;
        s.odbc = parser.value(m_odbc);
    }
    if (const Result<void> read = readSeconds(parser, m_connectTimeout, &s.connectTimeout); !read)
        return read.error();
    if (const Result<void> read = readSeconds(parser, m_queryTimeout, &s.queryTimeout); !read)
        return read.error();
    // Asked only now, since the backend must be filled in first.
    if (s.needsPassword() && s.user.isEmpty())
        return Error{QStringLiteral("--user"), QStringLiteral("é obrigatório com --pg e --odbc")};
    return s;
}

}  // namespace fv::cli
