// The list views on a small database whose rows show each selection, order, grouping and
// display rule (list_views_fixture.sql).

#include "view_test_support.h"

#include "platform/dataview/model/dataview.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace fv {
namespace {

// The bytes are read as UTF-8. A database NULL is not built here: the process number test passes a
// default Value() for it.
Value text(const char *s) {
    return Value::string(QString::fromUtf8(s));
}
Value number(qint64 n) {
    return Value::integer(n);
}
// Takes year, month, day, while the lists print the day first: date(2020, 1, 1) comes back as
// "01/01/2020" in the selection echo.
Value date(int y, int m, int d) {
    return Value::dateTime(QDate(y, m, d));
}

// Lets expectations compare by content with plain literals, as std::string against const char *,
// and makes a failure print readable text. The result is UTF-8.
std::string str(const QString &s) {
    return s.toStdString();
}

// Shared ground for the tests: one SQLite file, one registry of views and one open transaction,
// built once per suite and held in statics. A test gets its own DataView from retrieve() and reads
// it through shown(), items(), groupBreaks() and visible(). No test here writes back to the
// database, so the tests can run in any order; one that did would change the rows the others count
// on.
class ListViewsTest : public ::testing::Test {
  protected:
    // The steps build on one another: the application object comes first, then the directory, the
    // database file inside it, the views, and last the connection to that file. Each ASSERT leaves
    // the function at once, so after a failure the later statics stay null.
    static void SetUpTestSuite() {
        test::ensureApplication();
        s_dir = std::make_unique<QTemporaryDir>();
        // QTemporaryDir reports a failed creation only through isValid(); without this check the
        // failure would show up later as a confusing file error.
        ASSERT_TRUE(s_dir->isValid());
        const QString file = s_dir->filePath(QStringLiteral("list_views.sqlite"));
        QString error;
        ASSERT_TRUE(test::createFixtureDatabase(
            file, test::fixturePath(QStringLiteral("list_views_fixture.sql")), &error))
            << str(error);
        s_registry = std::make_unique<ViewRegistry>();
        ASSERT_TRUE(succeeded(loadShippedViews(*s_registry)));
        s_transaction = test::openSqlite(file, &error);
        ASSERT_NE(s_transaction, nullptr) << str(error);
    }

    // Reverse order of the setup. The connection must go before the directory, because
    // QTemporaryDir deletes its contents when destroyed and the database file would still be open.
    // Resetting here also keeps these objects from living on until static destruction, after
    // main() has ended.
    static void TearDownTestSuite() {
        s_transaction.reset();
        s_registry.reset();
        s_dir.reset();
    }

    // The view retrieved with values; a database error fails the test.
    static std::unique_ptr<DataView> retrieve(const QString &view, const QList<Value> &values) {
        auto dw = std::make_unique<DataView>(*s_registry);
        dw->setDataObject(view);
        // The view gets a bare pointer and the suite keeps ownership, so a DataView must not be
        // used after TearDownTestSuite. Each test drops its view when it ends, which keeps to
        // this.
        dw->setTransObject(s_transaction.get());
        // The values are matched by position, so their order in each test is part of the call. The
        // result is the row count; a negative one means failure, and zero rows is a valid answer.
        const long rows = dw->retrieve(values);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. After an error the view is still returned and the test goes on with it.
        EXPECT_GE(rows, 0) << str(view) << ": " << str(dw->lastError());
        return dw;
    }

    // What an object shows on every row.
    static QStringList shown(const DataView &dw, const QString &object) {
        QStringList texts;
        // Rows run from 1 to rowCount() inclusive, so an empty view gives an empty list. Row 0 is
        // no data row; tests pass it to displayText() for headings and footers.
        for (long row = 1; row <= dw.rowCount(); ++row)
            texts.append(dw.displayText(row, object));
        return texts;
    }

    // The stored value of a column, where shown() gives the formatted one. The two can differ:
    // num_proc is stored as "00123/QAVI/2015" and displayed as "E-26/008/00123/2015".
    static QStringList items(const DataView &dw, const QString &column) {
        QStringList values;
        for (long row = 1; row <= dw.rowCount(); ++row)
            values.append(dw.getItemString(row, column));
        return values;
    }

    // One level per row: 0 when the row continues the current block, 1 when the outermost group
    // starts, 2 when only the group inside it does. Units A, B, B grouped by unit give {1, 1, 0}.
    static QList<int> groupBreaks(const DataView &dw) {
        QList<int> levels;
        for (long row = 1; row <= dw.rowCount(); ++row)
            levels.append(dw.groupBreakLevel(row));
        return levels;
    }

