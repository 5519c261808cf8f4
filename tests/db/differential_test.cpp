/*
 * Compares the results of the shipped views and of some fixed statements across backends, with
 * SQLite as the reference. One route sends the SQL of the view definitions straight through the
 * session and compares rows regardless of order; the other retrieves each view through DataView
 * and compares the final order with that from a demo file whose rows were rewritten in reverse.
 * Both take their arguments from argumentsByView. OrderedShapeTest adds statements whose own ORDER
 * BY must give one sequence everywhere.
 */
#include "backend_fixture.h"

#include "platform/dataview/model/dataview.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <map>

using namespace fv;
using namespace fv::test;

namespace {

// The parts of a shipped definition that reach the database.
struct ViewQuery {
    // Also the key into argumentsByView, and the name under which the statement is compiled.
    QString name;
    QString sql;
    // In the order of the definition, which is the order the values in argumentsByView must
    // follow.
    QList<ArgumentDecl> arguments;
    // One type per result column, in the order of the select list; a different count is refused by
    // select.
    QList<ColumnType> columns;
};

QList<ViewQuery> shippedQueries() {
    QList<ViewQuery> out;
    // Reads the definitions from the source tree, so a view added there is tested without a change
    // here. Sorting by name keeps the order of the checks the same on each machine.
    const QDir dir(QStringLiteral(FERROVANE_SOURCE_DIR "/src/views"));
    for (const QString &file : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        // An EXPECT, since GoogleTest's ASSERT macros return without a value and so cannot be used
        // in a function that returns a list.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        ViewQuery q{o.value(QLatin1String("name")).toString(),
                    o.value(QLatin1String("sql")).toString(),
                    {},
                    {}};
        for (const auto a : o.value(QLatin1String("arguments")).toArray())
            q.arguments.append({a[QLatin1String("name")].toString(),
                                *parseArgumentType(a[QLatin1String("type")].toString())});
        for (const auto c : o.value(QLatin1String("columns")).toArray())
            q.columns.append(*ColumnType::parse(c[QLatin1String("type")].toString()));
        out.append(q);
    }
    return out;
}

Value s(const char *text) {
    return Value::string(QString::fromUtf8(text));
}

Value dt(int y, int m, int d) {
    return Value::dateTime(QDate(y, m, d));
}

// Retrieval arguments that give rows, per view; views not named here run with NULLs.
const std::map<QString, QList<Value>> &argumentsByView() {
    // Built once and returned by reference. The tests compare an iterator from one call with end()
    // from another, which is valid only because both belong to this same map. The values follow
    // the order in which each view declares its arguments.
    static const std::map<QString, QList<Value>> table = {
        {QStringLiteral("d_con_historico_responsab"),
         {Value::integer(7), s("030200000000"), s("T")}},
        {QStringLiteral("d_con_responsabilidades"),
         {Value::integer(1), s("030100000000"), dt(2020, 1, 1), s("T")}},
        {QStringLiteral("d_con_tipo_responsab"),
         {Value::integer(6), dt(2018, 1, 1), dt(2020, 1, 1), s("T")}},
        {QStringLiteral("d_con_tipo_responsab_1"), {Value::integer(6), dt(2018, 1, 1), s("T")}},
        {QStringLiteral("d_con_responsab_agrupada"),
         {s("060200000000"), s("060299999999"), s("80060200")}},
        {QStringLiteral("d_con_individual"), {s("00005003")}},
        {QStringLiteral("d_con_indiv_historico_responsab"),
         {s("00005003"), Value::integer(9), dt(2017, 10, 2), dt(2020, 1, 1), s("060203000000")}},
        {QStringLiteral("d_con_indiv_historico_responsab_old"),
         {s("00005003"), Value::integer(9), dt(2017, 10, 2), dt(2020, 1, 1), s("060203000000")}},
        {QStringLiteral("d_con_indiv_respons_responsab"),
         {s("00003002"), Value::integer(1), s("030100000000"), dt(2017, 5, 2), dt(2020, 1, 1)}},
        {QStringLiteral("d_con_indiv_respons_responsab_old"),
         {s("00003002"), Value::integer(1), s("030100000000"), dt(2017, 5, 2), dt(2020, 1, 1)}},
        {QStringLiteral("d_con_indiv_tipo_responsab"),
         {s("00004001"), Value::integer(6), s("020100000000"), dt(2018, 1, 1), dt(2020, 1, 1)}},
        {QStringLiteral("d_con_indiv_tipo_responsab_old"),
         {s("00004001"), Value::integer(6), s("020100000000"), dt(2018, 1, 1), dt(2020, 1, 1)}},
        {QStringLiteral("d_con_responsabilidade_responsave"), {s("00001234")}},
        {QStringLiteral("d_con_anos_irpf"), {s("00001234")}},
        {QStringLiteral("d_carga_atual_proc"),
         {s("QAVI"), Value::integer(2015), Value::integer(123)}},
        {QStringLiteral("dddw_desc_cargo"), {s("00005003")}},
        {QStringLiteral("dddw_desc_ccfg_matr"), {s("00005003")}},
        {QStringLiteral("dddw_desc_lotacao"), {s("00005003")}},
        {QStringLiteral("dddw_sig_e_cod_ord_com_arg"), {s("060201000000")}},
    };
    return table;
}

