/*
 * Exercises DataView against a real fixture database: retrieval, sorting, grouping, display text,
 * drop-down lookups, nested reports, row edits and selection. Each test gets its own registry,
 * database and view, wired together in SetUp, and then picks a definition with setDataObject,
 * which has to come before retrieve or insertRow. Failures take two forms: retrieve returns -1 and
 * leaves its message in lastError, while a wrong row, column or object name throws a RuntimeError,
 * which the runtimeError helper turns into text. Rows count from 1 and row 0 stands for no row,
 * whereas column indexes count from 0.
 */
#include "fixture_db.h"

#include "platform/dataview/model/dataview.h"
#include "platform/runtime_error.h"

#include <gtest/gtest.h>

using namespace fv;

namespace {

Value s(const char *text) {
    return Value::string(QString::fromUtf8(text));
}

class DataViewTest : public testing::Test {
  protected:
    void SetUp() override {
        // dw already exists when the views are loaded here; it looks them up in the same registry
        // later, when setDataObject is called.
        test::loadFixtureViews(registry);
        dw.setTransObject(&db.transaction());
    }

    // Collects one column from the first row to the last, so a single comparison checks both the
    // content and the order. A NULL comes out as an empty text.
    QStringList column(const DataView &view, const char *name) const {
        QStringList out;
        for (long r = 1; r <= view.rowCount(); ++r)
            out << view.getItem(r, QString::fromLatin1(name)).toText();
        return out;
    }

    // Looks the name up in the view that dw has now, so a test must call setDataObject first.
    const CompiledObject &object(const char *name) const {
        const CompiledObject *o = dw.view()->object(QString::fromLatin1(name));
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }

    // The message of the RuntimeError that f throws; empty when it throws none.
    template <typename F>
    static QString runtimeError(F f) {
        // Only RuntimeError is turned into a text; an exception of another type passes through to
        // the test runner and fails the test.
        try {
            f();
        } catch (const RuntimeError &e) {
            return e.message();
        }
        return QString();
    }