    // An unknown object name fails the test here and then returns false without touching the null
    // pointer. The EXPECT_NE matters for callers that expect false: without it a misspelt name
    // would pass as "hidden".
    static bool visible(const DataView &dw, const QString &object, long row) {
        const CompiledObject *o = dw.view()->object(object);
        EXPECT_NE(o, nullptr) << str(object);
        return o != nullptr && dw.isVisible(*o, row);
    }

    // Inline statics need no definition outside the class. ProcessNumberTest inherits these same
    // three objects, and as a suite of its own it runs the setup and teardown again around its
    // tests.
    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::unique_ptr<ViewRegistry> s_registry;
    static inline std::unique_ptr<Transaction> s_transaction;
};

// --- inactive holders --------------------------------------------------------------------

TEST_F(ListViewsTest, InactiveHoldersListEveryAppointmentInForceOfAnInactiveServant) {
    auto dw = retrieve(QStringLiteral("d_con_inativos"), {});
    QStringList keys;
    for (long row = 1; row <= dw->rowCount(); ++row)
        keys.append(dw->getItemString(row, QStringLiteral("responsabilidade_num_matr_servidor")) +
                    QLatin1Char('/') +
                    dw->getItemString(row, QStringLiteral("responsabilidade_cod_org")));
    // Sorted by the test itself, so only the set of rows is checked here and the order of the view
    // stays open.
    keys.sort();
    // Not listed: a discharged appointment (00000005), an active servant (00000003), a NULL
    // flag (00000004) and an appointment without a servant row (00000099).
    EXPECT_EQ(keys, QStringList({QStringLiteral("00000001/090100000000"),
                                 QStringLiteral("00000001/090200000000"),
                                 QStringLiteral("00000002/090100000000")}));
}

// An extra value must neither cause an error nor narrow the result: the same three rows come back
// as without it.
TEST_F(ListViewsTest, InactiveHoldersIgnoreARetrievalArgument) {
    EXPECT_EQ(retrieve(QStringLiteral("d_con_inativos"), {text("qualquer")})->rowCount(), 3);
}

TEST_F(ListViewsTest, InactiveHoldersShowLookupsProfileAndDates) {
    auto dw = retrieve(QStringLiteral("d_con_inativos"), {});
    // Finds rows by servant and unit together, as servant 00000001 has two appointments, so the
    // test does not depend on the row order of the view.
    QHash<QString, long> rowOf;
    for (long row = 1; row <= dw->rowCount(); ++row)
        rowOf.insert(dw->getItemString(row, QStringLiteral("responsabilidade_num_matr_servidor")) +
                         dw->getItemString(row, QStringLiteral("responsabilidade_cod_org")),
                     row);
    const long titular = rowOf.value(QStringLiteral("00000001090100000000"));
    const long substitute = rowOf.value(QStringLiteral("00000001090200000000"));
    const long oddProfile = rowOf.value(QStringLiteral("00000002090100000000"));
    // value() gives 0 for a missing key and real rows start at 1, so this catches a row that was
    // not retrieved before displayText() is asked about it.
    ASSERT_TRUE(titular > 0 && substitute > 0 && oddProfile > 0);

    struct Case {
        long row;
        const char *object;
        const char *expected;
    };
    // Three rules show up here: a code known to its lookup is replaced by text, an unknown code is
    // printed as stored ("99", "X"), and a missing date is blank. Dates print as day/month/year.
    const Case cases[] = {
        {titular, "responsabilidade_tipo_perfil", "TITULAR"},
        {titular, "responsabilidade_cod_respons", "DIRETOR"},
        {titular, "responsabilidade_cod_org", "DIRA - DIRETORIA A"},
        {titular, "responsabilidade_dat_nomea", "01/02/2015"},
        {titular, "vw_servd_dat_inicio_inativ_servidor", "01/03/2020"},
        {titular, "vw_servd_nom_resum_servidor", "ANA INATIVA"},
        {substitute, "responsabilidade_tipo_perfil", "SUBSTITUTO"},
        {substitute, "responsabilidade_cod_org", "090200000000"},  // unknown to the lookup
        {oddProfile, "responsabilidade_tipo_perfil", "X"},
        {oddProfile, "responsabilidade_cod_respons", "99"},  // unknown to the lookup
        {oddProfile, "vw_servd_dat_inicio_inativ_servidor", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(str(dw->displayText(c.row, QString::fromLatin1(c.object))), c.expected)
            << c.object << " on row " << c.row;
}

// --- responsibility history --------------------------------------------------------------

TEST_F(ListViewsTest, HistoryListsEveryHolderLatestDischargeFirstThenByName) {
    auto dw = retrieve(QStringLiteral("d_con_historico_responsab"),
                       {number(30), text("020000000000"), text("T")});
    // Equal discharges by name; the holder in office (NULL discharge) sorts last.
    EXPECT_EQ(items(*dw, QStringLiteral("vw_servd_nom_resum_servidor")),
              QStringList({QStringLiteral("GABRIELA"), QStringLiteral("IGOR"),
                           QStringLiteral("FABIO"), QStringLiteral("HELENA")}));
    // The data column and the display object have different names but must agree row for row, so
    // that what is read from a row is what the user sees in it.
    EXPECT_EQ(items(*dw, QStringLiteral("n_num_matr_servidor")),
              shown(*dw, QStringLiteral("num_matr_servidor")));
}

TEST_F(ListViewsTest, HistoryShowsEmGestaoOrTheDischargeAndHidesMissingAuditData) {
    auto dw = retrieve(QStringLiteral("d_con_historico_responsab"),
                       {number(30), text("020000000000"), text("T")});
    ASSERT_EQ(dw->rowCount(), 4);
    // Row numbers follow from the order checked in the previous test: GABRIELA, IGOR, FABIO,
    // HELENA. A change of sort or fixture moves them.
    const long gabriela = 1, fabio = 3, helena = 4;
    // The label and the discharge date exclude each other: a row without a discharge shows
    // t_em_gestao, a discharged one shows the date.
    EXPECT_TRUE(visible(*dw, QStringLiteral("t_em_gestao"), helena));
    EXPECT_FALSE(visible(*dw, QStringLiteral("dat_exonera"), helena));
    EXPECT_FALSE(visible(*dw, QStringLiteral("t_em_gestao"), fabio));
    EXPECT_TRUE(visible(*dw, QStringLiteral("dat_exonera"), fabio));
    EXPECT_EQ(str(dw->displayText(fabio, QStringLiteral("dat_exonera"))), "31/12/2012");
    EXPECT_EQ(str(dw->displayText(fabio, QStringLiteral("dat_nomea"))), "01/01/2010");

    // These fields are hidden per row when they have no value. FABIO has all three and GABRIELA
    // none, so both outcomes are checked for each object.
    for (const char *object : {"responsabilidade_num_proc_tce", "responsabilidade_dat_prest_conta",
                               "responsabilidade_dat_aprov_tce"}) {
        EXPECT_TRUE(visible(*dw, QString::fromLatin1(object), fabio)) << object;
        EXPECT_FALSE(visible(*dw, QString::fromLatin1(object), gabriela)) << object;
    }
    EXPECT_EQ(str(dw->displayText(fabio, QStringLiteral("responsabilidade_num_proc_tce"))),
              "123.456-7/89");
    EXPECT_EQ(str(dw->displayText(fabio, QStringLiteral("responsabilidade_dat_prest_conta"))),
              "15/01/2013");
    EXPECT_EQ(str(dw->displayText(fabio, QStringLiteral("responsabilidade_dat_aprov_tce"))),
              "01/06/2013");
    // The stored process number is what scripts read; the list shows the rebuilt one.
    EXPECT_EQ(str(dw->getItemString(fabio, QStringLiteral("num_proc"))), "00123/QAVI/2015");
    EXPECT_EQ(str(dw->displayText(fabio, QStringLiteral("num_proc"))), "E-26/008/00123/2015");
    // The selection echo in the header.
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("responsabilidade_tipo_perfil"))), "TITULAR");
    // The code 30 passed to retrieve() appears as its description, not as a number.
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("tipo_responsabilidade_dsc_respons"))),
              "ORDENADOR DE DESPESA");
}

