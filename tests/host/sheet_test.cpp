/*
 * Follows sheets from creation to closing through a test host: the order of their events, the
 * selection step that decides whether data is retrieved, duplicates, menus, printing and a
 * database that goes away. The selection step of w_teste runs a callback, so a test can confirm,
 * cancel or fail it. The fixture's factory reads the duplicates flag and the callback when a sheet
 * is built, so both must be set before the opening they are meant for. The tests then compare the
 * events logged under the window's name.
 */
#include "platform/host/sheet_manager.h"

#include "fixture_views.h"
#include "platform/db/transaction.h"
#include "platform/host/access_errors.h"
#include "platform/host/database_connection.h"
#include "platform/host/w_sheet_man_universal.h"
#include "support/qt_application.h"
#include "support/sqlite_fixture.h"
#include "support/test_host.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace fv {
namespace {

// A sheet with one list that registers it, and a selection whose result the test chooses.
class w_teste : public w_sheet_man_universal {
  public:
    w_teste(HostContext &context, bool duplicates)
        : w_sheet_man_universal(context, QStringLiteral("w_teste")), m_duplicates(duplicates) {}

    std::function<void()> selection;
    ObjectVar<u_dwi> dw_1{QStringLiteral("dw_1")};

    void create() override {
        w_sheet_man_universal::create();
        attachMenu(context().createMenu(QStringLiteral("m_sheet_impr_relatorio_responsab")));
        auto control = createControl(QStringLiteral("dw_1"));
        control->DataObject(QStringLiteral("d_host_plain"));
        dw_1 = control;
        appendControl(control);
    }
    void ue_antes_abertura(quint32 wparam, long lparam) override {
        w_sheet_man_universal::ue_antes_abertura(wparam, lparam);
        ib_permite_processos_duplicados = m_duplicates;
    }
    void open() override {
        w_sheet_man_universal::open();
        // The fixed part of the title; the selection supplies the rest in is_titulo_janela_dados,
        // so 00001234 gives "Teste - 00001234".
        is_titulo_janela = QStringLiteral("Teste - ");
        setTitle(is_novo_titulo_janela);
    }
    void ue_registra() override {
        w_sheet_man_universal::ue_registra();
        // dw_1 is dereferenced here, so create() must have filled it. A sheet that registers no
        // control has nothing to print as its record.
        iu_serv_univ->uf_registra(*dw_1, QStringLiteral("M"), sqlca(), QStringLiteral("N"), *dw_1);
    }
    void ue_janela_selecao(quint32 wparam, long lparam) override {
        w_sheet_man_universal::ue_janela_selecao(wparam, lparam);
        // Calling an empty std::function throws; without a callback the selection simply counts as
        // confirmed.
        if (selection)
            selection();
    }

  private:
    bool m_duplicates;
};

class SheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loadFixtureViews(views);
        ASSERT_TRUE(db.error().isEmpty()) << db.error().toStdString();
    }

    SheetFactory factory() {
        return [this](const QString &className,
                      HostContext &context) -> std::unique_ptr<w_sheet_man_universal> {
            if (className != QLatin1String("w_teste"))
                return nullptr;
            auto sheet = std::make_unique<w_teste>(context, duplicates);
            // A copy: changing the fixture's callback later does not reach a sheet already built.
            sheet->selection = selection;
            return sheet;
        };
    }

    ViewRegistry views;
    SqliteFixture db{fixtureRows()};
    bool duplicates = true;
    std::function<void()> selection;
    // Declared last because its initialisers use views and db, and so destroyed first, while both
    // still exist.
    TestHost test{views, db.sqlca(), factory()};
};

