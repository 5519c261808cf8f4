#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace fv {

// An ODBC connection string taken apart and checked against the keywords this layer accepts
// (driver, server, port, database and the transport options of FreeTDS, the SQL Server
// drivers and psqlODBC). The login is never part of it: text() appends UID and PWD itself,
// so a password holding ';' or '}' cannot change the meaning of the string.
class OdbcConnectionString {
  public:
    struct Attribute {
        QString key;
        QString value;
    };

    // Parses "KEY=value;KEY={braced value};...". Refuses unknown keywords, UID/PWD, malformed
    // pairs, a PORT or TDS_Version outside its values and, for psqlODBC, a ReadOnly other
    // than 1.
    static std::optional<OdbcConnectionString> parse(const QString &text, QString *error);

    // The string to hand to the driver manager, with UID and PWD appended when given.
    QString text(const QString &user, const QString &password) const;
    const QList<Attribute> &attributes() const { return m_attributes; }
    bool isPostgreSQLDriver() const { return m_postgres; }

  private:
    QList<Attribute> m_attributes;
    bool m_postgres = false;
};

}  // namespace fv