// With no rows there is nothing to take the heading from, so it is asked for with row 0 and must
// give empty text, not a leftover value or a raw code.
TEST_F(ListViewsTest, HistoryWithoutRowsLeavesTheSelectionEchoBlank) {
    auto dw = retrieve(QStringLiteral("d_con_historico_responsab"),
                       {number(30), text("020000000000"), text("Z")});
    EXPECT_EQ(dw->rowCount(), 0);
    for (const char *object :
         {"tipo_responsabilidade_dsc_respons", "responsabilidade_tipo_perfil", "cod_org"})
        EXPECT_EQ(str(dw->displayText(0, QString::fromLatin1(object))), "") << object;
}

// --- process number display (history and holder's lists) ---------------------------------

struct ProcessCase {
    const char *stored;  // nullptr: NULL
    const char *shown;
};

// The parameter is the name of a view, so the same cases run against each list that shows a
// process number.
class ProcessNumberTest : public ListViewsTest,
                          public ::testing::WithParamInterface<const char *> {};

TEST_P(ProcessNumberTest, ShowsTheRebuiltNumberAfter2013AndTheStoredOneOtherwise) {
    const QString view = QString::fromLatin1(GetParam());
    // The two views name the column differently. Any view added to the list of parameters falls
    // into the second branch unless it gets its own name here.
    const QString column = view == QLatin1String("d_con_historico_responsab")
                               ? QStringLiteral("num_proc")
                               : QStringLiteral("num_proc_prest_conta");
    // The year is the last four characters. Up to 2013 the text stays as stored; from 2014 it
    // becomes "E-26/", then 008 for QAVI or 007 for ABCD, the part before the first "/", and the
    // year. So "00456/ABCD/2016" gives E-26, 007, 00456, 2016. Without a "/" the number part drops
    // out and only prefix and year remain. The 2013 and 2014 rows fix the boundary.
    const ProcessCase cases[] = {
        {"00123/QAVI/2015", "E-26/008/00123/2015"},
        {"00456/ABCD/2016", "E-26/007/00456/2016"},
        {"00789/ABCD/2010", "00789/ABCD/2010"},
        {"02345/ABCD/2013", "02345/ABCD/2013"},
        {"02345/ABCD/2014", "E-26/007/02345/2014"},
        {"QAVI12342016", "E-26/008/2016"},  // no "/": the prefix follows the first four
        {"ABCD12342016", "E-26/007/2016"},
        {nullptr, ""},
    };
    // No transaction and no retrieve: the rows are typed in, so the display rule is tested apart
    // from the fixture data.
    DataView dw(*s_registry);
    dw.setDataObject(view);
    for (const ProcessCase &c : cases) {
        // Each case adds a row and uses the number insertRow() returns, since the rows of earlier
        // cases stay in the view.
        const long row = dw.insertRow(0);
        // A default Value stands for NULL; the case must end as blank text and not as a prefix
        // without a number.
        dw.setItem(row, column, c.stored ? text(c.stored) : Value());
        EXPECT_EQ(str(dw.displayText(row, column)), c.shown)
            << str(view) << ": " << (c.stored ? c.stored : "NULL");
    }
}