TEST_F(SheetTest, OpeningRunsTheSequenceAndActivatesTheSheet) {
    QSignalSpy activated(&test.sheets(), &SheetManager::sheetActivated);
    w_sheet_man_universal *sheet = test.open(QStringLiteral("w_teste"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(test.events(QStringLiteral("w_teste")),
              (QStringList{QStringLiteral("create"), QStringLiteral("ue_antes_abertura"),
                           QStringLiteral("open"), QStringLiteral("ue_registra"),
                           QStringLiteral("ue_janela_selecao"), QStringLiteral("ue_recupera_dados"),
                           QStringLiteral("ue_ajusta_menu")}));
    EXPECT_EQ(test.sheets().active(), sheet);
    EXPECT_EQ(activated.count(), 1);
    EXPECT_TRUE(sheet->ib_dados_ok);
    EXPECT_EQ(sheet->Title(), QStringLiteral("Teste - "));  // title and (empty) data part
    EXPECT_EQ(sheet->is_operacao_abertura, QStringLiteral("I"));
    EXPECT_EQ(test.open(QStringLiteral("w_outra")), nullptr);
}

TEST_F(SheetTest, ACancelledOrFailedSelectionIsNotConfirmed) {
    struct Case {
        const char *name;
        std::function<void(w_sheet_man_universal &)> script;
        bool confirmed;
    };
    const Case cases[] = {
        {"confirmed", [](w_sheet_man_universal &s) { s.is_titulo_janela_dados = "00001234"; },
         true},
        {"cancelled", [this](w_sheet_man_universal &) { test.context().message().ReturnValue = 1; },
         false},
        {"runtime error",
         [](w_sheet_man_universal &) { throw NullObjectError(QStringLiteral("istr_parm")); },
         false},
    };
    for (const Case &c : cases) {
        // The callback needs the sheet, and the sheet copies the callback when built. The lambda
        // therefore holds a reference to this pointer, which is filled in before openSheet() runs
        // the selection.
        w_sheet_man_universal *current = nullptr;
        selection = [&] { c.script(*current); };
        auto sheet = factory()(QStringLiteral("w_teste"), test.context());
        current = sheet.get();
        sheet->build();
        sheet->openSheet();
        // An exception from the selection does not escape openSheet(); it leaves the sheet
        // unconfirmed, like a cancel, and neither part of the title is set.
        EXPECT_EQ(sheet->ib_dados_ok, c.confirmed) << c.name;
        EXPECT_EQ(sheet->Title(),
                  c.confirmed ? QStringLiteral("Teste - 00001234") : QStringLiteral("Ferrovane"))
            << c.name;
        sheet->close();
    }
}

TEST_F(SheetTest, NothingOpensWhenTheHostsOpenCheckRefuses) {
    bool allowed = false;
    int asked = 0;
    // The check is asked again at each opening and a refusal is not remembered: once the flag
    // turns true, the next opening goes through.
    test.sheets().setOpenCheck([&] {
        ++asked;
        return allowed;
    });
    EXPECT_EQ(test.open(QStringLiteral("w_teste")), nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(test.sheets().sheets().empty());
    EXPECT_TRUE(test.events(QStringLiteral("w_teste")).isEmpty());  // not even built

    allowed = true;
    EXPECT_NE(test.open(QStringLiteral("w_teste")), nullptr);
    EXPECT_EQ(asked, 2);
}

TEST_F(SheetTest, RequeryRunsTheSelectionAndTheRetrievalAgainOnTheSameSheet) {
    int selections = 0;
    selection = [&] {
        ++selections;
        // Opening is the first selection and the two requeries are the second and third, so the
        // cancel falls on the last requery.
        if (selections == 3)
            test.context().message().ReturnValue = 1;  // cancelled the third time
    };
    auto *sheet = static_cast<w_teste *>(test.open(QStringLiteral("w_teste")));
    ASSERT_TRUE(sheet);
    const QStringList opening = test.events(QStringLiteral("w_teste"));

    sheet->requery();
    // Skipping the opening's events leaves those of the requery: the sheet is not created, opened
    // or registered again.
    EXPECT_EQ(
        test.events(QStringLiteral("w_teste")).mid(opening.size()),
        (QStringList{QStringLiteral("ue_janela_selecao"), QStringLiteral("ue_recupera_dados")}));
    EXPECT_TRUE(sheet->ib_dados_ok);
    EXPECT_EQ(test.sheets().sheets().size(), 1u);

    sheet->requery();
    EXPECT_EQ(selections, 3);
    EXPECT_FALSE(sheet->ib_dados_ok);  // a cancelled selection: nothing is retrieved
}

TEST_F(SheetTest, ASheetThatRefusesDuplicatesBringsTheOpenOneForward) {
    duplicates = false;
    w_sheet_man_universal *first = test.open(QStringLiteral("w_teste"));
    // The flag of the sheet being opened decides, not that of the one already open: the first
    // refuses duplicates, yet this second one opens beside it.
    duplicates = true;
    test.open(QStringLiteral("w_teste"));
    ASSERT_EQ(test.sheets().sheets().size(), 2u);
    duplicates = false;
    test.sheets().activate(first);
    w_sheet_man_universal *again = test.open(QStringLiteral("w_teste"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(test.sheets().sheets().size(), 2u);
    // The refused one was built and destroyed without opening.
    const QStringList events = test.events(QStringLiteral("w_teste"));
    // The flag belongs to the sheet and is set in ue_antes_abertura, so a sheet must be built that
    // far before it can be refused.
    EXPECT_EQ(events.mid(events.size() - 3),
              (QStringList{QStringLiteral("create"), QStringLiteral("ue_antes_abertura"),
                           QStringLiteral("destroy")}));
}

TEST_F(SheetTest, MenuCommandsGoToTheActiveSheet) {
    w_sheet_man_universal *first = test.open(QStringLiteral("w_teste"));
    w_sheet_man_universal *second = test.open(QStringLiteral("w_teste"));
    ASSERT_EQ(test.sheets().active(), second);

    // A click in a sheet's own menu makes that sheet active, so the print comes from the first
    // sheet although the second was in front.
    first->MenuID()->click(QStringLiteral("m_arq.m_imp"));  // the first sheet's own menu
    EXPECT_EQ(test.sheets().active(), first);
    ASSERT_EQ(test.prints().size(), 1);
    EXPECT_EQ(test.prints().at(0).mode, PrintEntry::Mode::Record);
    EXPECT_FALSE(test.prints().at(0).printDialog);  // the ancestor's ib_dialogo_impressao

    // The frame's menu acts on the active sheet, here the first; closing it passes the active
    // place to the second.
    test.context().m_mdi_ancestral().click(QStringLiteral("m_arq.m_fechar"));
    EXPECT_EQ(test.sheets().sheets().size(), 1u);
    EXPECT_EQ(test.sheets().active(), second);

    w_sheet_man_universal *third = test.open(QStringLiteral("w_teste"));
    third->MenuID()->click(QStringLiteral("m_arq.m_fechar"));  // closed from its own menu
    EXPECT_EQ(test.sheets().sheets().size(), 1u);
    EXPECT_EQ(test.sheets().active(), second);

    QSignalSpy exit(&test.sheets(), &SheetManager::exitRequested);
    // Leaving closes the sheet still open and requests the exit once.
    test.context().m_mdi_ancestral().click(QStringLiteral("m_arq.m_sair"));
    EXPECT_TRUE(test.sheets().sheets().empty());
    EXPECT_EQ(exit.count(), 1);
    EXPECT_EQ(test.sheets().active(), nullptr);
}

TEST_F(SheetTest, TheGlobalSheetMenuIsTheLastCreatedStillAlive) {
    EXPECT_THROW(test.context().m_sheet_impr_relatorio_responsab(), NullObjectError);
    w_sheet_man_universal *first = test.open(QStringLiteral("w_teste"));
    w_sheet_man_universal *second = test.open(QStringLiteral("w_teste"));
    EXPECT_EQ(&test.context().m_sheet_impr_relatorio_responsab(), second->MenuID());
    test.sheets().close(second);
    EXPECT_EQ(&test.context().m_sheet_impr_relatorio_responsab(), first->MenuID());
    // Destroying the menu alone is enough: the first sheet is still open, but the global has no
    // living menu left to fall back to.
    first->destroyMenu();
    EXPECT_THROW(test.context().m_sheet_impr_relatorio_responsab(), NullObjectError);
}

TEST_F(SheetTest, ALostDatabaseIsToldOnlyWhenAListFailedAndTheDatabaseNoLongerAnswers) {
    auto *sheet = static_cast<w_teste *>(test.open(QStringLiteral("w_teste")));
    ASSERT_TRUE(sheet);
    EXPECT_GT(sheet->dw_1->Retrieve(), 0);
    EXPECT_TRUE(lostDatabase(db.sqlca(), test.sheets()));

    // Retrieve fails for this view while the connection still works; a failed list alone is not a
    // lost database.
    sheet->dw_1->DataObject(QStringLiteral("d_host_ausente"));
    sheet->dw_1->SetTransObject(db.sqlca());
    EXPECT_EQ(sheet->dw_1->Retrieve(), -1);
    EXPECT_TRUE(lostDatabase(db.sqlca(), test.sheets()));  // refused, not lost

    sheet->dw_1->DataObject(QStringLiteral("d_host_plain"));
    sheet->dw_1->SetTransObject(db.sqlca());
    // Now both conditions hold: a list that could be read before fails, and the connection is
    // gone.
    db.sqlca().disconnect();
    EXPECT_EQ(sheet->dw_1->Retrieve(), -1);
    const Result<void> answers = lostDatabase(db.sqlca(), test.sheets());
    ASSERT_FALSE(answers);
    const QString lost = answers.error().toString();
    EXPECT_TRUE(lost.startsWith(QStringLiteral("O banco de dados não responde.")))
        << lost.toStdString();
    EXPECT_TRUE(lost.contains(QStringLiteral("Não há conexão"))) << lost.toStdString();
}

TEST_F(SheetTest, PrintingTheRecordWithoutARegisteredControlIsANullObjectReference) {
    auto sheet = std::make_unique<w_sheet_man_universal>(test.context(), QStringLiteral("w_vazia"));
    // Built but not opened, and of the plain ancestor class, so no control was registered.
    sheet->build();
    // The null reference is reported to the host with window and event in where, and the caller
    // gets -1 instead of an exception.
    EXPECT_EQ(sheet->TriggerEvent(SheetEvent::ue_imp_reg), -1);
    ASSERT_EQ(test.runtimeErrors().size(), 1);
    EXPECT_EQ(test.runtimeErrors().at(0).where, QStringLiteral("w_vazia.ue_imp_reg"));
    EXPECT_TRUE(test.prints().isEmpty());
}

}  // namespace
}  // namespace fv