    // The order of these members matters: dw is built from registry and is given the transaction
    // of db, so it is declared last and destroyed first.
    ViewRegistry registry;
    test::FixtureDatabase db;
    DataView dw{registry};
};

TEST_F(DataViewTest, RetrieveSortsWithNullFirstAscendingAndLastDescending) {
    dw.setDataObject(QStringLiteral("t_list"));
    ASSERT_EQ(dw.retrieve(), 7) << dw.lastError().toStdString();
    // cod_org ascending (GIL has none), then dat descending (ANA has none); CARLOS and EDU tie
    // on both keys and go by matr, the first column that tells them apart.
    EXPECT_EQ(column(dw, "nome"),
              (QStringList{"GIL", "BRUNO", "CARLOS", "EDU", "DORA", "ANA", "FABIO"}));
    // A retrieval that finds rows makes the first one current, but selects none.
    EXPECT_EQ(dw.getRow(), 1);
    for (long r = 1; r <= dw.rowCount(); ++r)
        EXPECT_FALSE(dw.isSelected(r));
}

// t_list declares two arguments. The list given to retrieve may be shorter or longer: missing
// values become NULL and the surplus is dropped, so retrievalArguments holds two entries either
// way.
TEST_F(DataViewTest, RetrieveBindsDeclaredArgumentsAndIgnoresExtraValues) {
    dw.setDataObject(QStringLiteral("t_list"));
    // The first argument filters by cod, and 2 matches two rows. Without it, as in the other
    // tests, all seven rows come back.
    EXPECT_EQ(dw.retrieve({Value::integer(2)}), 2);
    EXPECT_EQ(column(dw, "nome"), (QStringList{"BRUNO", "FABIO"}));
    EXPECT_EQ(dw.retrievalArguments(), (QList<Value>{Value::integer(2), Value()}));

    EXPECT_EQ(dw.retrieve({Value::integer(2), s("010000000000"), s("sobra"), Value()}), 2);
    EXPECT_EQ(dw.retrievalArguments(), (QList<Value>{Value::integer(2), s("010000000000")}));

    // Finding nothing is a success that returns 0, unlike the -1 of a failure, and it leaves no
    // current row.
    EXPECT_EQ(dw.retrieve({Value::integer(99)}), 0);
    EXPECT_EQ(dw.rowCount(), 0);
    EXPECT_EQ(dw.getRow(), 0);
}

// Values are kept in their arguments' types, so that the view's expressions see what the
// statement bound; a value that cannot be of its type is kept as given and fails the binding.
TEST_F(DataViewTest, RetrieveTakesEachValueInItsArgumentsType) {
    dw.setDataObject(QStringLiteral("t_list"));
    // The first argument is a number and the second a text, so the text " 2 " becomes the integer
    // 2 and the integer 10 becomes the text "10".
    EXPECT_EQ(dw.retrieve({s(" 2 "), Value::integer(10)}), 2);
    EXPECT_EQ(dw.retrievalArguments(), (QList<Value>{Value::integer(2), s("10")}));
    // Row 0 is enough here, because the expression reads an argument and no column.
    EXPECT_EQ(dw.displayText(0, QStringLiteral("c_org_arg")), QStringLiteral("10"));

    // "dois" cannot become a number: the retrieval fails, the message names the argument, and the
    // value stays as it was given.
    EXPECT_EQ(dw.retrieve({s("dois")}), -1);
    EXPECT_EQ(dw.retrievalArguments(), (QList<Value>{s("dois"), Value()}));
    EXPECT_TRUE(dw.lastError().contains(QStringLiteral("an_cod"))) << dw.lastError().toStdString();
}

TEST_F(DataViewTest, RetrieveFailsWithoutTransactionAndOnADatabaseError) {
    dw.setDataObject(QStringLiteral("t_list"));
    // This retrieval has to succeed first, so that the failure below has seven rows to clear away.
    ASSERT_EQ(dw.retrieve(), 7);
    dw.setTransObject(nullptr);
    EXPECT_EQ(dw.retrieve(), -1);
    EXPECT_EQ(dw.lastError(), QStringLiteral("t_list: Retrieve sem transação (SetTransObject)"));
    EXPECT_EQ(dw.rowCount(), 0);
    EXPECT_EQ(dw.getRow(), 0);

    dw.setTransObject(&db.transaction());
    // The failure now comes from the database: the message starts with the view's name and carries
    // the name the database could not find, in whatever case it reports it.
    dw.setDataObject(QStringLiteral("t_broken"));
    EXPECT_EQ(dw.retrieve(), -1);
    EXPECT_TRUE(dw.lastError().startsWith(QStringLiteral("t_broken: ")))
        << dw.lastError().toStdString();
    EXPECT_TRUE(dw.lastError().contains(QStringLiteral("MISSING"), Qt::CaseInsensitive))
        << dw.lastError().toStdString();
    EXPECT_EQ(dw.rowCount(), 0);

    // This view has neither a data object nor a transaction; retrieve still reports the failure
    // with -1 and a message, and does not throw.
    DataView unbound(registry);
    EXPECT_EQ(unbound.retrieve(), -1);
    EXPECT_FALSE(unbound.lastError().isEmpty());
}

// Rows go into the buffer as the statement steps; a value that fails on the fourth row leaves
// none of the three before it, and the next retrieval starts clean.
TEST_F(DataViewTest, ARetrievalThatFailsHalfWayLeavesNoRows) {
    dw.setDataObject(QStringLiteral("t_halfway"));
    // The size of the buffer before the retrieval is the baseline. Comparing bytes as well as the
    // row count shows that the storage of the three rows read is given back too.
    const std::size_t empty = dw.rowBufferBytes();
    EXPECT_EQ(dw.retrieve(), -1);
    EXPECT_EQ(dw.lastError(),
              QStringLiteral(
                  R"(t_halfway: linha 4, coluna "cod": "quatro" não é um número inteiro válido)"));
    EXPECT_EQ(dw.rowCount(), 0);
    EXPECT_EQ(dw.getRow(), 0);
    EXPECT_EQ(dw.rowBufferBytes(), empty);

    // The same DataView is used again, to show that nothing of the failed retrieval carries over.
    dw.setDataObject(QStringLiteral("t_list"));
    ASSERT_EQ(dw.retrieve(), 7) << dw.lastError().toStdString();
    EXPECT_EQ(dw.getItemString(1, QStringLiteral("nome")), QStringLiteral("GIL"));
}

// A value its column's type cannot hold fails the retrieval with the row it was read in, the
// view's name of its column and the value; the rows of the retrieval before it are gone too.
TEST_F(DataViewTest, AnUnreadableValueNamesItsRowAndColumn) {
    struct Case {
        int caso;  // LEITURA.CASO in fixture.sql
        const char *error;
    };
    // The row in each message is the one being read when the conversion failed: case 1 gets
    // through two rows and stops at the third. Its "2019-02-30" has the shape of a date but no
    // such day exists, while "20150301" in case 5 is refused for its shape.
    const Case cases[] = {
        {1,
         R"(t_unreadable: linha 3, coluna "dt_leitura": "2019-02-30" não é uma data e hora válida)"},
        {2, R"(t_unreadable: linha 2, coluna "cod_leitura": "abc" não é um número inteiro válido)"},
        {3, R"(t_unreadable: linha 1, coluna "dt_leitura": "abc" não é uma data e hora válida)"},
        {4, R"(t_unreadable: linha 1, coluna "cod_leitura": "2.5" não é um número inteiro válido)"},
        {5,
         R"(t_unreadable: linha 1, coluna "dt_leitura": "20150301" não é uma data e hora válida)"},
    };
    dw.setDataObject(QStringLiteral("t_unreadable"));
    for (const Case &c : cases) {
        // Case 0 holds one readable row. Retrieving it before each bad case means that the row
        // count of 0 below proves the older row was dropped, not merely that no row was added.
        ASSERT_EQ(dw.retrieve({Value::integer(0)}), 1) << dw.lastError().toStdString();
        EXPECT_EQ(dw.retrieve({Value::integer(c.caso)}), -1) << c.caso;
        EXPECT_EQ(dw.lastError(), QString::fromUtf8(c.error));
        EXPECT_EQ(dw.rowCount(), 0) << c.caso;
        EXPECT_EQ(dw.getRow(), 0) << c.caso;
    }
}

TEST_F(DataViewTest, CharValuesAreRightTrimmedOnReadAndOnSetItem) {
    dw.setDataObject(QStringLiteral("t_list"));
    ASSERT_EQ(dw.retrieve(), 7);
    EXPECT_EQ(dw.getItemString(3, QStringLiteral("nome")), QStringLiteral("CARLOS"));
    EXPECT_EQ(dw.displayText(2, QStringLiteral("cod_org")), QStringLiteral("Reitoria"));
    // Only the right side is trimmed: " GIL  " keeps its leading blank. The read below also shows
    // that column names match in any case.
    dw.setItem(1, QStringLiteral("nome"), s(" GIL  "));
    EXPECT_EQ(dw.getItemString(1, QStringLiteral("NOME")), QStringLiteral(" GIL"));
}

TEST_F(DataViewTest, GroupsBreakWhereTheValueChangesBetweenSortedRows) {
    dw.setDataObject(QStringLiteral("t_list"));
    ASSERT_EQ(dw.retrieve(), 7);
    QList<int> levels;
    for (long r = 1; r <= dw.rowCount(); ++r)
        levels << dw.groupBreakLevel(r);
    // Level 1 marks a row that starts a new group and 0 one that continues it. GIL opens the group
    // without cod_org, BRUNO the next, which CARLOS and EDU continue, then DORA opens one that ANA
    // shares, and FABIO opens the last.
    EXPECT_EQ(levels, (QList<int>{1, 1, 0, 0, 1, 0, 1}));
}

TEST_F(DataViewTest, GroupBreakLevelIsTheOutermostLevelThatChanges) {
    dw.setDataObject(QStringLiteral("t_groups"));
    struct Row {
        const char *unidade;
        const char *perfil;
        int level;
    };
    // Level 1 is unidade and level 2 is perfil. In the fourth row perfil stays "S" but unidade
    // goes from "01" to "02", so the break is 1. From the sixth row to the seventh both have a
    // NULL unidade, which counts as equal, so only perfil breaks and the level is 2.
    const Row rows[] = {{"01", "T", 1},        {"01", "T", 0},    {"01", "S", 2},
                        {"02", "S", 1},        {"02", "S", 0},    {nullptr, "S", 1},
                        {nullptr, nullptr, 2}, {"03", nullptr, 1}};
    for (const Row &row : rows) {
        // insertRow(0) appends, so the rows keep the order of the table above, which the levels
        // depend on.
        const long r = dw.insertRow(0);
        dw.setItem(r, QStringLiteral("unidade"), row.unidade ? s(row.unidade) : Value());
        dw.setItem(r, QStringLiteral("perfil"), row.perfil ? s(row.perfil) : Value());
    }
    for (long r = 1; r <= dw.rowCount(); ++r)
        EXPECT_EQ(dw.groupBreakLevel(r), rows[r - 1].level) << "row " << r;
    EXPECT_FALSE(runtimeError([&] { dw.groupBreakLevel(0); }).isEmpty());

    // In t_form even the first row gives 0, where a grouped view gives 1.
    dw.setDataObject(QStringLiteral("t_form"));
    dw.insertRow(0);
    EXPECT_EQ(dw.groupBreakLevel(1), 0);
}

TEST_F(DataViewTest, ColumnsShowCodeTableLookupFormatExpressionAndMask) {
    dw.setDataObject(QStringLiteral("t_list"));
    ASSERT_EQ(dw.retrieve(), 7);
    struct Case {
        long row;
        const char *object;
        const char *shown;
    };
    // Rows are numbered after sorting: 1 is GIL, 2 BRUNO, 3 CARLOS, 5 DORA, 6 ANA and 7 FABIO. A
    // change to the sort order or to the fixture data shifts these cases.
    const Case cases[] = {
        {1, "perfil", "TITULAR"},     // code table
        {2, "perfil", "X"},           // missing from the code table: as stored
        {6, "perfil", "SUBSTITUTO"},  //
        {1, "cod_org", ""},           // NULL shows nothing
        {2, "cod_org", "Reitoria"},   // drop-down display column, trimmed
        {5, "cod_org", "Faculdade de Letras"},
        {7, "cod_org", "990000000000"},      // missing from the lookup: as stored
        {2, "dat", "02/05/2018"},            // edit mask
        {6, "dat", ""},                      //
        {6, "c_nome_fmt", "sem data: ANA"},  // format expression shown literally
        {2, "c_nome_fmt", "BRUNO"},          //
        {2, "matr", "00000002"},             // plain
        {3, "NOME", "CARLOS"},               // names in any case
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dw.displayText(c.row, QString::fromLatin1(c.object)), QString::fromUtf8(c.shown))
            << c.object << " row " << c.row;
    }
    EXPECT_EQ(dw.displayText(0, object("nome")), QString());  // no row
    // Three kinds of misuse throw: a name that is nowhere in the view, cod, which is a column but
    // has no object to show it, and row 8 of 7.
    EXPECT_FALSE(runtimeError([&] { dw.displayText(1, QStringLiteral("nada")); }).isEmpty());
    EXPECT_FALSE(runtimeError([&] { dw.displayText(1, QStringLiteral("cod")); }).isEmpty());
    EXPECT_FALSE(runtimeError([&] { dw.displayText(8, object("nome")); }).isEmpty());
}