// Creates one instance of the test for each view name.
INSTANTIATE_TEST_SUITE_P(Lists, ProcessNumberTest,
                         ::testing::Values("d_con_historico_responsab",
                                           "d_con_responsabilidade_responsave"));

// --- responsibilities at a date ----------------------------------------------------------

TEST_F(ListViewsTest, AtDateListsWhoHeldTheResponsibilityOnTheDate) {
    // Both bounds count. Row 1 was appointed on 01/01/2020 itself, and row 2 was discharged that
    // same day, yet both are listed. Servant 00000013 appears once per appointment, 2018 before
    // 2015.
    auto dw = retrieve(QStringLiteral("d_con_responsabilidades"),
                       {number(40), text("020000000000"), date(2020, 1, 1), text("T")});
    // Appointed on the date, discharged on the date, in force, and one servant twice (latest
    // first); not listed: discharged the day before, appointed the day after, a substitute.
    EXPECT_EQ(items(*dw, QStringLiteral("responsabilidade_num_matr_servidor")),
              QStringList({QStringLiteral("00000010"), QStringLiteral("00000011"),
                           QStringLiteral("00000013"), QStringLiteral("00000013")}));
    EXPECT_EQ(shown(*dw, QStringLiteral("responsabilidade_dat_nomea")),
              QStringList({QStringLiteral("01/01/2020"), QStringLiteral("01/01/2019"),
                           QStringLiteral("01/01/2018"), QStringLiteral("01/01/2015")}));
}

TEST_F(ListViewsTest, AtDateShowsEmGestaoDischargePublicationAndTheSelection) {
    auto dw = retrieve(QStringLiteral("d_con_responsabilidades"),
                       {number(40), text("020000000000"), date(2020, 1, 1), text("T")});
    ASSERT_EQ(dw->rowCount(), 4);
    EXPECT_TRUE(visible(*dw, QStringLiteral("t_em_gestao"), 1));
    EXPECT_FALSE(visible(*dw, QStringLiteral("responsabilidade_dat_exonera"), 1));
    EXPECT_FALSE(visible(*dw, QStringLiteral("t_em_gestao"), 2));
    EXPECT_TRUE(visible(*dw, QStringLiteral("responsabilidade_dat_exonera"), 2));
    EXPECT_EQ(str(dw->displayText(2, QStringLiteral("responsabilidade_dat_exonera"))),
              "01/01/2020");
    // The publication date is hidden on a row that has none: row 1 has one, row 3 does not.
    EXPECT_TRUE(visible(*dw, QStringLiteral("responsabilidade_dat_public_nomea"), 1));
    EXPECT_FALSE(visible(*dw, QStringLiteral("responsabilidade_dat_public_nomea"), 3));

    // Two objects present the same servant: the plain one shows the registration, the one ending
    // in _1 shows the name.
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("responsabilidade_num_matr_servidor"))),
              "00000010");
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("responsabilidade_num_matr_servidor_1"))),
              "FABIO");
    // From here on the arguments are echoed: T as TITULAR, 40 as its description, and the date in
    // day-first form.
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("tipo_perfil"))), "TITULAR");
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("responsabilidade_cod_respons"))),
              "GESTOR DE CONTRATO");
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("data_param"))), "01/01/2020");
}

