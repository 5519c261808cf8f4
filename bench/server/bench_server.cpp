// Retrieval of the biggest list at about 1,000,000 rows from PostgreSQL, through the engine
// against floors that run the same SQL on the same server and store nothing:
//  - libpq: the SQL sent, its rows taken in single-row mode, each value's text and length
//    read and summed;
//  - ODBC through psqlODBC, with the product's connection string: SQLExecDirect, SQLFetch and
//    SQLGetData of each column as the driver's text, its length and last byte summed;
//  - the engine: DataView::retrieve of the view (its sort included), through QPSQL and through
//    QODBC on the same driver.
// The servants and appointments of the SQLite demo database at the scale of about 1,000,000
// appointments are copied into schema dbo of the bench database first (once per content).
// Each retrieval runs in a process of its own, five times a side in turn; the best time and the
// lowest peak of each side count. The peak is the growth of resident memory over the
// retrieval, against the stored payload: the Latin-1 bytes of every non-NULL text, 8 per
// non-NULL number or date-time and a bit per cell. Every side counts the rows and the NULLs;
// they must agree, and the engine's lists on both drivers must hold the same values in the same
// order as the same view retrieved from the SQLite file.
//
// The server is the one tools/test-postgres.sh starts (FERROVANE_TEST_PG_*); without one the
// program says it skipped.
//
// --check: the demo at its smallest, every side once in this process, no time taken; exits 77
// (skipped) without a server, unless FERROVANE_TEST_REQUIRE_SERVER=1.

#include "bench_server_db.h"
#include "bench_support.h"
#include "connected_list.h"
#include "demo/demo_data.h"
#include "platform/db/odbc_driver.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

using namespace fv;

namespace {

constexpr int kScale = 125;  // about 1,000,000 appointments
constexpr int kCheckScale = 1;
constexpr int kRuns = 5;
constexpr int kSkipped = 77;

const QString kView = QStringLiteral("bench_list");

int fail(const QString &what) {
    std::fprintf(stderr, "bench_server: %s\n", qPrintable(what));
    return 1;
}

// What a side read: its rows and NULLs, a sum over the values (floors) or the digest of every
// cell in row order (engine), and the engine's stored payload and row buffer.
struct Reading {
    unsigned long long rows = 0, nulls = 0, digest = 0;
    std::size_t storedBytes = 0, bufferBytes = 0;
    QString error;
};

// The sum a floor keeps of a value's text.
unsigned long long textSum(const char *text, long size) {
    return static_cast<unsigned long long>(size) +
           (size > 0 ? static_cast<unsigned char>(text[size - 1]) : 0);
}

class LibpqFloor {
  public:
    explicit LibpqFloor(const bench::BenchServer &server)
        : m_connection(PQconnectdb(server.conninfo().constData())) {}
    ~LibpqFloor() { PQfinish(m_connection); }
    LibpqFloor(const LibpqFloor &) = delete;
    LibpqFloor &operator=(const LibpqFloor &) = delete;

    QString error() const {
        return PQstatus(m_connection) == CONNECTION_OK ? QString() : lastError();
    }

    Reading read(const QByteArray &sql) const {
        Reading r;
        if (!PQsendQuery(m_connection, sql.constData()) || !PQsetSingleRowMode(m_connection)) {
            r.error = lastError();
            return r;
        }
        while (PGresult *result = PQgetResult(m_connection)) {
            const ExecStatusType status = PQresultStatus(result);
            if (status == PGRES_SINGLE_TUPLE) {
                const int columns = PQnfields(result);
                for (int c = 0; c < columns; ++c) {
                    if (PQgetisnull(result, 0, c))
                        ++r.nulls;
                    else
                        r.digest += textSum(PQgetvalue(result, 0, c), PQgetlength(result, 0, c));
                }
                ++r.rows;
            } else if (status != PGRES_TUPLES_OK && r.error.isEmpty()) {
                r.error = lastError();
            }
            PQclear(result);
        }
        return r;
    }

