#include "app/cli/connection_options.h"

#include <QRegularExpression>

namespace fv::cli {

void ConnectionOptions::addTo(QCommandLineParser &parser) const {
    parser.addOptions({m_sqlite, m_pg, m_odbc, m_user, m_passwordEnv});
}

bool ConnectionOptions::given(const QCommandLineParser &parser) const {
    return parser.isSet(m_sqlite) || parser.isSet(m_pg) || parser.isSet(m_odbc);
}

std::optional<ConnectionSettings> ConnectionOptions::settings(const QCommandLineParser &parser,
                                                              QString *error) const {
    const int given =
        int(parser.isSet(m_sqlite)) + int(parser.isSet(m_pg)) + int(parser.isSet(m_odbc));
    if (given != 1) {
        *error = QStringLiteral("give exactly one of --sqlite, --pg and --odbc");
        return std::nullopt;
    }
    ConnectionSettings s;
    s.user = parser.value(m_user);
    if (parser.isSet(m_passwordEnv))
        s.passwordVariable = parser.value(m_passwordEnv);
    if (parser.isSet(m_sqlite)) {
        s.backend = ConnectionSettings::Backend::SQLite;
        s.file = parser.value(m_sqlite);
    } else if (parser.isSet(m_pg)) {
        static const QRegularExpression re(QStringLiteral(R"(^([^:/]+)(?::(\d+))?/(.+)$)"));
        const auto m = re.match(parser.value(m_pg));
        if (!m.hasMatch()) {
            *error = QStringLiteral("--pg expects host[:port]/database");
            return std::nullopt;
        }
        s.backend = ConnectionSettings::Backend::PostgreSQL;
        s.host = m.captured(1);
        if (!m.captured(2).isEmpty())
            s.port = m.captured(2).toInt();
        s.database = m.captured(3);
    } else {
        s.backend = ConnectionSettings::Backend::ODBC;
        s.odbc = parser.value(m_odbc);
    }
    if (s.needsPassword() && s.user.isEmpty()) {
        *error = QStringLiteral("--user is required with --pg and --odbc");
        return std::nullopt;
    }
    return s;
}

}  // namespace fv::cli