// Rows as texts, char values right-trimmed; sorted unless the order is what is compared.
std::vector<std::string> canonical(const ResultSet &rs, bool keepOrder) {
    std::vector<std::string> rows;
    for (const auto &row : rs.rows) {
        QStringList cells;
        // A char value "QAVI  " followed by a NULL becomes QAVI|<NULL>. Trimming removes
        // differences in padding between backends, and the marker keeps a NULL distinct from an
        // empty text.
        for (const Value &v : row) {
            QString t = v.toText();
            while (t.endsWith(QLatin1Char(' ')))
                t.chop(1);
            cells.append(v.isNull() ? QStringLiteral("<NULL>") : t);
        }
        rows.push_back(cells.join(QLatin1Char('|')).toStdString());
    }
    // Duplicate rows are kept, so after sorting the comparison still notices a row returned twice
    // by one backend and once by the other.
    if (!keepOrder)
        std::sort(rows.begin(), rows.end());
    return rows;
}

// Base of both suites in this file; it adds the reference query to the session opened by the
// fixture.
class DifferentialTest : public BackendTest {
  protected:
    // The same statement on the demo file, the reference for the server backends.
    Result<ResultSet> onSqlite(const SqlStatement &st, const QList<Value> &values,
                               const QList<ColumnType> &types) {
        // A fresh connection for each call, so the reference never shares state with the session
        // under test.
        Transaction reference;
        const Result<void> connected =
            reference.connect(demoSettings(Backend::SQLite, nullptr), QString());
        // Only recorded, because a function with a result cannot use ASSERT. The caller checks the
        // returned value before reading its rows.
        EXPECT_TRUE(connected) << connected.error().toString().toStdString();
        auto rs = reference.select(st, values, types);
        EXPECT_TRUE(rs) << rs.error().toString().toStdString();
        return rs;
    }
};

TEST_P(DifferentialTest, EveryShippedViewReturnsTheSameRowsAsOnSqlite) {
    const auto queries = shippedQueries();
    // Guards the loop: with a wrong directory the list would be empty and the test would pass
    // without running a view.
    ASSERT_GE(queries.size(), 27);
    for (const ViewQuery &q : queries) {
        SCOPED_TRACE(q.name.toStdString());
        const auto st = SqlStatement::compile(q.name, q.sql, q.arguments);
        ASSERT_TRUE(st) << st.error().toString().toStdString();
        const auto it = argumentsByView().find(q.name);
        // A view without an entry gets no values, so whatever arguments it declares are bound as
        // NULL.
        const QList<Value> values = it == argumentsByView().end() ? QList<Value>() : it->second;
        const auto rs = sqlca.select(*st, values, q.columns);
        ASSERT_TRUE(rs) << rs.error().toString().toStdString();
        // Rows are demanded when values were supplied or the view takes no arguments. A view run
        // with NULLs may rightly find nothing, and then only the agreement between backends
        // counts.
        if (it != argumentsByView().end() || q.arguments.isEmpty()) {
            EXPECT_FALSE(rs->rows.empty()) << "the demo data should give rows";
        }
        // On SQLite the reference would be the same query on the same file, so the checks above
        // are all this backend needs.
        if (GetParam() == Backend::SQLite)
            continue;
        const auto reference = onSqlite(*st, values, q.columns);
        ASSERT_TRUE(reference);
        // Sorted on both sides, because rows that a statement leaves tied or unordered may come in
        // any sequence. The order that users see is checked through DataView further down.
        EXPECT_EQ(canonical(*rs, false), canonical(*reference, false));
    }
}