TEST_F(DataViewTest, VisibilityComputedFieldsAndTexts) {
    dw.setDataObject(QStringLiteral("t_list"));
    // Today's date is fixed so that c_hoje gives the same text on whatever day the test runs.
    dw.setToday(QDate(2024, 6, 5));
    ASSERT_EQ(dw.retrieve({Value(), s("020000000000")}), 7);
    // The objects dat and t_em_gestao take turns: row 5 has a date and shows it, row 6 has none
    // and shows the text instead.
    EXPECT_TRUE(dw.isVisible(object("dat"), 5));
    EXPECT_FALSE(dw.isVisible(object("t_em_gestao"), 5));
    EXPECT_FALSE(dw.isVisible(object("dat"), 6));
    EXPECT_TRUE(dw.isVisible(object("t_em_gestao"), 6));
    EXPECT_TRUE(dw.isVisible(object("nome"), 6));

    EXPECT_EQ(dw.displayText(0, object("c_hoje")), QStringLiteral("05/06/2024"));
    EXPECT_EQ(dw.displayText(0, object("c_org_arg")), QStringLiteral("020000000000"));
    // The page number and the page count come from the caller, since the view itself does not know
    // how its rows are paginated.
    EXPECT_EQ(dw.displayText(3, object("c_pagina"), 2, 5), QString::fromUtf8("Página 2 de 5"));
    EXPECT_EQ(dw.evaluate(*object("c_hoje").compute, 0), Value::dateTime(QDate(2024, 6, 5)));

    EXPECT_EQ(dw.displayText(1, object("t_titulo")), QStringLiteral("Lista"));
    EXPECT_EQ(dw.displayText(1, object("t_em_gestao")), QString::fromUtf8("Em gestão"));
    int changes = 0;
    // Connected only after the retrieval, so that the count covers just the change of text below.
    QObject::connect(&dw, &DataView::contentChanged, [&changes] { ++changes; });
    dw.setObjectText(QStringLiteral("T_TITULO"), QStringLiteral("Outra"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dw.objectText(QStringLiteral("t_titulo")), QStringLiteral("Outra"));
    EXPECT_EQ(dw.displayText(0, object("t_titulo")), QStringLiteral("Outra"));
    // Object texts can be set on text objects only: an unknown name throws, and so does nome,
    // which exists but shows a column.
    EXPECT_EQ(runtimeError([&] { dw.setObjectText(QStringLiteral("t_nada"), QString()); }),
              QStringLiteral("t_list: Object.t_nada.Text: não há objeto de texto com esse nome"));
    EXPECT_FALSE(
        runtimeError([&] { dw.setObjectText(QStringLiteral("nome"), QString()); }).isEmpty());
    EXPECT_FALSE(runtimeError([&] { dw.objectText(QStringLiteral("t_nada")); }).isEmpty());
}

TEST_F(DataViewTest, DropDownChildrenAreFilledOnParentRetrieve) {
    dw.setDataObject(QStringLiteral("t_list"));
    // The child exists as soon as the data object is set, but it holds no rows until the parent
    // retrieves. The pointer stays the same across that retrieval, so a script may fetch it
    // beforehand.
    DataView *child = dw.getChild(QStringLiteral("cod_org"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->dataObject(), QStringLiteral("t_dddw_org"));
    EXPECT_EQ(child->rowCount(), 0);
    ASSERT_EQ(dw.retrieve(), 7);
    EXPECT_EQ(child->rowCount(), 2);
    EXPECT_EQ(dw.getChild(QStringLiteral("COD_ORG")), child);
    EXPECT_EQ(dw.getChild(QStringLiteral("nome")), nullptr);  // no drop-down
    EXPECT_EQ(dw.getChild(QStringLiteral("nada")), nullptr);
}

TEST_F(DataViewTest, AnEmptyChildIsFilledThroughTheParentsCurrentTransaction) {
    Transaction unconnected;
    // The child is first obtained while the parent has a transaction that is not connected. If it
    // held on to that one, its own retrieval would fail, so the parent's retrieve must pass on the
    // transaction it has by then.
    dw.setTransObject(&unconnected);
    dw.setDataObject(QStringLiteral("t_list"));
    DataView *child = dw.getChild(QStringLiteral("cod_org"));
    ASSERT_NE(child, nullptr);
    dw.setTransObject(&db.transaction());
    ASSERT_EQ(dw.retrieve(), 7) << dw.lastError().toStdString();
    EXPECT_EQ(child->transObject(), &db.transaction());
    EXPECT_EQ(child->rowCount(), 2) << child->lastError().toStdString();
}

TEST_F(DataViewTest, AChildHoldingRowsIsNotRefetched) {
    dw.setDataObject(QStringLiteral("t_form"));
    EXPECT_EQ(dw.getChild(QStringLiteral("cod_org")), nullptr);  // an object without drop-down
    DataView *cargo = dw.getChild(QStringLiteral("cargo"));      // by column
    ASSERT_NE(cargo, nullptr);
    EXPECT_EQ(dw.getChild(QStringLiteral("c_cargo")), cargo);  // by object name
    cargo->setTransObject(&db.transaction());
    // One empty row is enough to make the child count as filled. A script uses this to keep the
    // parent's retrieve from fetching the child by itself.
    EXPECT_EQ(cargo->insertRow(0), 1);

    ASSERT_EQ(dw.retrieve({s("00000003")}), 1);
    EXPECT_EQ(cargo->rowCount(), 1);  // kept its empty row: not refetched
    // The lookup finds no match in the empty row, so the stored code is shown.
    EXPECT_EQ(dw.displayText(1, QStringLiteral("c_cargo")), QStringLiteral("10"));

    // Now the script fills the child with the argument it needs and puts an empty choice on top.
    // The lookup goes by value and not by position, so the code 10 is still found in row 2.
    EXPECT_EQ(cargo->retrieve({s("00000003")}), 2);
    EXPECT_EQ(cargo->insertRow(1), 1);
    ASSERT_EQ(cargo->rowCount(), 3);
    EXPECT_TRUE(cargo->getItem(1, 0).isNull());
    EXPECT_EQ(cargo->getItemNumber(2, QStringLiteral("cod_cargo")), 10);
    EXPECT_EQ(dw.displayText(1, QStringLiteral("c_cargo")), QStringLiteral("Professor Adjunto"));

    // Without a prepared child the engine fetches it with no argument, which finds nothing.
    DataView other(registry);
    other.setTransObject(&db.transaction());
    other.setDataObject(QStringLiteral("t_form"));
    ASSERT_EQ(other.retrieve({s("00000003")}), 1);
    EXPECT_EQ(other.getChild(QStringLiteral("cargo"))->rowCount(), 0);
    EXPECT_EQ(other.displayText(1, QStringLiteral("c_cargo")), QStringLiteral("10"));
}

TEST_F(DataViewTest, TheLookupFollowsChangesOfTheChildRows) {
    dw.setDataObject(QStringLiteral("t_form"));
    DataView *cargo = dw.getChild(QStringLiteral("cargo"));
    // The empty row keeps the parent's retrieve from filling the child, so the test controls each
    // of its rows.
    cargo->insertRow(0);
    ASSERT_EQ(dw.retrieve({s("00000003")}), 1);
    EXPECT_EQ(dw.displayText(1, QStringLiteral("c_cargo")), QStringLiteral("10"));
    // The parent is not told about these edits; its next displayText must see them, so an index
    // built over the child's rows has to be dropped when they change. The trailing blanks of
    // "Reitor  " are trimmed as well.
    cargo->setItem(1, QStringLiteral("cod_cargo"), Value::integer(10));
    cargo->setItem(1, QStringLiteral("nome_cargo"), s("Reitor  "));
    EXPECT_EQ(dw.displayText(1, QStringLiteral("c_cargo")), QStringLiteral("Reitor"));
    // The new row goes before the one with "Reitor". Both then have the code 10, and the upper one
    // wins.
    const long second = cargo->insertRow(1);
    cargo->setItem(second, 0, Value::integer(10));
    cargo->setItem(second, 1, s("Vice"));
    EXPECT_EQ(dw.displayText(1, QStringLiteral("c_cargo")), QStringLiteral("Vice"));  // first match
}

// A lookup no script holds is read for the values the list shows only, in the lookup's own
// order; one whose SELECT cannot be kept to them (a UNION) is read whole. Given to a script,
// a lookup holds all its rows, and keeps them across the list's retrievals.
TEST_F(DataViewTest, ALookupNoScriptHoldsIsReadForTheShownValuesOnly) {
    dw.setDataObject(QStringLiteral("t_keyed"));
    ASSERT_EQ(dw.retrieve({Value::integer(2)}), 2);  // BRUNO, FABIO
    // lookupChild only looks at the child, while getChild further down hands it to the script. The
    // difference matters here, because getChild is what makes the lookup hold all its rows.
    const DataView *names = dw.lookupChild(object("matr"));
    const DataView *codes = dw.lookupChild(object("cod"));
    ASSERT_NE(names, nullptr);
    ASSERT_NE(codes, nullptr);
    // The list shows BRUNO before FABIO, but the lookup sorts by name descending and keeps that
    // order for the reduced set.
    EXPECT_EQ(column(*names, "nome"), (QStringList{"FABIO", "BRUNO"}));
    // All three rows are here although the list shows just the code 2, as this is the lookup that
    // is read whole.
    EXPECT_EQ(codes->rowCount(), 3);
    EXPECT_EQ(dw.displayText(1, QStringLiteral("matr")), QStringLiteral("BRUNO"));
    EXPECT_EQ(dw.displayText(2, QStringLiteral("matr")), QStringLiteral("FABIO"));
    EXPECT_EQ(dw.displayText(1, QStringLiteral("cod")), QStringLiteral("dois"));

    ASSERT_EQ(dw.retrieve({Value::integer(1)}), 5);  // the shown values change, so do the rows
    EXPECT_EQ(column(*names, "nome"), (QStringList{"GIL", "EDU", "DORA", "CARLOS", "ANA"}));

    // It is the same object as before, and it is completed at once: seven rows are there before
    // the parent retrieves again.
    DataView *child = dw.getChild(QStringLiteral("matr"));
    ASSERT_EQ(child, names);
    EXPECT_EQ(child->rowCount(), 7);
    ASSERT_EQ(dw.retrieve({Value::integer(2)}), 2);
    EXPECT_EQ(child->rowCount(), 7);
    EXPECT_EQ(dw.displayText(2, QStringLiteral("matr")), QStringLiteral("FABIO"));

    DataView other(registry);
    other.setTransObject(&db.transaction());
    other.setDataObject(QStringLiteral("t_keyed"));
    // The column object passed below comes from dw, which has the same t_keyed from the same
    // registry.
    ASSERT_EQ(other.retrieve({Value::integer(9)}), 0);  // no value shown: no lookup row read
    EXPECT_EQ(other.lookupChild(object("matr"))->rowCount(), 0);
}

TEST_F(DataViewTest, InsertRowPlacesAnEmptyRowBeforeTheGivenOne) {
    dw.setDataObject(QStringLiteral("t_list"));
    ASSERT_EQ(dw.retrieve({Value::integer(2)}), 2);  // BRUNO, FABIO
    // The current row is a number and does not follow its content: it is FABIO here, and still 2
    // at the end, when BRUNO has moved into that place.
    dw.setRow(2);
    // 0 appends and gives back the number of the new row; 1 inserts at the top and moves the
    // others down.
    EXPECT_EQ(dw.insertRow(0), 3);
    EXPECT_EQ(dw.insertRow(1), 1);
    EXPECT_EQ(column(dw, "nome"), (QStringList{"", "BRUNO", "FABIO", ""}));
    EXPECT_TRUE(dw.getItem(1, QStringLiteral("nome")).isNull());
    EXPECT_EQ(dw.getRow(), 2);
    // With four rows, 6 lies beyond the end. It throws instead of being taken as an append.
    EXPECT_FALSE(runtimeError([&] { dw.insertRow(6); }).isEmpty());
    EXPECT_FALSE(runtimeError([&] { dw.insertRow(-1); }).isEmpty());
}

TEST_F(DataViewTest, SetDataObjectEmptiesRowsTextsAndChildren) {
    dw.setDataObject(QStringLiteral("t_list"));
    ASSERT_EQ(dw.retrieve(), 7);
    dw.setObjectText(QStringLiteral("t_titulo"), QStringLiteral("Outra"));
    dw.selectRow(1, true);
    // Setting the same name again is a full reset: rows, changed texts, the children and the
    // nested reports start over from the definition.
    dw.setDataObject(QStringLiteral("t_list"));
    EXPECT_EQ(dw.rowCount(), 0);
    EXPECT_EQ(dw.getRow(), 0);
    EXPECT_EQ(dw.objectText(QStringLiteral("t_titulo")), QStringLiteral("Lista"));
    EXPECT_EQ(dw.getChild(QStringLiteral("cod_org"))->rowCount(), 0);
    EXPECT_EQ(dw.nestedReport(*dw.view()->reportObjects().at(0))->rowCount(), 0);
    // An unknown name throws before anything is replaced, so the view set earlier stays in place.
    EXPECT_FALSE(runtimeError([&] { dw.setDataObject(QStringLiteral("d_nada")); }).isEmpty());
    EXPECT_EQ(dw.dataObject(), QStringLiteral("t_list"));
}

TEST_F(DataViewTest, TypedReadsThrowOnAWrongRowColumnOrType) {
    dw.setDataObject(QStringLiteral("t_list"));
    ASSERT_EQ(dw.retrieve(), 7);
    // The messages name the view, the row and the column, and they are compared whole here because
    // the wording is part of what callers see.
    EXPECT_EQ(
        runtimeError([&] { dw.getItemString(99, QStringLiteral("nome")); }),
        QStringLiteral("t_list, linha 99, coluna \"nome\": linha fora do intervalo (7 linhas)"));
    EXPECT_EQ(runtimeError([&] { dw.getItemString(1, QStringLiteral("nada")); }),
              QStringLiteral("t_list, linha 1, coluna \"nada\": coluna inexistente"));
    EXPECT_EQ(runtimeError([&] { dw.getItemString(1, QStringLiteral("cod")); }),
              QStringLiteral("t_list, linha 1, coluna \"cod\": a coluna não contém textos"));
    EXPECT_FALSE(runtimeError([&] { dw.getItemDateTime(1, QStringLiteral("nome")); }).isEmpty());
    EXPECT_FALSE(runtimeError([&] { dw.getItemNumber(0, QStringLiteral("cod")); }).isEmpty());
    // Both are one step too far: the column index 7, counted from 0, and row 8 of 7.
    EXPECT_FALSE(runtimeError([&] { dw.getItem(1, 7); }).isEmpty());
    EXPECT_FALSE(runtimeError([&] { dw.rowValues(8); }).isEmpty());

    // Reading a NULL is no error: a text comes back as a null QString and a date as an invalid
    // QDateTime, so callers have to tell these from real values.
    EXPECT_TRUE(dw.getItemString(1, QStringLiteral("cod_org")).isNull());  // NULL
    EXPECT_FALSE(dw.getItemDateTime(6, QStringLiteral("dat")).isValid());
    // Dates are read as midnight UTC, which keeps them independent of the time zone of the
    // machine.
    EXPECT_EQ(dw.getItemDateTime(2, QStringLiteral("dat")),
              QDateTime(QDate(2018, 5, 2), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(dw.getItemNumber(2, QStringLiteral("cod")), 2);
    EXPECT_EQ(dw.getItem(2, 3), Value::integer(2));
    EXPECT_EQ(dw.rowValues(2).at(1), s("BRUNO"));
}

TEST_F(DataViewTest, SetItemChecksRowColumnAndType) {
    dw.setDataObject(QStringLiteral("t_form"));
    dw.insertRow(0);
    dw.setItem(1, QStringLiteral("cargo"), Value::integer(7));
    EXPECT_EQ(dw.getItemNumber(1, QStringLiteral("cargo")), 7);
    // Unlike the arguments of retrieve, a value set on a column is not converted: the text "7" is
    // refused for a long column.
    EXPECT_EQ(
        runtimeError([&] { dw.setItem(1, QStringLiteral("cargo"), s("7")); }),
        QStringLiteral("t_form, linha 1, coluna \"cargo\": SetItem de um valor que não é long"));
    // The value is NULL in both lines, so the throw can only come from the row, as there is just
    // one, or from the unknown column.
    EXPECT_FALSE(runtimeError([&] { dw.setItem(2, QStringLiteral("cargo"), Value()); }).isEmpty());
    EXPECT_FALSE(runtimeError([&] { dw.setItem(1, QStringLiteral("nada"), Value()); }).isEmpty());
}

TEST_F(DataViewTest, CurrentRowAndSelection) {
    dw.setDataObject(QStringLiteral("t_list"));
    ASSERT_EQ(dw.retrieve(), 7);
    QList<long> focus;
    QObject::connect(&dw, &DataView::rowFocusChanged, [&focus](long row) { focus << row; });
    EXPECT_TRUE(dw.setRow(3));
    // Going to the row that is already current succeeds but tells nobody, which is why focus holds
    // a single 3. The refused rows 8 and 0 leave the current row alone.
    EXPECT_TRUE(dw.setRow(3));
    EXPECT_FALSE(dw.setRow(8));
    EXPECT_FALSE(dw.setRow(0));
    EXPECT_EQ(dw.getRow(), 3);
    EXPECT_EQ(focus, QList<long>{3});

    // A selection tells it changed, and not that the rows did (the list keeps its index).
    int selections = 0, contents = 0;
    QObject::connect(&dw, &DataView::selectionChanged, [&selections] { ++selections; });
    QObject::connect(&dw, &DataView::contentChanged, [&contents] { ++contents; });
    // Row 0 means all the rows: the first call selects seven, the second takes row 2 out again.
    dw.selectRow(0, true);
    dw.selectRow(2, false);
    dw.selectRow(9, false);
    EXPECT_EQ(selections, 2);  // the row out of range changes nothing
    EXPECT_EQ(contents, 0);
    QList<bool> selected;
    for (long r = 1; r <= dw.rowCount(); ++r)
        selected << dw.isSelected(r);
    EXPECT_EQ(selected, (QList<bool>{true, false, true, true, true, true, true}));
    dw.selectRow(0, false);
    EXPECT_FALSE(dw.isSelected(1));

    // A retrieval sets the current row back to 1 without emitting rowFocusChanged, so the recorded
    // list does not grow.
    ASSERT_EQ(dw.retrieve(), 7);
    EXPECT_EQ(dw.getRow(), 1);
    EXPECT_EQ(focus, QList<long>{3});
}

TEST_F(DataViewTest, NestedReportsAreRetrievedWithTheirArguments) {
    dw.setDataObject(QStringLiteral("t_list"));
    const CompiledObject &report = object("r_org");
    DataView *nested = dw.nestedReport(report);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(dw.nestedReport(object("nome")), nullptr);
    // The second argument of the list is handed on to the report. cod 99 matches no row, which
    // shows that the report depends on the arguments and not on the parent's rows.
    ASSERT_EQ(dw.retrieve({Value::integer(99), s("020000000000")}), 0);
    ASSERT_EQ(nested->rowCount(), 1);  // retrieved even when the parent finds nothing
    EXPECT_EQ(nested->getItemString(1, QStringLiteral("nome_org")),
              QStringLiteral("Faculdade de Letras"));
    // No unit has this code, so the report is retrieved again and its earlier row goes, even
    // though the parent now has seven.
    ASSERT_EQ(dw.retrieve({Value(), s("000000000000")}), 7);
    EXPECT_EQ(nested->rowCount(), 0);
}

}  // namespace
