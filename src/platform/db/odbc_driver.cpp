/*
 * Asks the ODBC driver manager which library stands behind a driver name, and reaches statements
 * through the raw handles Qt exposes. The family is judged from the library's file name, so a
 * lookup that finds nothing falls back to judging the given text itself. The log cleanup is
 * separate: it compares two listings of /tmp, one taken at construction and one at removal.
 */
#include "platform/db/odbc_driver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

namespace fv {

namespace {

// The library registered for a driver description: the "Driver=" attribute SQLDrivers gives.
QString registeredLibrary(const QString &description) {
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return QString();
    // The driver manager refuses SQLDrivers on an environment whose ODBC version is not yet set.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    QString library;
    SQLCHAR name[256];
    SQLCHAR attributes[4096];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // Ends at the first match that names a library, or when SQLDrivers returns SQL_NO_DATA; a
    // match without "Driver=" lets the search go on.
    while (library.isEmpty() &&
           SQL_SUCCEEDED(SQLDrivers(env, direction, name, sizeof name, &nameLength, attributes,
                                    sizeof attributes, &attributesLength))) {
        direction = SQL_FETCH_NEXT;
        if (QString::fromUtf8(reinterpret_cast<const char *>(name))
                .compare(description, Qt::CaseInsensitive) != 0)
            continue;
        // "key=value\0key=value\0\0"
        for (const char *pair = reinterpret_cast<const char *>(attributes); *pair;
             pair += qstrlen(pair) + 1) {
            const QString text = QString::fromUtf8(pair);
            // The prefix is seven characters: "Driver=/opt/libtdsodbc.so" leaves
            // "/opt/libtdsodbc.so".
            if (text.startsWith(QLatin1String("Driver="), Qt::CaseInsensitive))
                library = text.mid(7).trimmed();
        }
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return library;
}

}  // namespace

QString odbcDriverLibrary(const QString &driver) {
    const QString registered = registeredLibrary(driver);
    return registered.isEmpty() ? driver : registered;
}

// A path such as "/opt/psqlodbcw.so" is cut to "psqlodbcw.so" and gives PsqlOdbc; an unregistered
// description matching neither prefix gives Other.
OdbcDriverFamily odbcDriverFamily(const QString &driver) {
    const QString file = QFileInfo(odbcDriverLibrary(driver)).fileName();
    if (file.startsWith(QLatin1String("psqlodbc"), Qt::CaseInsensitive))
        return OdbcDriverFamily::PsqlOdbc;
    if (file.startsWith(QLatin1String("libtdsodbc"), Qt::CaseInsensitive))
        return OdbcDriverFamily::FreeTds;
    return OdbcDriverFamily::Other;
}

void *odbcHandle(const QVariant &handle) {
    // Qt gives the handle as a void*, or under its ODBC name.
    if (handle.metaType() != QMetaType::fromType<void *>() &&
        qstrcmp(handle.typeName(), "SQLHANDLE") != 0)
        return nullptr;
    // constData() points at the stored handle, not at what it refers to, hence the dereference;
    // the type check above must come first.
    return *static_cast<const SQLHANDLE *>(handle.constData());
}

bool setOdbcQueryTimeout(const QVariant &statementHandle, int seconds) {
    SQLHANDLE statement = odbcHandle(statementHandle);
    if (!statement)
        return false;
    // An integer attribute travels in the pointer argument itself, not by address. A driver that
    // substitutes another timeout reports SQL_SUCCESS_WITH_INFO, which counts as success here.
    return SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                                        reinterpret_cast<SQLPOINTER>(SQLULEN(seconds)), 0));
}

// Construct before the connection can write its log, and call removeNew() after the disconnect.
PsqlOdbcLogs::PsqlOdbcLogs() : m_before(present()) {}

QStringList PsqlOdbcLogs::present() {
    const passwd *account = getpwuid(getuid());
    // User "ana" in process 4321 gives "ana4321.log", which keeps other processes' logs out of the
    // listing.
    const QString tail = QStringLiteral("%1%2.log")
                             .arg(account ? QString::fromLocal8Bit(account->pw_name) : QString())
                             .arg(QCoreApplication::applicationPid());
    // Named after the program when the driver finds its name, after the user alone otherwise.
    return QDir(QStringLiteral("/tmp"))
        .entryList({QStringLiteral("psqlodbc_*_") + tail, QStringLiteral("mylog_*_") + tail,
                    QStringLiteral("psqlodbc_") + tail, QStringLiteral("mylog_") + tail},
                   QDir::Files);
}

void PsqlOdbcLogs::removeNew() const {
    for (const QString &name : present()) {
        if (!m_before.contains(name))
            QFile::remove(QDir(QStringLiteral("/tmp")).filePath(name));
    }
}

}  // namespace fv