  private:
    QString lastError() const {
        return QStringLiteral("libpq: ") +
               QString::fromUtf8(PQerrorMessage(m_connection)).trimmed();
    }
    PGconn *m_connection;
};

class OdbcFloor {
  public:
    explicit OdbcFloor(const bench::BenchServer &server) {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        QByteArray text = server.odbcConnectionString();
        const SQLRETURN rc = SQLDriverConnect(
            m_dbc, nullptr, reinterpret_cast<SQLCHAR *>(text.data()),
            static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        m_connected = SQL_SUCCEEDED(rc);
        if (!m_connected)
            m_error = diagnostic(SQL_HANDLE_DBC, m_dbc);
    }
    ~OdbcFloor() {
        if (m_connected)
            SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_logs.removeNew();  // what a registration that turns psqlODBC's logs on wrote
    }
    OdbcFloor(const OdbcFloor &) = delete;
    OdbcFloor &operator=(const OdbcFloor &) = delete;

    const QString &error() const { return m_error; }

    Reading read(QByteArray sql) const {
        Reading r;
        SQLHSTMT statement = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &statement);
        SQLSMALLINT columns = 0;
        if (!SQL_SUCCEEDED(SQLExecDirect(statement, reinterpret_cast<SQLCHAR *>(sql.data()),
                                         static_cast<SQLINTEGER>(sql.size()))) ||
            !SQL_SUCCEEDED(SQLNumResultCols(statement, &columns))) {
            r.error = diagnostic(SQL_HANDLE_STMT, statement);
        }
        char value[256];
        SQLRETURN fetched = SQL_NO_DATA;
        while (r.error.isEmpty() && SQL_SUCCEEDED(fetched = SQLFetch(statement))) {
            for (SQLUSMALLINT c = 1; c <= columns; ++c) {
                SQLLEN size = 0;
                if (!SQL_SUCCEEDED(
                        SQLGetData(statement, c, SQL_C_CHAR, value, sizeof value, &size))) {
                    r.error = diagnostic(SQL_HANDLE_STMT, statement);
                    break;
                }
                if (size == SQL_NULL_DATA)
                    ++r.nulls;
                else
                    r.digest += textSum(value, std::min<SQLLEN>(size, sizeof value - 1));
            }
            ++r.rows;
        }
        if (r.error.isEmpty() && fetched != SQL_NO_DATA)
            r.error = diagnostic(SQL_HANDLE_STMT, statement);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return r;
    }

  private:
    static QString diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
        SQLCHAR state[6] = {}, message[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length);
        return QStringLiteral("ODBC: %1 %2")
            .arg(QString::fromLatin1(reinterpret_cast<const char *>(state)),
                 QString::fromUtf8(reinterpret_cast<const char *>(message)));
    }

    PsqlOdbcLogs m_logs;
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_connected = false;
    QString m_error;
};

enum class Side { Libpq, Qpsql, Odbc, Qodbc, Sqlite };
constexpr const char *kSideNames[] = {"libpq", "qpsql", "odbc", "qodbc", "sqlite"};

// Tags of a cell in a digest, then its payload.
enum class Tag : unsigned char { Null, Text, Number, DateTime };

// Untimed, after a retrieval: the digest of every cell in row order, the NULLs and the stored
// payload of the list.
Reading summarize(const DataView &view) {
    Reading r;
    bench::Digest d;
    const int columns = static_cast<int>(view.view()->columnTypes.size());
    for (long row = 1; row <= view.rowCount(); ++row) {
        for (int c = 0; c < columns; ++c) {
            const Value v = view.getItem(row, c);
            if (v.isNull()) {
                ++r.nulls;
                d.add(Tag::Null);
            } else if (v.isString()) {
                const QString &s = v.asString();
                d.add(Tag::Text);
                d.add(s.constData(), static_cast<std::size_t>(s.size()) * sizeof(QChar));
                r.storedBytes += static_cast<std::size_t>(s.size());  // Latin-1
            } else {
                const bool number = v.isInteger();
                d.add(number ? Tag::Number : Tag::DateTime);
                d.add(number ? v.asInteger() : v.asDateTime().toMSecsSinceEpoch());
                r.storedBytes += 8;
            }
        }
    }
    r.rows = static_cast<unsigned long long>(view.rowCount());
    r.digest = d.value();
    r.storedBytes += (static_cast<std::size_t>(r.rows) * columns + 7) / 8;
    r.bufferBytes = view.rowBufferBytes();
    return r;
}

// Every side ready to read: the engine's list on its connection, or a floor's connection.
class Sides {
  public:
    Sides(const bench::BenchServer &server, const QString &demoPath)
        : m_server(server), m_demoPath(demoPath) {
        m_error = bench::loadViewFile(m_registry, QStringLiteral(FERROVANE_BENCH_VIEW));
    }
    const QString &error() const { return m_error; }