// Reads the definition straight from the registry, without a retrieve, so it checks what the view
// declares and not how the rows come out.
TEST_F(ListViewsTest, AtDateDeclaresItsKeyAndSortsByRegistrationThenLatestAppointment) {
    const ViewDefinition &d =
        s_registry->find(QStringLiteral("d_con_responsabilidades"))->definition;
    EXPECT_EQ(d.updateTable, QStringLiteral("dbo.RESPONSABILIDADE"));
    // The appointment date has to be part of the key: in the fixture servant 00000013 holds
    // responsibility 40 in the same unit twice, so the first three columns do not tell those rows
    // apart. The list is compared in order.
    EXPECT_EQ(d.keyColumns, QStringList({QStringLiteral("responsabilidade_cod_respons"),
                                         QStringLiteral("responsabilidade_num_matr_servidor"),
                                         QStringLiteral("responsabilidade_cod_org"),
                                         QStringLiteral("responsabilidade_dat_nomea")}));
    // Fatal on purpose, because the at() calls below need both entries to exist.
    ASSERT_EQ(d.sort.size(), 2);
    EXPECT_EQ(d.sort.at(0).column, QStringLiteral("responsabilidade_num_matr_servidor"));
    EXPECT_FALSE(d.sort.at(0).descending);
    EXPECT_EQ(d.sort.at(1).column, QStringLiteral("responsabilidade_dat_nomea"));
    EXPECT_TRUE(d.sort.at(1).descending);
}

// --- responsibility type over a period ----------------------------------------------------

TEST_F(ListViewsTest, TypeViewListsClosedAppointmentsWithinThePeriodGroupedByUnit) {
    // The arguments are responsibility, first day, last day and profile. An appointment must both
    // begin and end within the period, the two days included.
    auto dw = retrieve(QStringLiteral("d_con_tipo_responsab"),
                       {number(50), date(2015, 1, 1), date(2019, 12, 31), text("T")});
    // On both bounds; two in one unit, latest first. Not listed: in force, appointed before
    // the start, discharged after the end, a substitute.
    EXPECT_EQ(items(*dw, QStringLiteral("cod_org")),
              QStringList({QStringLiteral("010100000000"), QStringLiteral("010200000000"),
                           QStringLiteral("010200000000")}));
    EXPECT_EQ(shown(*dw, QStringLiteral("responsabilidade_dat_nomea")),
              QStringList({QStringLiteral("01/01/2015"), QStringLiteral("01/02/2018"),
                           QStringLiteral("01/01/2017")}));
    // Row 2 starts a new unit and row 3 stays in it, hence 1, 1, 0.
    EXPECT_EQ(groupBreaks(*dw), QList<int>({1, 1, 0}));
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("responsabilidade_tipo_perfil"))), "Titulares");
}

// Same responsibility and period as the test above, with profile S: the substitute left out there
// is the single row here, which shows that the profile is part of the selection.
TEST_F(ListViewsTest, TypeViewShowsSubstitutesInThePlural) {
    auto dw = retrieve(QStringLiteral("d_con_tipo_responsab"),
                       {number(50), date(2015, 1, 1), date(2019, 12, 31), text("S")});
    ASSERT_EQ(dw->rowCount(), 1);
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("responsabilidade_tipo_perfil"))),
              "Substitutos");
}

// There is no end date in the arguments, as these appointments are still open. Rows follow the
// unit code and not the registration: 000200000000 comes before 010100000000 although its servant
// is 00000013. Two units give two breaks.
TEST_F(ListViewsTest, TypeViewInForceListsUndischargedAppointmentsFromTheStart) {
    auto dw = retrieve(QStringLiteral("d_con_tipo_responsab_1"),
                       {number(50), date(2015, 1, 1), text("T")});
    EXPECT_EQ(items(*dw, QStringLiteral("num_matr_servidor")),
              QStringList({QStringLiteral("00000013"), QStringLiteral("00000011")}));
    EXPECT_EQ(items(*dw, QStringLiteral("cod_org")),
              QStringList({QStringLiteral("000200000000"), QStringLiteral("010100000000")}));
    EXPECT_EQ(groupBreaks(*dw), QList<int>({1, 1}));
}

