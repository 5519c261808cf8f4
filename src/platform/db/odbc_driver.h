#pragma once

#include "platform/db/odbc_connection_string.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace fv {

// The library the driver manager loads for a DRIVER keyword: the one odbcinst.ini registers
// under that name, else the value itself (a library given by its file name or path).
QString odbcDriverLibrary(const QString &driver);

// The family of the driver a DRIVER keyword names, told by its library, so that the name it
// was registered under does not matter.
OdbcDriverFamily odbcDriverFamily(const QString &driver);

// An ODBC handle as Qt's driver gives it (QSqlResult::handle(), QSqlDriver::handle());
// nullptr when the value holds none.
void *odbcHandle(const QVariant &handle);

// Sets the statement timeout of an ODBC statement, given as QSqlResult::handle() gives it;
// false when the handle is not an ODBC one or the driver refuses.
bool setOdbcQueryTimeout(const QVariant &statementHandle, int seconds);

// The log files of this process that psqlODBC writes in /tmp ("psqlodbc_<program>_<user><pid>.log"
// or "psqlodbc_<user><pid>.log", and the same with "mylog_"). When its odbcinst.ini registration
// turns logging on, it writes one at disconnect whatever the connection asked; removeNew() takes
// away those that were not there when this object was made.
class PsqlOdbcLogs {
  public:
    PsqlOdbcLogs();
    void removeNew() const;

  private:
    static QStringList present();
    QStringList m_before;
};

}  // namespace fv
