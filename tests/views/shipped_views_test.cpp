// Every shipped definition loads, links, and runs its SQL on the demo database.

#include "view_test_support.h"

#include "db/backend_fixture.h"
#include "platform/dataview/model/dataview.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <gtest/gtest.h>

#include <memory>

namespace fv {
namespace {

// Checks the complete set of shipped views, first by name and then by running them against the
// demo database. The fixture loads the views and picks one appointment from the database, from
// which it fills a table of argument values keyed by argument name. Each retrieve looks up the
// arguments a view declares in that table, so a test needs nothing but the view's name. The
// database tests then look at the row counts and at the texts shown by drop-down columns.
std::string str(const QString &s) {
    return s.toStdString();
}

// These views must find rows for the seed appointment, while the others need only run without
// error. The names are kept in lower case because they are compared with lower-cased registry
// names.
const QStringList kListViews = {
    QStringLiteral("d_carga_atual_proc"),
    QStringLiteral("d_con_anos_irpf"),
    QStringLiteral("d_con_historico_responsab"),
    QStringLiteral("d_con_inativos"),
    QStringLiteral("d_con_responsab_agrupada"),
    QStringLiteral("d_con_responsabilidade_responsave"),
    QStringLiteral("d_con_responsabilidades"),
    QStringLiteral("d_con_responsavel_responsab"),
    QStringLiteral("d_con_tipo_responsab"),
    QStringLiteral("d_con_tipo_responsab_1"),
};

TEST(ShippedViews, LoadEveryDataViewAndHostLookup) {
    test::ensureApplication();
    ViewRegistry registry;
    ASSERT_TRUE(succeeded(loadShippedViews(registry)));

    // The ten list views and the 17 names added below make 27. The comparison is exact, so a view
    // added to or dropped from the shipped set must be changed here too.
    QStringList expected = kListViews;
    expected << QStringLiteral("d_con_indiv_historico_responsab")
             << QStringLiteral("d_con_indiv_historico_responsab_old")
             << QStringLiteral("d_con_indiv_respons_responsab")
             << QStringLiteral("d_con_indiv_respons_responsab_old")
             << QStringLiteral("d_con_indiv_tipo_responsab")
             << QStringLiteral("d_con_indiv_tipo_responsab_old")
             << QStringLiteral("d_con_individual") << QStringLiteral("dddw_desc_cargo")
             << QStringLiteral("dddw_desc_ccfg_matr") << QStringLiteral("dddw_desc_lotacao")
             << QStringLiteral("dddw_desc_tip_responsab") << QStringLiteral("dddw_nom_uf")
             << QStringLiteral("dddw_nome_servidor") << QStringLiteral("dddw_sig_e_cod_ord")
             << QStringLiteral("dddw_sig_e_cod_ord_com_arg") << QStringLiteral("dddw_sig_ord")
             << QStringLiteral("dddw_sigla_uf");
    expected.sort();
    QStringList names = registry.names();
    for (QString &name : names)
        name = name.toLower();
    names.sort();
    EXPECT_EQ(names, expected);
    // Nine of the list views contain "d_con_" (d_carga_atual_proc does not), and seven of the
    // names added above do: 9 + 7 = 16.
    EXPECT_EQ(names.filter(QStringLiteral("d_con_")).size(), 16);
}

// Every view on the demo content of each backend, with its arguments taken from one
// appointment in force: a titular whose responsibility type also has closed titular
// appointments and who delivered at least one IRPF declaration.
class DemoDatabaseTest : public test::BackendTest {
  protected:
    void SetUp() override {
        test::ensureApplication();
        test::BackendTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(succeeded(loadShippedViews(m_registry)));
        findSeed();
    }