// --- grouped units -----------------------------------------------------------------------

TEST_F(ListViewsTest, GroupedUnitsListTheRangeAndThePrefixInCodeOrder) {
    // The first two values bound a range of unit codes and the third is a prefix. A unit is listed
    // if either fits: 030101000000 lies in the range, 800100010000 starts with 80010001.
    auto dw = retrieve(QStringLiteral("d_con_responsab_agrupada"),
                       {text("030100000000"), text("030199999999"), text("80010001")});
    EXPECT_EQ(items(*dw, QStringLiteral("cod_org")),
              QStringList({QStringLiteral("030100000000"), QStringLiteral("030101000000"),
                           QStringLiteral("030101000000"), QStringLiteral("030101000000"),
                           QStringLiteral("800100010000")}));
    EXPECT_EQ(
        items(*dw, QStringLiteral("vw_servd_nom_resum_servidor")),
        QStringList({QStringLiteral("FABIO"), QStringLiteral("FABIO"), QStringLiteral("FABIO"),
                     QStringLiteral("GABRIELA"), QStringLiteral("IGOR")}));
    // Within a unit the rows go by name and then latest first: in 030101000000 FABIO's 2016
    // appointment precedes his 2014 one, and GABRIELA's follows.
    EXPECT_EQ(shown(*dw, QStringLiteral("responsabilidade_dat_nomea")),
              QStringList({QStringLiteral("01/01/2012"), QStringLiteral("01/01/2016"),
                           QStringLiteral("01/01/2014"), QStringLiteral("01/01/2013"),
                           QStringLiteral("01/01/2014")}));
    EXPECT_EQ(groupBreaks(*dw), QList<int>({1, 1, 0, 0, 1}));
    EXPECT_EQ(
        shown(*dw, QStringLiteral("responsabilidade_tipo_perfil")),
        QStringList({QStringLiteral("TITULAR"), QStringLiteral("X"), QStringLiteral("TITULAR"),
                     QStringLiteral("SUBSTITUTO"), QStringLiteral("TITULAR")}));
}

// The prefix 03010100 fits 030101000000, which is in the range too. The range holds one row of
// 030100000000 and three of 030101000000, so 4 is right; listing the overlap twice would give 7.
TEST_F(ListViewsTest, GroupedUnitsListAUnitInBothTheRangeAndThePrefixOnce) {
    auto dw = retrieve(QStringLiteral("d_con_responsab_agrupada"),
                       {text("030100000000"), text("030199999999"), text("03010100")});
    EXPECT_EQ(dw->rowCount(), 4);
}

// Equal bounds must still match their unit, so both ends of the range are inclusive. The prefix
// adds its own unit as before.
TEST_F(ListViewsTest, GroupedUnitsWithARangeOfOneUnit) {
    auto dw = retrieve(QStringLiteral("d_con_responsab_agrupada"),
                       {text("030100000000"), text("030100000000"), text("80010001")});
    EXPECT_EQ(items(*dw, QStringLiteral("cod_org")),
              QStringList({QStringLiteral("030100000000"), QStringLiteral("800100010000")}));
}

TEST_F(ListViewsTest, GroupedUnitsRetrieveTheNestedUnitReportWithTheChosenUnit) {
    auto dw = retrieve(QStringLiteral("d_con_responsab_agrupada"),
                       {text("030100000000"), text("030199999999"), text("80010001")});
    // Both pointers are checked fatally because each is dereferenced next. The nested view is only
    // borrowed; the test does not delete it.
    const CompiledObject *report = dw->view()->object(QStringLiteral("r_unidade"));
    ASSERT_NE(report, nullptr);
    const DataView *nested = dw->nestedReport(*report);
    ASSERT_NE(nested, nullptr);
    // The nested report gets a single argument, equal to the start of the range passed to the
    // outer view.
    EXPECT_EQ(nested->retrievalArguments(), QList<Value>({text("030100000000")}));
}

// --- responsibilities of one holder ------------------------------------------------------

