#pragma once

#include "platform/db/transaction.h"

#include <QCommandLineParser>

#include <optional>

namespace fv::cli {

// The connection options shared by the commands that read the database:
//   --sqlite FILE | --pg HOST[:PORT]/DATABASE | --odbc "DRIVER={...};SERVER=...;..."
//   --user NAME, --password-env VARIABLE (the password is read from that variable),
//   --connect-timeout SECONDS, --query-timeout SECONDS.
class ConnectionOptions {
  public:
    void addTo(QCommandLineParser &parser) const;
    // Whether any of --sqlite, --pg and --odbc was given.
    bool given(const QCommandLineParser &parser) const;
    // The settings the parsed options describe; nullopt with *error when they are incomplete.
    std::optional<ConnectionSettings> settings(const QCommandLineParser &parser,
                                               QString *error) const;

  private:
    QCommandLineOption m_sqlite{QStringLiteral("sqlite"),
                                QStringLiteral("SQLite database file (read-only)."),
                                QStringLiteral("file")};
    QCommandLineOption m_pg{QStringLiteral("pg"), QStringLiteral("PostgreSQL server and database."),
                            QStringLiteral("host[:port]/database")};
    QCommandLineOption m_odbc{QStringLiteral("odbc"),
                              QStringLiteral("ODBC connection string without UID and PWD."),
                              QStringLiteral("string")};
    QCommandLineOption m_user{QStringLiteral("user"), QStringLiteral("Login name."),
                              QStringLiteral("name")};
    QCommandLineOption m_connectTimeout{
        QStringLiteral("connect-timeout"),
        QStringLiteral("Seconds the server may take to let the session in (default 10)."),
        QStringLiteral("seconds")};
    QCommandLineOption m_queryTimeout{
        QStringLiteral("query-timeout"),
        QStringLiteral("Seconds the server may take to answer one statement (default 60)."),
        QStringLiteral("seconds")};
    QCommandLineOption m_passwordEnv{
        QStringLiteral("password-env"),
        QStringLiteral(
            "Environment variable holding the password (default FERROVANE_DB_PASSWORD)."),
        QStringLiteral("variable")};
};

}  // namespace fv::cli
