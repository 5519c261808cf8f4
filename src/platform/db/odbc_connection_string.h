#pragma once

#include "platform/result.h"

#include <QList>
#include <QString>

#include <optional>

namespace fv {

// The ODBC drivers whose reading of a connection string differs: psqlODBC keeps the braces
// of every value but the password's and cannot take a login name from UID; FreeTDS ends a
// braced value at its first "};" and does not undouble "}}"; the others follow the ODBC rules.
enum class OdbcDriverFamily { PsqlOdbc, FreeTds, Other };

// What Qt's ODBC driver is given to connect: the connection string as its database name and
// the login it appends as ";UID=<user>;PWD=<password>", each written as the driver reads it.
struct OdbcOpenArguments {
    QString databaseName;
    QString user;
    QString password;
};

// An ODBC connection string taken apart and checked against the keywords this layer accepts
// (driver, server, port, database and the transport options of FreeTDS, the SQL Server
// drivers and psqlODBC). The login is never part of it: openArguments() adds it, so a password
// holding ';' or '}' cannot change the meaning of the string.
class OdbcConnectionString {
  public:
    struct Attribute {
        QString key;
        QString value;
    };

    // Parses "KEY=value;KEY={braced value};...". Refuses unknown keywords, UID/PWD, malformed
    // pairs, a PORT or TDS_Version outside its values, a ReadOnly other than 1, and a value
    // holding ".dsn" (Qt's ODBC driver takes such a string for a file DSN).
    static Result<OdbcConnectionString> parse(const QString &text);

    // The string as given, keywords in their usual spelling; for messages.
    QString text() const;
    // The arguments for a driver of the family: the attributes, what keeps the session
    // read-only and the driver's logs off, and the login. An error when the driver
    // cannot receive one of the values, or is FreeTDS without a TDS_Version (it then ignores
    // the login timeout).
    Result<OdbcOpenArguments> openArguments(OdbcDriverFamily family, const QString &user,
                                            const QString &password) const;

    // The value of an accepted keyword, spelt as usual ("TDS_Version"); empty when not given.
    QString value(const QString &key) const;
    QString driver() const;
    const QList<Attribute> &attributes() const { return m_attributes; }

  private:
    QList<Attribute> m_attributes;
};

}  // namespace fv