    // Returns void because the ASSERT macros need it. It runs last in SetUp, and a fatal failure
    // here keeps the test body from running with an empty m_values.
    void findSeed() {
        // The joins drop appointments whose servant or type has no match, and the two EXISTS
        // conditions make sure that views on closed appointments and on declarations have
        // something to find. The ordering makes the first row, the one used, depend on the data
        // and not on the order a backend happens to return. The column types passed after the
        // statement follow the order of the SELECT list.
        const auto rs = run(
            QStringLiteral(
                "SELECT R.COD_RESPONS, R.COD_ORG, R.NUM_MATR_SERVIDOR, R.tipo_perfil, R.DAT_NOMEA "
                "FROM dbo.RESPONSABILIDADE R, dbo.VW_SERVD S, dbo.TIPO_RESPONSABILIDADE T "
                "WHERE R.NUM_MATR_SERVIDOR = S.NUM_MATR_SERVIDOR "
                "AND T.COD_RESPONS = R.COD_RESPONS AND R.DAT_EXONERA IS NULL "
                "AND R.tipo_perfil = 'T' "
                "AND EXISTS (SELECT 1 FROM dbo.RESPONSABILIDADE X, dbo.VW_SERVD Y "
                "WHERE X.COD_RESPONS = R.COD_RESPONS AND X.tipo_perfil = 'T' "
                "AND X.NUM_MATR_SERVIDOR = Y.NUM_MATR_SERVIDOR AND X.DAT_EXONERA IS NOT NULL) "
                "AND EXISTS (SELECT 1 FROM dbo.VW_HISTORICO_IRPF H "
                "WHERE H.NUM_MATR_SERVIDOR = R.NUM_MATR_SERVIDOR AND H.FLG_APRESENT_IRPF = 'S') "
                "ORDER BY R.NUM_MATR_SERVIDOR, R.DAT_NOMEA"),
            {},
            {test::longType(), test::charType(12), test::charType(8), test::charType(1),
             test::dateTimeType()},
            {});
        ASSERT_TRUE(rs.has_value());
        ASSERT_FALSE(rs->rows.empty()) << "no seed appointment in the demo content";
        const Value type = rs->rows.front()[0];
        const Value unit = Value::string(texts(*rs, 1).front());
        const Value servant = Value::string(texts(*rs, 2).front());
        const Value profile = Value::string(texts(*rs, 3).front());
        const Value appointed = rs->rows.front()[4];
        // Views name the same argument differently, so one seed value stands under several keys.
        // The keys must be lower case, as argumentsOf lowers the declared name before the lookup.
        // A view that declares a new argument name needs an entry here. The unit is cut to eight
        // characters for an_cod_lab: 030100000000 would give 03010000.
        m_values = {
            {QStringLiteral("an_cod_responsabilidade"), type},
            {QStringLiteral("al_cod_respons"), type},
            {QStringLiteral("as_cod_respons"), type},
            {QStringLiteral("as_cod_org"), unit},
            {QStringLiteral("as_cod_orgao"), unit},
            {QStringLiteral("an_cod_orgao"), unit},
            {QStringLiteral("an_cod_org_fim"), unit},
            {QStringLiteral("an_cod_lab"), Value::string(unit.asString().left(8))},
            {QStringLiteral("an_tipo_perfil"), profile},
            {QStringLiteral("as_tipo_perfil"), profile},
            {QStringLiteral("ad_dat_param"), appointed},
            {QStringLiteral("ad_data_param"), appointed},
            {QStringLiteral("ad_data_nomea"), appointed},
            {QStringLiteral("ad_data_ini"), Value::dateTime(QDate(1900, 1, 1))},
            {QStringLiteral("ad_data_fim"), Value::dateTime(QDate(2100, 12, 31))},
            {QStringLiteral("as_num_matr_servidor"), servant},
            {QStringLiteral("as_num_matr"), servant},
            // the process of the history set that moved on the demo's today
            {QStringLiteral("as_cod_org_proc"), Value::string(QStringLiteral("QAVI"))},
            {QStringLiteral("ai_ano_proc"), Value::integer(2015)},
            {QStringLiteral("al_num_proc"), Value::integer(123)},
        };
    }

    // The representative value of every argument of a view, in declaration order.
    QList<Value> argumentsOf(const CompiledView &view) const {
        QList<Value> values;
        for (const ArgumentDecl &argument : view.definition.arguments) {
            const auto it = m_values.constFind(argument.name.toLower());
            EXPECT_NE(it, m_values.constEnd()) << "no representative value for "
                                               << str(argument.name) << " of " << str(view.name());
            // An unknown argument has already failed the test above; the null value keeps the
            // later arguments in their positions, since retrieve takes them by order.
            values.append(it != m_values.constEnd() ? *it : Value());
        }
        return values;
    }

    // The data object is set first because the argument list is read from the view it selects. The
    // result of the retrieve goes out through rows, and the DataView is returned even after a
    // failure so that the caller can report lastError().
    std::unique_ptr<DataView> retrieve(const QString &name, long *rows) {
        auto dw = std::make_unique<DataView>(m_registry);
        dw->setDataObject(name);
        dw->setTransObject(&sqlca);
        *rows = dw->retrieve(argumentsOf(*dw->view()));
        return dw;
    }

    ViewRegistry m_registry;
    QHash<QString, Value> m_values;
};

TEST_P(DemoDatabaseTest, EveryViewRunsWithRepresentativeArguments) {
    for (const QString &name : m_registry.names()) {
        long rows = 0;
        auto dw = retrieve(name, &rows);
        // Zero rows pass here, as a lookup or a form may have nothing for the seed; a negative
        // count is the failure.
        EXPECT_GE(rows, 0) << str(name) << ": " << str(dw->lastError());
        if (kListViews.contains(name.toLower())) {
            EXPECT_GT(rows, 0) << str(name) << " found nothing for the seed appointment";
        }
    }
}

TEST_P(DemoDatabaseTest, EveryDropDownOfTheListsShowsItsLookupsText) {
    for (const QString &name : kListViews) {
        long rows = 0;
        auto dw = retrieve(name, &rows);
        ASSERT_GT(rows, 0) << str(name) << ": " << str(dw->lastError());
        for (const CompiledObject *object : dw->view()->dropDownObjects()) {
            // One row is enough for each drop-down: the search stops at the first stored value
            // that is not null and is displayed as something other than its own text. A column
            // that is null in every row, or shows just its stored code, leaves this false and
            // fails.
            bool looked = false;
            for (long row = 1; row <= rows && !looked; ++row) {
                const Value stored = dw->getItem(row, object->column);
                looked = !stored.isNull() && dw->displayText(row, *object) != stored.toText();
            }
            EXPECT_TRUE(looked) << str(name) << "." << str(object->def->name)
                                << " never showed a text from " << str(object->def->dropDown->view);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoDatabaseTest, test::kAllBackends, test::paramName);

}  // namespace
}  // namespace fv