// The movements of a process are keyed by the parts of its number; a number without an
// organisation part has an empty one, which every backend compares with its char(4) column.
TEST_P(DifferentialTest, ProcessMovementsAreFoundByTheNumbersParts) {
    const auto queries = shippedQueries();
    const auto q = std::find_if(queries.begin(), queries.end(), [](const ViewQuery &v) {
        return v.name == QLatin1String("d_carga_atual_proc");
    });
    ASSERT_NE(q, queries.end());
    const auto st = SqlStatement::compile(q->name, q->sql, q->arguments);
    ASSERT_TRUE(st) << st.error().toString().toStdString();
    struct Case {
        const char *organisation;
        qint64 year, number;
        // The exact number of rows expected, zero included.
        std::size_t movements;
    };
    // The empty organisation must find its two rows although the column is a fixed-width char. The
    // last case must succeed and find none.
    for (const Case &c : {Case{"", 2013, 2345, 2}, Case{"QAVI", 2015, 123, 5},
                          Case{"ABCD", 2016, 456, 5}, Case{"QAVI", 2012, 3456, 0}}) {
        SCOPED_TRACE(c.organisation);
        const auto rs = sqlca.select(
            *st, {s(c.organisation), Value::integer(c.year), Value::integer(c.number)}, q->columns);
        ASSERT_TRUE(rs) << rs.error().toString().toStdString();
        EXPECT_EQ(rs->rows.size(), c.movements);
    }
}

