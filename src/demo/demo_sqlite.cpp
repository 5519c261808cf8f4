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

Result<std::unique_ptr<DemoFile>> DemoFile::create(const QString &path) {
    stopCountingMemory();
    sqlite3 *connection = nullptr;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const Error opened{path, QStringLiteral("não foi possível abrir: %1")
                                     .arg(connection ? sqliteError(connection)
                                                     : QString::fromUtf8(sqlite3_errstr(rc)))};
        sqlite3_close(connection);
        return opened;
    }
    std::unique_ptr<DemoFile> file(new DemoFile(path, connection));
    if (Result<void> set = file->exec(QString::fromLatin1(kSettings)); !set)
        return set.error();
    return file;
}

DemoFile::DemoFile(const QString &path, sqlite3 *connection)
    : m_path(path), m_connection(connection) {}

DemoFile::~DemoFile() {
    sqlite3_close(m_connection);
}

Result<void> DemoFile::exec(const QString &sql) {
    char *message = nullptr;
    if (sqlite3_exec(m_connection, sql.toUtf8().constData(), nullptr, nullptr, &message) ==
        SQLITE_OK)
        return {};
    const Error failed{sql.left(60), QString::fromUtf8(message)};
    sqlite3_free(message);
    return failed;
}

Result<void> DemoFile::attach(const QString &path, const char *schema) {
    const std::string sql = std::string("ATTACH DATABASE ? AS ") + schema;
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(m_connection, sql.c_str(), -1, &statement, nullptr);
    const QByteArray name = QFile::encodeName(path);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(statement, 1, name.constData(), static_cast<int>(name.size()),
                               SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return Error{path,
                     QStringLiteral("não foi possível anexar: %1").arg(sqliteError(m_connection))};
    return {};
}

Result<void> DemoFile::close() {
    if (sqlite3_close(m_connection) != SQLITE_OK)
        return Error{m_path,
                     QStringLiteral("não foi possível fechar: %1").arg(sqliteError(m_connection))};
    m_connection = nullptr;
    return {};
}

Result<std::unique_ptr<SqliteInserter>> SqliteInserter::prepare(DemoFile &file) {
    std::unique_ptr<SqliteInserter> inserter(new SqliteInserter(file.connection()));
    for (int t = 0; t < demo_rows::kTableCount; ++t) {
        const auto table = static_cast<demo_rows::Table>(t);
        const std::string sql = demo_rows::insertStatement(table, {});
        if (sqlite3_prepare_v3(file.connection(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                               &inserter->m_statements[static_cast<std::size_t>(t)],
                               nullptr) != SQLITE_OK)
            return Error{{},
                         QStringLiteral("não foi possível preparar a inserção em %1: %2")
                             .arg(QLatin1String(demo_rows::shapeOf(table).name),
                                  sqliteError(file.connection()))};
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
            QStringLiteral("falha na inserção em %1: %2")
                .arg(QLatin1String(demo_rows::shapeOf(table).name), sqliteError(m_connection));
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

}  // namespace fv::demo_sqlite
