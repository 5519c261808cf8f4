#include "demo/demo_sqlite.h"

#include <QFile>

#include <sqlite3.h>

#include <string>

namespace fv::demo_sqlite {

namespace {

QString sqliteError(sqlite3 *connection) {
    return QString::fromUtf8(sqlite3_errmsg(connection));
}

// A cache of 32 MiB a connection (the size is in KiB when negative): a larger one holding the
// whole file was no faster at scale 125 and took four times the memory (730 MB against 180).
const char *const kSettings =
    "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
    "PRAGMA locking_mode = EXCLUSIVE; PRAGMA cache_size = -32768";

// SQLite's count of the memory it uses takes one lock, shared by every connection, on each
// allocation, and the demo's connections writing at once on threads of their own would mostly
// wait on it. The count (read by sqlite3_memory_used and the soft heap limit, which this
// program does not use) is turned off, for the process, unless SQLite already started, when
// sqlite3_config refuses and the files are written all the same.
void stopCountingMemory() {
    static const int refused = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(refused);
}

}  // namespace

std::unique_ptr<DemoFile> DemoFile::create(const QString &path, QString *error) {
    stopCountingMemory();
    sqlite3 *connection = nullptr;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2")
                         .arg(path, connection ? sqliteError(connection)
                                               : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close(connection);
        return nullptr;
    }
    std::unique_ptr<DemoFile> file(new DemoFile(path, connection));
    if (!file->exec(QString::fromLatin1(kSettings), error))
        return nullptr;
    return file;
}

DemoFile::DemoFile(const QString &path, sqlite3 *connection)
    : m_path(path), m_connection(connection) {}

DemoFile::~DemoFile() {
    sqlite3_close(m_connection);
}

bool DemoFile::exec(const QString &sql, QString *error) {
    char *message = nullptr;
    if (sqlite3_exec(m_connection, sql.toUtf8().constData(), nullptr, nullptr, &message) ==
        SQLITE_OK)
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(sql.left(60), QString::fromUtf8(message));
    sqlite3_free(message);
    return false;
}

bool DemoFile::attach(const QString &path, const char *schema, QString *error) {
    const std::string sql = std::string("ATTACH DATABASE ? AS ") + schema;
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(m_connection, sql.c_str(), -1, &statement, nullptr);
    const QByteArray name = QFile::encodeName(path);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(statement, 1, name.constData(), static_cast<int>(name.size()),
                               SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && error)
        *error = QStringLiteral("cannot attach %1: %2").arg(path, sqliteError(m_connection));
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

bool DemoFile::close(QString *error) {
    if (sqlite3_close(m_connection) != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot close %1: %2").arg(m_path, sqliteError(m_connection));
        return false;
    }
    m_connection = nullptr;
    return true;
}

std::unique_ptr<SqliteInserter> SqliteInserter::prepare(DemoFile &file, QString *error) {
    std::unique_ptr<SqliteInserter> inserter(new SqliteInserter(file.connection()));
    for (int t = 0; t < demo_rows::kTableCount; ++t) {
        const auto table = static_cast<demo_rows::Table>(t);
        const std::string sql = demo_rows::insertStatement(table, {});
        if (sqlite3_prepare_v3(file.connection(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                               &inserter->m_statements[static_cast<std::size_t>(t)],
                               nullptr) != SQLITE_OK) {
            if (error)
                *error = QStringLiteral("cannot prepare the insert into %1: %2")
                             .arg(QLatin1String(demo_rows::shapeOf(table).name),
                                  sqliteError(file.connection()));
            return nullptr;
        }
    }
    return inserter;
}

SqliteInserter::~SqliteInserter() {
    for (sqlite3_stmt *statement : m_statements)
        sqlite3_finalize(statement);
}

bool SqliteInserter::insert(demo_rows::Table table, std::span<const demo_rows::Cell> row) {
    using Kind = demo_rows::Cell::Kind;
    sqlite3_stmt *statement = m_statements[static_cast<std::size_t>(table)];
    int column = 0, rc = SQLITE_OK;
    for (const demo_rows::Cell &cell : row) {
        ++column;
        switch (cell.kind) {
            case Kind::Null:
                rc = sqlite3_bind_null(statement, column);
                break;
            case Kind::Integer:
                rc = sqlite3_bind_int64(statement, column, cell.integer);
                break;
            case Kind::Text:
                rc = sqlite3_bind_text(statement, column, cell.text.data(),
                                       static_cast<int>(cell.text.size()), SQLITE_STATIC);
                break;
        }
        if (rc != SQLITE_OK)
            break;
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE)
        m_error =
            QStringLiteral("insert into %1 failed: %2")
                .arg(QLatin1String(demo_rows::shapeOf(table).name), sqliteError(m_connection));
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

}  // namespace fv::demo_sqlite