// A copy of the demo file whose tables hold their rows in the reverse of their physical order,
// made once per test process.
const QString &reversedDemoFile() {
    // As in demoFile, the directory must be initialized before the path that is built from it.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("reversed.sqlite"));
        // Works on a copy, since other tests in this process read the original.
        EXPECT_TRUE(QFile::copy(demoFile(), p));
        const QString connection = QUuid::createUuid().toString();
        {
            // The inner block ends the life of db and query before removeDatabase is called below,
            // as Qt requires that nothing still uses the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(p);
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery query(db);
            // The names are collected first because the same query object then runs the statements
            // that rewrite the tables, which discards its previous result.
            QStringList tables;
            EXPECT_TRUE(query.exec(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
            while (query.next())
                tables.append(query.value(0).toString());
            for (const QString &table : tables) {
                // Copies the rows backwards, empties the table and puts them back. Rows A, B, C
                // with rowids 1, 2, 3 are saved as C, B, A; in a table without an INTEGER PRIMARY
                // KEY, C then gets the lowest rowid and a plain scan meets it first.
                for (const QString &sql :
                     {QStringLiteral("CREATE TEMP TABLE fv_rows AS SELECT * FROM %1 ORDER BY "
                                     "rowid DESC"),
                      QStringLiteral("DELETE FROM %1"),
                      QStringLiteral("INSERT INTO %1 SELECT * FROM fv_rows")}) {
                    EXPECT_TRUE(query.exec(sql.arg(table)))
                        << table.toStdString() << ": " << query.lastError().text().toStdString();
                }
                // The next table creates a temporary table of the same name, which would fail if
                // this one remained.
                EXPECT_TRUE(query.exec(QStringLiteral("DROP TABLE fv_rows")));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return p;
    }();
    return path;
}

// The rows of a retrieved list in its order, a line each: the stored values as texts.
std::vector<std::string> listedRows(const DataView &dw) {
    std::vector<std::string> rows;
    // DataView numbers its rows from 1, so the last one is rowCount() itself. Unlike in canonical,
    // nothing is trimmed or sorted here.
    for (long r = 1; r <= dw.rowCount(); ++r) {
        QStringList cells;
        for (const Value &v : dw.rowValues(r))
            cells.append(v.isNull() ? QStringLiteral("<NULL>") : v.toText());
        rows.push_back(cells.join(QLatin1Char('\t')).toStdString());
    }
    return rows;
}

// Pairs of neighbouring rows equal on every key of the view's sort (every pair without one).
int tiesOnTheSort(const DataView &dw) {
    int ties = 0;
    // Stops one short of the last row because each step also reads row r + 1.
    for (long r = 1; r < dw.rowCount(); ++r) {
        const auto tied = [&](const CompiledSortKey &key) {
            return dw.getItem(r, key.column) == dw.getItem(r + 1, key.column);
        };
        // all_of is true for an empty range, so a view without a sort counts every neighbouring
        // pair: 101 rows give 100 ties. With a sort, three rows equal on its keys count as two.
        ties += std::all_of(dw.view()->sort.begin(), dw.view()->sort.end(), tied) ? 1 : 0;
    }
    return ties;
}

// Every shipped list, through the engine, in the same order on every backend as on a demo file
// whose tables hold their rows in another physical order: rows tied on a view's sort, and the
// rows of a view without one, come out in one order whatever order the database returned.
TEST_P(DifferentialTest, EveryShippedListHasOneOrderWhateverTheDatabaseReturned) {
    ViewRegistry registry;
    QString error;
    ASSERT_TRUE(succeeded(loadShippedViews(registry)));
    // The reference is the reversed file even when the backend under test is SQLite, so that run
    // compares two physical orders and not a file with itself.
    Transaction reversed;
    ConnectionSettings settings = demoSettings(Backend::SQLite, nullptr);
    settings.file = reversedDemoFile();
    const Result<void> connected = reversed.connect(settings, QString());
    ASSERT_TRUE(connected) << connected.error().toString().toStdString();
    std::map<QString, int> ties;
    for (const QString &name : registry.names()) {
        SCOPED_TRACE(name.toStdString());
        const auto it = argumentsByView().find(name);
        const QList<Value> values = it == argumentsByView().end() ? QList<Value>() : it->second;
        // New views for each name, so no rows or settings carry over from the list before. Both
        // use one registry and differ only in their connection.
        DataView dw(registry), reference(registry);
        dw.setTransObject(&sqlca);
        reference.setTransObject(&reversed);
        dw.setDataObject(name);
        reference.setDataObject(name);
        // A negative result means that the retrieval failed; zero rows are accepted here.
        ASSERT_GE(dw.retrieve(values), 0) << dw.lastError().toStdString();
        ASSERT_GE(reference.retrieve(values), 0) << reference.lastError().toStdString();
        const std::vector<std::string> rows = listedRows(dw);
        const std::vector<std::string> expected = listedRows(reference);
        // Must come before std::mismatch, which reads as many elements from expected as rows has
        // and would run past the end of a shorter list.
        ASSERT_EQ(rows.size(), expected.size());
        const auto differs = std::mismatch(rows.begin(), rows.end(), expected.begin());
        // Reports the first difference only, counted from 1 like the rows of the list: a mismatch
        // at index 4 is shown as row 5.
        EXPECT_TRUE(differs.first == rows.end())
            << "row " << differs.first - rows.begin() + 1 << ": " << *differs.first
            << "\n instead of " << *differs.second;
        // Counted on the backend under test, to show below that the data really contains ties for
        // the order to settle.
        ties[name] = tiesOnTheSort(dw);
    }
    // Among the lists, the holders of every responsibility has rows tied on its three keys, and
    // the inactive holders', without a sort, many rows.
    EXPECT_GE(ties[QStringLiteral("d_con_responsavel_responsab")], 5);
    // A list missing from the registry would read as 0 in this map and fail the check. If the demo
    // data lost its ties, the comparison above would still pass but no longer test how they are
    // ordered.
    EXPECT_GE(ties[QStringLiteral("d_con_inativos")], 100);
}

struct Shape {
    // Used as the statement's name when compiling and as the trace in a failure message.
    const char *name;
    const char *sql;
    // Must match the select list in number and order, as for a view.
    QList<ColumnType> types;
};

// A class of its own so that it can be instantiated for the server backends alone.
class OrderedShapeTest : public DifferentialTest {};

TEST_P(OrderedShapeTest, ReturnsTheSameSequenceAsOnSqlite) {
    // Each ORDER BY covers all selected columns, so rows that tie are identical and the sequence
    // is fully determined. SQLite and PostgreSQL place NULLs at opposite ends by default; the
    // datetime statement filters them out, and in the left join a servant's rows are either the
    // matches or a single unmatched one, so the join itself never mixes both.
    const Shape shapes[] = {
        // names with accents sort by code point on both
        {"order_by_name",
         "SELECT dbo.VW_SERVD.NOM_RESUM_SERVIDOR, dbo.VW_SERVD.NUM_MATR_SERVIDOR FROM "
         "dbo.VW_SERVD ORDER BY dbo.VW_SERVD.NOM_RESUM_SERVIDOR, dbo.VW_SERVD.NUM_MATR_SERVIDOR",
         {charType(40), charType(8)}},
        // datetimes in time order, with a time of day
        {"order_by_datetime",
         "SELECT dbo.RESPONSABILIDADE.data_comunicacao_tce, "
         "dbo.RESPONSABILIDADE.NUM_MATR_SERVIDOR, "
         "dbo.RESPONSABILIDADE.COD_RESPONS, dbo.RESPONSABILIDADE.COD_ORG FROM "
         "dbo.RESPONSABILIDADE WHERE dbo.RESPONSABILIDADE.data_comunicacao_tce IS NOT NULL "
         "ORDER BY dbo.RESPONSABILIDADE.data_comunicacao_tce DESC, 2, 3, 4",
         {dateTimeType(), charType(8), longType(), charType(12)}},
        // DISTINCT with ORDER BY
        {"distinct_years",
         "SELECT DISTINCT dbo.VW_HISTORICO_IRPF.ANO_IRPF FROM dbo.VW_HISTORICO_IRPF WHERE "
         "dbo.VW_HISTORICO_IRPF.FLG_APRESENT_IRPF = 'S' ORDER BY dbo.VW_HISTORICO_IRPF.ANO_IRPF",
         {longType()}},
        // substring and a range of codes
        {"substring_and_range",
         "SELECT DISTINCT dbo.RESPONSABILIDADE.COD_ORG FROM dbo.RESPONSABILIDADE WHERE "
         "(dbo.RESPONSABILIDADE.COD_ORG >= '020000000000' AND dbo.RESPONSABILIDADE.COD_ORG <= "
         "'029999999999') OR substring(dbo.RESPONSABILIDADE.COD_ORG, 1, 8) = '80060201' ORDER BY "
         "dbo.RESPONSABILIDADE.COD_ORG",
         {charType(12)}},
        // the left outer join with IS NULL in its ON clause keeps servants without a position
        {"left_join_is_null",
         "SELECT dbo.VW_SERVD.NUM_MATR_SERVIDOR, dbo.VW_HISOCUCC.COD_SEQ_CARGO_CC_FG FROM "
         "dbo.VW_SERVD LEFT OUTER JOIN dbo.VW_HISOCUCC ON dbo.VW_HISOCUCC.NUM_MATR_OCUP = "
         "dbo.VW_SERVD.NUM_MATR_SERVIDOR AND dbo.VW_HISOCUCC.DAT_EXONERA_CARGO_CC_FG IS NULL "
         "WHERE dbo.VW_SERVD.NUM_MATR_SERVIDOR < '00010000' ORDER BY 1, 2",
         {charType(8), longType()}},
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const auto st = SqlStatement::compile(QString::fromLatin1(shape.name),
                                              QString::fromLatin1(shape.sql), {});
        ASSERT_TRUE(st);
        const auto rs = sqlca.select(*st, {}, shape.types);
        ASSERT_TRUE(rs) << rs.error().toString().toStdString();
        // Asks for at least four rows, since the order of an empty or single-row result says
        // nothing.
        EXPECT_GT(rs->rows.size(), 3u);
        const auto reference = onSqlite(*st, {}, shape.types);
        ASSERT_TRUE(reference);
        // keepOrder is true on both sides: here the sequence itself is the result under test, and
        // only char padding is evened out.
        EXPECT_EQ(canonical(*rs, true), canonical(*reference, true));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DifferentialTest, kAllBackends, paramName);
// SQLite is left out because it is the reference and would only be compared with itself.
INSTANTIATE_TEST_SUITE_P(Backends, OrderedShapeTest, kServerBackends, paramName);

}  // namespace
