/*
 * Checks a DataWindow-like control from the calls a screen script makes down to what the host is
 * told. The fixture loads the views, gives the control a view and then the transaction, and each
 * test retrieves, moves or prints from there. Results are read on three sides: the return values,
 * the control's model, and the host's record of events, errors and prints. Two tests swap in a
 * host of their own that collects database errors, so that the number and wording of the reports
 * can be compared exactly.
 */
#include "platform/host/u_dwi.h"

#include "fixture_views.h"
#include "platform/dataview/model/dataview.h"
#include "platform/host/access_errors.h"
#include "support/qt_application.h"
#include "support/sqlite_fixture.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

class UDwiTest : public ::testing::Test {
  protected:
    // The host and the control already exist when this runs, built on a registry that is still
    // empty, so the views must be loaded before the first DataObject call looks one up. The
    // transaction follows the view, the order kept wherever a test sets another view and
    // retrieves.
    void SetUp() override {
        loadFixtureViews(views);
        ASSERT_TRUE(db.error().isEmpty()) << db.error().toStdString();
        control->DataObject(QStringLiteral("d_host_list"));
        control->SetTransObject(db.sqlca());
    }

    static HostSettings settings() {
        HostSettings s;
        s.organisation.endereco = QStringLiteral("Rua da Reitoria, 100");
        s.organisation.cep = QStringLiteral("20550-900");
        return s;
    }

    // The order of these members matters: each initializer uses members declared above it.
    // Destruction runs in reverse, so the control goes before its host, and the host before the
    // database and the registry.
    ViewRegistry views;
    SqliteFixture db{fixtureRows()};
    TestHost test{views, db.sqlca(), SheetFactory{}, settings()};
    std::shared_ptr<u_dwi> control =
        std::make_shared<u_dwi>(test.context(), QStringLiteral("w_teste"), QStringLiteral("dw_1"));
};

TEST_F(UDwiTest, SettingTheViewPutsTheOrganisationAddressIntoTheTextsItHas) {
    EXPECT_EQ(QString(control->Object(QStringLiteral("t_org_endereco")).Text),
              QStringLiteral("Rua da Reitoria, 100"));
    EXPECT_EQ(QString(control->Object(QStringLiteral("t_org_cep")).Text),
              QStringLiteral("20550-900"));
    control->Object(QStringLiteral("t_org_cep")).Text = QStringLiteral("outro");
    control->DataObject(QStringLiteral("d_host_list"));  // a new view starts from the settings
    EXPECT_EQ(QString(control->Object(QStringLiteral("t_org_cep")).Text),
              QStringLiteral("20550-900"));
    EXPECT_NO_THROW(control->DataObject(QStringLiteral("d_host_plain")));  // has none of them
}

TEST_F(UDwiTest, AnAddressTextLeftEmptyInTheSettingsKeepsTheViewsOwnText) {
    // Only the postal code is cleared, so one view shows both outcomes: the code stays at the
    // view's own 00000-000 while the street is still replaced. The settings are given at
    // construction, hence a second host and control.
    HostSettings partial = settings();
    partial.organisation.cep.clear();
    TestHost other{views, db.sqlca(), SheetFactory{}, partial};
    u_dwi dw(other.context(), QStringLiteral("w_teste"), QStringLiteral("dw_1"));
    dw.DataObject(QStringLiteral("d_host_list"));
    EXPECT_EQ(QString(dw.Object(QStringLiteral("t_org_cep")).Text), QStringLiteral("00000-000"));
    EXPECT_EQ(QString(dw.Object(QStringLiteral("t_org_endereco")).Text),
              QStringLiteral("Rua da Reitoria, 100"));
}

TEST_F(UDwiTest, RetrieveBindsTheScriptValuesByPosition) {
    const qint16 tipo = 1;
    EXPECT_EQ(control->Retrieve(QStringLiteral("T"), tipo), 2);
    EXPECT_EQ(control->RowCount(), 2);
    EXPECT_EQ(control->GetItemString(1, QStringLiteral("num_matr_servidor")),
              QStringLiteral("00000001"));
    EXPECT_EQ(control->GetItemDateTime(2, QStringLiteral("dat_nomea")).date(), QDate(2020, 1, 1));
    // The two arguments before it already decide the result; a surplus third value changes neither
    // the row count nor raises an error.
    EXPECT_EQ(control->Retrieve(QStringLiteral("T"), 1, QStringLiteral("ignored")), 2);
    EXPECT_EQ(control->Retrieve(QString(), 1), 0);  // a null text binds NULL: nothing equals it
    EXPECT_EQ(control->model().today(), TestHost::kToday);
}