    // Connects the side; the error, empty when it is ready.
    QString open(Side side) {
        switch (side) {
            case Side::Libpq:
                m_libpq = std::make_unique<LibpqFloor>(m_server);
                return m_libpq->error();
            case Side::Odbc:
                m_odbc = std::make_unique<OdbcFloor>(m_server);
                return m_odbc->error();
            case Side::Qpsql:
            case Side::Qodbc:
            case Side::Sqlite:
                m_list = std::make_unique<bench::ConnectedList>(m_registry);
                if (side == Side::Sqlite)
                    return m_list->open(kView, m_demoPath);
                return m_list->open(
                    kView,
                    m_server.settings(side == Side::Qpsql ? ConnectionSettings::Backend::PostgreSQL
                                                          : ConnectionSettings::Backend::ODBC),
                    m_server.password);
        }
        return QString();
    }

    // The side's retrieval, timed by the caller; an engine's list is summarized by finish().
    Reading read(Side side) {
        const QByteArray sql = m_registry.find(kView)->statement.positionalSql().toUtf8();
        switch (side) {
            case Side::Libpq:
                return m_libpq->read(sql);
            case Side::Odbc:
                return m_odbc->read(sql);
            default:
                break;
        }
        Reading r;
        if (m_list->view.retrieve() < 0)
            r.error = m_list->view.lastError();
        return r;
    }

    Reading finish(Side side, Reading read) const {
        if (side == Side::Libpq || side == Side::Odbc || !read.error.isEmpty())
            return read;
        return summarize(m_list->view);
    }

  private:
    const bench::BenchServer &m_server;
    QString m_demoPath;
    ViewRegistry m_registry;
    QString m_error;
    std::unique_ptr<LibpqFloor> m_libpq;
    std::unique_ptr<OdbcFloor> m_odbc;
    std::unique_ptr<bench::ConnectedList> m_list;
};

// Child process: one retrieval of one side; prints "ms peak_kb rows nulls digest stored_bytes
// buffer_bytes".
int runCase(const bench::BenchServer &server, const char *name, const QString &demoPath) {
    const auto *found = std::find_if(std::begin(kSideNames), std::end(kSideNames),
                                     [&](const char *n) { return std::strcmp(n, name) == 0; });
    if (found == std::end(kSideNames))
        return fail(QStringLiteral("no side %1").arg(QString::fromLocal8Bit(name)));
    const auto side = static_cast<Side>(found - std::begin(kSideNames));
    Sides sides(server, demoPath);
    QString error = sides.error();
    if (error.isEmpty())
        error = sides.open(side);
    if (!error.isEmpty())
        return fail(error);
    const long before = bench::residentKb();
    bench::resetPeakResident();
    const auto start = std::chrono::steady_clock::now();
    Reading read = sides.read(side);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long peakKb = bench::peakResidentKb() - before;
    read = sides.finish(side, std::move(read));
    if (!read.error.isEmpty())
        return fail(read.error);
    std::printf("%f %ld %llu %llu %llu %zu %zu\n", ms, peakKb, read.rows, read.nulls, read.digest,
                read.storedBytes, read.bufferBytes);
    return 0;
}

struct Figures {
    double ms = 1e300;
    long peakKb = -1;
    Reading reading;
};

bool measure(Side side, const QString &demoPath, Figures &best) {
    const auto out = bench::runSelf(std::string("--case ") + kSideNames[static_cast<int>(side)] +
                                    " '" + demoPath.toStdString() + "'");
    double ms = 0;
    long peakKb = 0;
    Reading r;
    if (!out || std::sscanf(out->c_str(), "%lf %ld %llu %llu %llu %zu %zu", &ms, &peakKb, &r.rows,
                            &r.nulls, &r.digest, &r.storedBytes, &r.bufferBytes) != 7)
        return false;
    best.ms = std::min(best.ms, ms);
    best.peakKb = best.peakKb < 0 ? peakKb : std::min(best.peakKb, peakKb);
    best.reading = r;
    return true;
}

// The first way in which a side's reading differs from the SQLite list's; empty when none.
QString disagreement(Side side, const Reading &r, const Reading &sqlite) {
    const bool floor = side == Side::Libpq || side == Side::Odbc;
    QString what;
    if (r.rows != sqlite.rows)
        what = QStringLiteral("%1 rows, %2 from SQLite").arg(r.rows).arg(sqlite.rows);
    else if (r.nulls != sqlite.nulls)
        what = QStringLiteral("%1 NULLs, %2 from SQLite").arg(r.nulls).arg(sqlite.nulls);
    else if (!floor && r.digest != sqlite.digest)
        what = QStringLiteral("other values than from SQLite");
    return what.isEmpty() ? what
                          : QString::fromLatin1(kSideNames[static_cast<int>(side)]) +
                                QStringLiteral(": ") + what;
}