TEST_F(ListViewsTest, HolderListIsNewestFirstAndRepeatsAHeadingThatRecurs) {
    auto dw = retrieve(QStringLiteral("d_con_responsabilidade_responsave"), {text("00000020")});
    EXPECT_EQ(shown(*dw, QStringLiteral("dat_nomea")),
              QStringList({QStringLiteral("01/01/2015"), QStringLiteral("01/01/2012"),
                           QStringLiteral("01/01/2010")}));
    // Blocks depend on neighbouring rows only. The profile runs TITULAR, SUBSTITUTO, TITULAR, and
    // the third row opens a block again even though the first had the same profile. Merging equal
    // headings would break the newest-first order.
    EXPECT_EQ(groupBreaks(*dw), QList<int>({1, 1, 1}));
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("compute_responsavel"))), "00000020 - JOANA");
    // The lookup shows the short form alone here, while the list of inactive holders joins code
    // and name, as in "DIRA - DIRETORIA A".
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("cod_org"))), "SUPC");
    EXPECT_EQ(shown(*dw, QStringLiteral("responsabilidade_tipo_perfil")),
              QStringList({QStringLiteral("TITULAR"), QStringLiteral("SUBSTITUTO"),
                           QStringLiteral("TITULAR")}));
}

TEST_F(ListViewsTest, HolderListShowsEmGestaoTheDischargeAndTheProcesses) {
    auto dw = retrieve(QStringLiteral("d_con_responsabilidade_responsave"), {text("00000020")});
    ASSERT_EQ(dw->rowCount(), 3);
    EXPECT_TRUE(visible(*dw, QStringLiteral("t_em_gestao"), 1));
    EXPECT_FALSE(visible(*dw, QStringLiteral("dat_exonera"), 1));
    EXPECT_FALSE(visible(*dw, QStringLiteral("t_em_gestao"), 3));
    EXPECT_TRUE(visible(*dw, QStringLiteral("dat_exonera"), 3));
    EXPECT_EQ(str(dw->displayText(3, QStringLiteral("dat_exonera"))), "31/12/2011");
    EXPECT_FALSE(visible(*dw, QStringLiteral("responsabilidade_num_proc_tce"), 1));
    EXPECT_TRUE(visible(*dw, QStringLiteral("responsabilidade_num_proc_tce"), 3));
    EXPECT_EQ(str(dw->displayText(3, QStringLiteral("responsabilidade_num_proc_tce"))),
              "987.654-3/21");
    // The first row has no process number; QString() compares equal to empty text. The 2018 number
    // is rebuilt and the 2012 one is kept, by the same rule as in ProcessNumberTest.
    EXPECT_EQ(shown(*dw, QStringLiteral("num_proc_prest_conta")),
              QStringList({QString(), QStringLiteral("E-26/007/00654/2018"),
                           QStringLiteral("00321/QAVI/2012")}));
}

// Level 2 on the second row means that the outer group goes on and only the inner one, the unit,
// starts afresh.
TEST_F(ListViewsTest, HolderListOpensAUnitBlockWhenOnlyTheUnitChanges) {
    auto dw = retrieve(QStringLiteral("d_con_responsabilidade_responsave"), {text("00000021")});
    EXPECT_EQ(groupBreaks(*dw), QList<int>({1, 2}));
}

// The heading joins registration and name with " - ". Without a row the whole text must be blank,
// with no lone separator left over.
TEST_F(ListViewsTest, HolderListWithoutRowsNamesNobody) {
    auto dw = retrieve(QStringLiteral("d_con_responsabilidade_responsave"), {text("99999999")});
    EXPECT_EQ(dw->rowCount(), 0);
    EXPECT_EQ(str(dw->displayText(0, QStringLiteral("compute_responsavel"))), "");
}

// --- holders of each responsibility ------------------------------------------------------

TEST_F(ListViewsTest, HoldersOfEachResponsibilityListEveryAppointmentInForce) {
    // The two values are what the screen passes; the view declares no argument.
    auto dw = retrieve(QStringLiteral("d_con_responsavel_responsab"), {number(1), text("x")});
    // Every appointment in force with a servant row and a known type (list_views_fixture.sql).
    EXPECT_EQ(dw->rowCount(), 23);
    // Checks the order against a sorted copy, so that the descriptions need not be spelled out.
    // QStringList::sort() compares by character code; descriptions whose order depends on accents
    // or case could differ from the order of the database.
    const QStringList descriptions =
        items(*dw, QStringLiteral("tipo_responsabilidade_dsc_respons"));
    QStringList sorted = descriptions;
    sorted.sort();
    EXPECT_EQ(descriptions, sorted);
    // The count alone could hide one wrong row replacing a right one, so the ended appointment is
    // searched for in every row.
    for (long row = 1; row <= dw->rowCount(); ++row) {
        // HELENA's appointment of type 60 ended in 2014.
        EXPECT_FALSE(dw->getItemNumber(row, QStringLiteral("responsabilidade_cod_respons")) == 60 &&
                     dw->getItemString(row, QStringLiteral("responsabilidade_num_matr_servidor")) ==
                         QLatin1String("00000012"));
    }
}