TEST_F(UDwiTest, AChildVariableReachesTheDropDownWhileItsViewStays) {
    DataWindowChild idwc_tipo(QStringLiteral("idwc_tipo"));
    EXPECT_FALSE(idwc_tipo.isValid());
    EXPECT_THROW(idwc_tipo.InsertRow(0), NullObjectError);

    // A column without a drop-down gives -1 and leaves the variable unbound, so a script can test
    // the result before using the child.
    EXPECT_EQ(control->GetChild(QStringLiteral("num_matr_servidor"), idwc_tipo), -1);
    EXPECT_FALSE(idwc_tipo.isValid());
    ASSERT_EQ(control->GetChild(QStringLiteral("cod_respons"), idwc_tipo), 1);
    idwc_tipo.SetTransObject(db.sqlca());
    EXPECT_EQ(idwc_tipo.Retrieve(), 2);
    // Inserting before row 1 returns the new row's number, 1, and adds to the two retrieved rows,
    // which makes three.
    EXPECT_EQ(idwc_tipo.InsertRow(1), 1);
    EXPECT_EQ(idwc_tipo.RowCount(), 3);

    // Setting a view rebuilds the drop-downs even when the name is the same, so a variable bound
    // to the earlier child must turn invalid instead of reaching a destroyed object.
    control->DataObject(QStringLiteral("d_host_list"));
    EXPECT_FALSE(idwc_tipo.isValid());
    EXPECT_THROW(idwc_tipo.RowCount(), NullObjectError);

    // The variable is bound afresh, since the lines above left it invalid. The fixture holds the
    // control's shared pointer, so the reset destroys the control while the variable lives on.
    control->GetChild(QStringLiteral("cod_respons"), idwc_tipo);
    control.reset();  // the control is destroyed
    EXPECT_THROW(idwc_tipo.RowCount(), NullObjectError);
}

// A scripted host that keeps the database-error events it is told of.
class DbErrorHost : public ScriptedHost {
  public:
    using ScriptedHost::ScriptedHost;
    void dbError(const QString &where, const QString &error) override {
        errors.append(where + QStringLiteral(": ") + error);
    }
    QStringList errors;
};

TEST_F(UDwiTest, AFailedRetrieveTellsTheHostBeforeItReturns) {
    DbErrorHost host(HostScript{}, HostSettings{});
    HostContext context(host, views, db.sqlca(), HostSettings{}, {});
    auto failing =
        std::make_shared<u_dwi>(context, QStringLiteral("w_teste"), QStringLiteral("dw_1"));
    failing->DataObject(QStringLiteral("d_host_plain"));
    failing->SetTransObject(db.sqlca());
    // A successful retrieval first, so that the single error counted below can come only from the
    // second view.
    EXPECT_GT(failing->Retrieve(), 0);
    EXPECT_TRUE(host.errors.isEmpty());

    failing->DataObject(QStringLiteral("d_host_ausente"));
    failing->SetTransObject(db.sqlca());
    EXPECT_EQ(failing->Retrieve(), -1);
    ASSERT_EQ(host.errors.size(), 1);
    // The host gets the model's own error text behind "window.control: ", so the report names the
    // place as well as the cause.
    EXPECT_EQ(host.errors.at(0), QStringLiteral("w_teste.dw_1: ") + failing->model().lastError());
    EXPECT_FALSE(failing->model().lastError().isEmpty());
}