constexpr Side kMeasured[] = {Side::Libpq, Side::Qpsql, Side::Odbc, Side::Qodbc};

int check(const bench::BenchServer &server, const QString &demoPath) {
    Sides sides(server, demoPath);
    if (!sides.error().isEmpty())
        return fail(sides.error());
    Reading sqlite;
    for (const Side side : {Side::Sqlite, Side::Libpq, Side::Qpsql, Side::Odbc, Side::Qodbc}) {
        if (const QString error = sides.open(side); !error.isEmpty())
            return fail(error);
        const Reading r = sides.finish(side, sides.read(side));
        if (!r.error.isEmpty())
            return fail(r.error);
        if (side == Side::Sqlite)
            sqlite = r;
        else if (const QString differs = disagreement(side, r, sqlite); !differs.isEmpty())
            return fail(differs);
    }
    std::printf(
        "bench_server: libpq, ODBC and the engine through QPSQL and QODBC agree with "
        "SQLite on %llu rows\n",
        sqlite.rows);
    return 0;
}

int measureAll(const QString &demoPath) {
    Figures sqlite, figures[std::size(kMeasured)];
    if (!measure(Side::Sqlite, demoPath, sqlite))
        return fail(QStringLiteral("the SQLite retrieval failed"));
    for (int i = 0; i < kRuns; ++i) {  // in turn, so every side sees the same machine load
        for (std::size_t s = 0; s < std::size(kMeasured); ++s) {
            if (!measure(kMeasured[s], demoPath, figures[s]))
                return fail(
                    QStringLiteral("a retrieval failed: %1")
                        .arg(QString::fromLatin1(kSideNames[static_cast<int>(kMeasured[s])])));
        }
    }
    for (std::size_t s = 0; s < std::size(kMeasured); ++s) {
        if (const QString differs = disagreement(kMeasured[s], figures[s].reading, sqlite.reading);
            !differs.isEmpty())
            return fail(differs);
    }
    const Figures &libpq = figures[0], &qpsql = figures[1], &odbc = figures[2], &qodbc = figures[3];
    const double stored = static_cast<double>(sqlite.reading.storedBytes);
    std::printf("server.retrieve_rows: %llu\n", sqlite.reading.rows);
    std::printf("server.pg_libpq_ms: %.1f\n", libpq.ms);
    std::printf("server.pg_dataview_ms: %.1f\n", qpsql.ms);
    std::printf("server.pg_to_libpq_ratio: %.2f (target <= 1.3)\n", qpsql.ms / libpq.ms);
    std::printf("server.stored_payload_bytes: %zu\n", sqlite.reading.storedBytes);
    std::printf("server.pg_row_buffer_bytes: %zu\n", qpsql.reading.bufferBytes);
    std::printf("server.pg_retrieve_peak_bytes: %.0f\n", qpsql.peakKb * 1024.0);
    std::printf("server.pg_retrieve_peak_to_payload_ratio: %.2f (target <= 1.5)\n",
                qpsql.peakKb * 1024.0 / stored);
    std::printf("server.odbc_floor_ms: %.1f\n", odbc.ms);
    std::printf("server.odbc_dataview_ms: %.1f\n", qodbc.ms);
    std::printf("server.odbc_to_floor_ratio: %.2f (target <= 1.3)\n", qodbc.ms / odbc.ms);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("ferrovane.db.info=false"));
    const bool checking = bench::checkMode(argc, argv);
    const std::optional<bench::BenchServer> server = bench::BenchServer::fromEnvironment();
    if (!server) {
        if (checking && qEnvironmentVariable("FERROVANE_TEST_REQUIRE_SERVER") == "1")
            return fail(QStringLiteral("FERROVANE_TEST_PG_* not set and a server is required"));
        std::printf("bench_server: skipped: no server (FERROVANE_TEST_PG_HOST unset)\n");
        return checking ? kSkipped : 0;
    }
    if (server->database.isEmpty()) {  // a server started by an older tools/test-postgres.sh
        std::printf(
            "bench_server: skipped: the server has no bench database "
            "(FERROVANE_TEST_PG_BENCH_DB unset)\n");
        return checking ? kSkipped : 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--case") == 0)
        return runCase(*server, argv[2], QString::fromLocal8Bit(argv[3]));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    if (const Result<void> made =
            generateDemoDatabase(path, checking ? kCheckScale : kScale, false);
        !made)
        return fail(made.error().toString());
    if (const QString error = bench::loadDemoRows(*server, path); !error.isEmpty())
        return fail(error);
    return checking ? check(*server, path) : measureAll(path);
}
