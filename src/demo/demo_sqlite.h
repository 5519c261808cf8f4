#pragma once

#include "demo/demo_rows.h"
#include "platform/result.h"

#include <QString>

#include <array>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace fv::demo_sqlite {

// A new SQLite file written through SQLite's own interface: no journal, no syncing, one lock
// held throughout and a page cache large enough for the tables and the indexes being built.
// The connection may be used by one thread at a time, not necessarily the one that opened it.
class DemoFile {
  public:
    // Creates path; an existing file there is written over.
    static Result<std::unique_ptr<DemoFile>> create(const QString &path);
    ~DemoFile();
    DemoFile(const DemoFile &) = delete;
    DemoFile &operator=(const DemoFile &) = delete;

    Result<void> exec(const QString &sql);
    // Attaches the SQLite file at path under the schema name.
    Result<void> attach(const QString &path, const char *schema);
    // Closes the file; an error, with what SQLite said, if it could not.
    Result<void> close();
    sqlite3 *connection() const { return m_connection; }

  private:
    DemoFile(const QString &path, sqlite3 *connection);
    QString m_path;
    sqlite3 *m_connection;
};

// Prepared inserts into the demo tables of a DemoFile.
class SqliteInserter final : public demo_rows::Inserter {
  public:
    static Result<std::unique_ptr<SqliteInserter>> prepare(DemoFile &file);
    ~SqliteInserter() override;
    SqliteInserter(const SqliteInserter &) = delete;
    SqliteInserter &operator=(const SqliteInserter &) = delete;

    bool insert(demo_rows::Table table, std::span<const demo_rows::Cell> row) override;
    QString error() const override { return m_error; }

  private:
    explicit SqliteInserter(sqlite3 *connection) : m_connection(connection) {}
    sqlite3 *m_connection;
    std::array<sqlite3_stmt *, demo_rows::kTableCount> m_statements{};
    QString m_error;
};

}  // namespace fv::demo_sqlite