// A drop-down lookup that cannot be read is told as the list's own retrieval is, once each
// time; the list keeps its rows, which show their codes as stored.
TEST_F(UDwiTest, AFailedLookupTellsTheHostAndTheRowsStand) {
    DbErrorHost host(HostScript{}, HostSettings{});
    HostContext context(host, views, db.sqlca(), HostSettings{}, {});
    auto list = std::make_shared<u_dwi>(context, QStringLiteral("w_teste"), QStringLiteral("dw_1"));
    list->DataObject(QStringLiteral("d_host_list"));
    list->SetTransObject(db.sqlca());
    ASSERT_EQ(list->Retrieve(QStringLiteral("T"), 1), 2);
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_FALSE(list->lookupsFailed());

    // The table is dropped only after a good retrieval. The list's own rows do not need it, so
    // from here on the drop-down lookup alone fails and Retrieve still returns 2.
    const QString dropped = db.write({QStringLiteral("DROP TABLE TIPO_RESPONSABILIDADE")});
    ASSERT_TRUE(dropped.isEmpty()) << dropped.toStdString();
    for (int retrieval = 1; retrieval <= 2; ++retrieval) {
        EXPECT_EQ(list->Retrieve(QStringLiteral("T"), 1), 2);
        // The size equals the pass number: one error after the first retrieval, two after the
        // second. A repeated failure is neither swallowed nor told twice.
        ASSERT_EQ(host.errors.size(), retrieval);
        EXPECT_TRUE(host.errors.last().startsWith(QStringLiteral("w_teste.dw_1: dddw_host_tipo: ")))
            << host.errors.last().toStdString();
        EXPECT_TRUE(host.errors.last().contains(QStringLiteral("TIPO_RESPONSABILIDADE")));
        EXPECT_TRUE(list->lookupsFailed());
    }
    // With no lookup row to translate it, the column falls back to the stored code 1.
    EXPECT_EQ(list->model().displayText(1, QStringLiteral("cod_respons")), QStringLiteral("1"));

    // A child retrieved by a script is told under its control too.
    DataWindowChild idwc_tipo(QStringLiteral("idwc_tipo"));
    ASSERT_EQ(list->GetChild(QStringLiteral("cod_respons"), idwc_tipo), 1);
    EXPECT_EQ(idwc_tipo.Retrieve(), -1);
    ASSERT_EQ(host.errors.size(), 3);
    EXPECT_TRUE(host.errors.last().startsWith(QStringLiteral("w_teste.dw_1: dddw_host_tipo: ")));
}

TEST_F(UDwiTest, ARowChangeFiresRowFocusChangedWithTheScreensScript) {
    QList<long> seen;
    // Packs both rows into one number: row 2 in the event with row 2 current gives 2 + 20 = 22.
    // Were the event fired before the move, GetRow would still be 1 and the sum 21.
    control->rowfocuschangedScript = [&](long row) { seen.append(control->GetRow() + 10 * row); };
    control->Retrieve(QStringLiteral("T"), 1);
    EXPECT_TRUE(seen.isEmpty());  // a retrieval makes row 1 current without the event
    control->model().setRow(2);
    EXPECT_EQ(seen, QList<long>{22});
    EXPECT_EQ(test.events(QStringLiteral("w_teste.dw_1")),
              QStringList{QStringLiteral("rowfocuschanged")});
}

TEST_F(UDwiTest, ADoubleClickFirstMakesTheClickedRowCurrent) {
    QStringList order;
    control->rowfocuschangedScript = [&](long) { order.append(QStringLiteral("row")); };
    control->doubleclickedScript = [&](int, int, long row, const QString &) {
        order.append(QStringLiteral("double %1 current %2").arg(row).arg(control->GetRow()));
    };
    control->Retrieve(QStringLiteral("T"), 1);
    control->fireDoubleClicked(5, 5, 2, QStringLiteral("num_matr_servidor"));
    // Row 0 leaves row 2 current, so no second "row" entry appears, yet the double-click script
    // still runs and receives the 0.
    control->fireDoubleClicked(5, 5, 0, QString());  // outside the rows: the row stays
    EXPECT_EQ(order, (QStringList{QStringLiteral("row"), QStringLiteral("double 2 current 2"),
                                  QStringLiteral("double 0 current 2")}));
}

TEST_F(UDwiTest, ARuntimeErrorInTheScreensScriptEndsOnlyThatEvent) {
    control->doubleclickedScript = [](int, int, long, const QString &) {
        throw NullObjectError(QStringLiteral("idwc_nada"));
    };
    // The exception does not leave the call: it becomes the result -1 and one runtime error filed
    // under window, control and event name.
    EXPECT_EQ(control->fireDoubleClicked(0, 0, 0, QString()), -1);
    ASSERT_EQ(test.runtimeErrors().size(), 1);
    EXPECT_EQ(test.runtimeErrors().at(0).where, QStringLiteral("w_teste.dw_1.doubleclicked"));
}

TEST_F(UDwiTest, PrintGoesThroughTheHost) {
    control->Retrieve(QStringLiteral("T"), 1);
    EXPECT_EQ(control->Print(true), 1);
    // Asserted, not just expected, because at(0) on an empty list is out of range; the same guard
    // stands before the other at(0) calls.
    ASSERT_EQ(test.prints().size(), 1);
    EXPECT_TRUE(test.prints().at(0).cancelDialog);
    EXPECT_EQ(test.prints().at(0).views.at(0).rows, 2);
}

}  // namespace
}  // namespace fv