TEST_F(ListViewsTest, HoldersOfEachResponsibilityHeadAUnitWithItsFirstHoldersProfile) {
    auto dw = retrieve(QStringLiteral("d_con_responsavel_responsab"), {});
    // Row 3 is needed below to show where the first block ends.
    ASSERT_GE(dw->rowCount(), 3);
    // AGENTE PATRIMONIAL sorts first: BEATRIZ (substitute) and FABIO (titular), one unit.
    EXPECT_EQ(str(dw->getItemString(1, QStringLiteral("vw_servd_nom_resum_servidor"))), "BEATRIZ");
    EXPECT_EQ(str(dw->getItemString(2, QStringLiteral("vw_servd_nom_resum_servidor"))), "FABIO");
    // Rows 1 and 2 share a block, and row 3 opens the next.
    EXPECT_EQ(dw->groupBreakLevel(1), 1);
    EXPECT_EQ(dw->groupBreakLevel(2), 0);
    EXPECT_EQ(dw->groupBreakLevel(3), 1);
    // This list writes the profile in lower case, unlike the upper case of the history list and
    // the plural of the type list.
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("responsabilidade_tipo_perfil"))),
              "substituto");
    EXPECT_EQ(str(dw->displayText(2, QStringLiteral("responsabilidade_tipo_perfil"))), "titular");
    EXPECT_EQ(str(dw->displayText(1, QStringLiteral("responsabilidade_cod_respons"))),
              "AGENTE PATRIMONIAL");
}

// --- IRPF years --------------------------------------------------------------------------

TEST_F(ListViewsTest, IrpfYearsListEachDeliveredYearOnceOldestFirst) {
    struct Case {
        const char *servant;
        QList<qint64> years;
    };
    const Case cases[] = {
        {"00000010", {2015, 2017}},  // 2015 twice, 2016 not delivered, 2014 "I"
        {"00000011", {}},            // never delivered
        {"00000077", {}},            // no history
    };
    // A servant without delivered years gives zero rows, which retrieve() accepts, and then
    // compares equal to the empty list.
    for (const Case &c : cases) {
        auto dw = retrieve(QStringLiteral("d_con_anos_irpf"), {text(c.servant)});
        QList<qint64> years;
        for (long row = 1; row <= dw->rowCount(); ++row)
            years.append(dw->getItemNumber(row, QStringLiteral("ano_irpf")));
        EXPECT_EQ(years, c.years) << c.servant;
    }
}

// --- heading block and footer ------------------------------------------------------------

TEST_F(ListViewsTest, EveryListPrintsTodayAndItsPageCounter) {
    struct Case {
        const char *view;
        const char *page2of5;
    };
    // The text is compared exactly. Two of the views print two spaces before the page number, and
    // that difference is intended here, so do not even it out.
    const Case cases[] = {
        {"d_con_inativos", "Página 2 de 5"},
        {"d_con_historico_responsab", "Página 2 de 5"},
        {"d_con_responsabilidades", "Página  2 de 5"},
        {"d_con_tipo_responsab", "Página 2 de 5"},
        {"d_con_tipo_responsab_1", "Página 2 de 5"},
        {"d_con_responsab_agrupada", "Página 2 de 5"},
        {"d_con_responsabilidade_responsave", "Página 2 de 5"},
        {"d_con_responsavel_responsab", "Página  2 de 5"},
        {"d_carga_atual_proc", "Página 2 de 5"},
    };
    for (const Case &c : cases) {
        DataView dw(*s_registry);
        dw.setDataObject(QString::fromLatin1(c.view));
        // A fixed day keeps the expected text independent of the clock.
        dw.setToday(QDate(2024, 3, 9));
        const CompiledObject *page = dw.view()->object(QStringLiteral("compute_pagina"));
        const CompiledObject *today = dw.view()->object(QStringLiteral("compute_hoje"));
        // Guards the dereferences below. Being fatal, it also ends the loop, so the views after a
        // failing one are not checked in that run.
        ASSERT_TRUE(page != nullptr && today != nullptr) << c.view;
        // Page 2 of 5 is handed in directly, so no pages need to be laid out and no rows
        // retrieved; row 0 is enough for the footer.
        EXPECT_EQ(str(dw.displayText(0, *page, 2, 5)), c.page2of5) << c.view;
        EXPECT_EQ(str(dw.displayText(0, *today)), "09/03/2024") << c.view;
    }
}

}  // namespace
}  // namespace fv
