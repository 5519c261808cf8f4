/*
 * Runs the eight query screens through their life, from creation and opening to registration, menu
 * adjustment, printing and destruction, and compares what each one leaves behind with a
 * hand-written table. Some tests let the host open and close a sheet, which fires the whole chain
 * of events. Others build a sheet and trigger single events by hand, so they can look at the state
 * between two steps. The fixture gives each test its own views, database and host, while sheets
 * opened within one test share that host's frame menu, print log and error list.
 */
#include "foundation/query_sheet.h"
#include "platform/dataview/model/dataview.h"
#include "platform/host/dialogs/selection_dialog_model.h"
#include "platform/host/menu.h"
#include "screens/screens.h"
#include "screens/w_con_tipo_responsab.h"
#include "support/qt_application.h"
#include "support/sqlite_fixture.h"
#include "support/succeeded.h"
#include "support/test_host.h"
#include "views/shipped_views.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

// What each screen puts into the common events, written out independently of the screens' rows.
struct Expected {
    const char *screen;
    const char *menu;
    QStringList controls;  // declaration order, as "name:view"
    const char *titleText;
    // True when building the sheet leaves "A" in is_operacao_abertura; false when the ancestor's
    // value must survive.
    bool setsA;
    // Only looked at for screens with the m_sheet_impr_relatorio_responsab menu, because the item
    // it concerns is read from that menu alone. w_con_inativos has the menu and still keeps the
    // item visible.
    bool hidesPrintReport;
    // The length of the registration call, 8 or 5. The short form, used by
    // w_con_responsabilidades, leaves the mode unset.
    int registraArguments;
    // True when ue_imp_reg turns the print dialog on whatever ib_dialogo_impressao says. False, as
    // for w_con_inativos, means the flag decides.
    bool impReg;
};

// The order inside each controls list matters, as it is compared as a whole: most two-control
// screens declare dw_2 before dw_1, but w_con_historico_responsab does the reverse.
const Expected kExpected[] = {
    {"w_con_historico_responsab",
     "m_sheet_impr_relatorio_responsab",
     {"dw_1:d_con_historico_responsab", "dw_2:d_con_indiv_historico_responsab"},
     "Consulta de Histórico de Responsabilidade",
     true,
     true,
     8,
     true},
    {"w_con_inativos",
     "m_sheet_impr_relatorio_responsab",
     {"dw_2:d_con_indiv_tipo_responsab", "dw_1:d_con_inativos"},
     "Consulta de Inativos com Responsabilidade",
     true,
     false,
     8,
     false},
    {"w_con_individual",
     "m_sheet_responsabilidade",
     {"dw_1:d_con_individual"},
     "Relatório de Responsável - Matrícula: ",
     true,
     false,
     8,
     true},
    {"w_con_responsab_agrupada",
     "m_sheet_impr_relatorio_responsab",
     {"dw_2:d_con_indiv_tipo_responsab", "dw_1:d_con_responsab_agrupada"},
     "Consulta de Responsabilidades de Unidades Agrupadas",
     true,
     true,
     8,
     true},
    {"w_con_responsabilidade_responsavel",
     "m_sheet_responsabilidade",
     {"dw_1:d_con_responsabilidade_responsave"},
     "Consulta de Responsabilidade por Responsável - Matricula: ",
     true,
     false,
     8,
     true},
    {"w_con_responsabilidades",
     "m_sheet_impr_relatorio_responsab",
     {"dw_2:d_con_indiv_respons_responsab", "dw_1:d_con_responsabilidades"},
     "Consulta de Responsabilidade",
     true,
     true,
     5,
     true},
    {"w_con_responsavel_responsabilidade",
     "m_sheet_responsabilidade",
     {"dw_1:d_con_responsavel_responsab"},
     "Consulta de Responsáveis por Responsabilidade",
     false,
     false,
     8,
     true},
    {"w_con_tipo_responsab",
     "m_sheet_impr_relatorio_responsab",
     {"dw_2:d_con_indiv_tipo_responsab", "dw_1:d_con_tipo_responsab"},
     "Consulta de Tipo de Responsabilidade",
     true,
     true,
     8,
     true},
};

class LifecycleTest : public ::testing::Test {
  protected:
    // The views must be loaded and the database open before the host is built on them. A failed
    // ASSERT here makes GoogleTest skip the test body, so no test runs with a null host.
    void SetUp() override {
        QString error;
        ASSERT_TRUE(succeeded(loadShippedViews(views)));
        ASSERT_TRUE(db.error().isEmpty()) << db.error().toStdString();
        test = std::make_unique<TestHost>(views, db.sqlca(), &createScreen, HostSettings{},
                                          selectionWindows(screenDialogs()));
    }

    // The screen's own class; every screen is a query sheet.
    static std::unique_ptr<QuerySheet> screen(const QString &className, HostContext &context) {
        // Ownership passes straight from the released pointer to the new one. The downcast is
        // unchecked, so it holds only while createScreen returns a QuerySheet for the name given.
        return std::unique_ptr<QuerySheet>(
            static_cast<QuerySheet *>(createScreen(className, context).release()));
    }

    // A sheet built (create, ue_antes_abertura) but not opened.
    std::unique_ptr<QuerySheet> built(const QString &className) {
        std::unique_ptr<QuerySheet> sheet = screen(className, test->context());
        sheet->build();
        return sheet;
    }

    Menu &frame() { return test->context().m_mdi_ancestral(); }

    // Members are destroyed in reverse order, so the host goes first and the database and views it
    // was built on outlive it. Keep test declared last.
    ViewRegistry views;
    SqliteFixture db{{}};
    std::unique_ptr<TestHost> test;
};

TEST_F(LifecycleTest, TheTableHasARowForEachOfTheEightScreens) {
    // The equal size catches a screen added without a row here, and the loop catches a row whose
    // screen is gone.
    ASSERT_EQ(screenDescriptors().size(), std::size(kExpected));
    for (const Expected &e : kExpected)
        EXPECT_TRUE(findScreen(QLatin1String(e.screen))) << e.screen;
}

TEST_F(LifecycleTest, TheHostFiresTheCommonEventsInTheirOrder) {
    w_sheet_man_universal *sheet = test->open(QStringLiteral("w_con_inativos"));
    ASSERT_TRUE(sheet);
    // Closing before the events are read is what puts "destroy" at the end of the list.
    test->sheets().close(sheet);
    EXPECT_EQ(test->events(QStringLiteral("w_con_inativos")),
              (QStringList{QStringLiteral("create"), QStringLiteral("ue_antes_abertura"),
                           QStringLiteral("open"), QStringLiteral("ue_registra"),
                           QStringLiteral("ue_janela_selecao"), QStringLiteral("ue_recupera_dados"),
                           QStringLiteral("ue_ajusta_menu"), QStringLiteral("destroy")}));
    EXPECT_TRUE(test->runtimeErrors().isEmpty());
}

TEST_F(LifecycleTest, CreateBuildsTheMenuAndTheControlsInDeclarationOrder) {
    for (const Expected &e : kExpected) {
        SCOPED_TRACE(e.screen);
        auto sheet = built(QLatin1String(e.screen));
        ASSERT_TRUE(sheet->MenuID());
        EXPECT_EQ(sheet->MenuID()->className(), QLatin1String(e.menu));
        QStringList controls;
        for (const auto &control : sheet->Control())
            controls.append(control->ClassName() + QLatin1Char(':') + control->DataObject());
        EXPECT_EQ(controls, e.controls);
        EXPECT_EQ(sheet->dw_1.isValid(), true);
        // A screen with a single control leaves the dw_2 reference invalid, so code common to all
        // screens has to test it before use.
        EXPECT_EQ(sheet->dw_2.isValid(), e.controls.size() == 2);
        // Only the list starts visible; a dw_2 report is created hidden.
        for (const auto &control : sheet->Control())
            EXPECT_EQ(control->settings.visible, control->ClassName() == QLatin1String("dw_1"));
    }
}

TEST_F(LifecycleTest, ControlSettingsFollowTheWindowDefinition) {
    auto inativos = built(QStringLiteral("w_con_inativos"));
    const ControlSettings &list = inativos->dw_1->settings;
    EXPECT_EQ((std::array{list.x, list.y, list.width, list.height}),
              (std::array{46, 29, 3498, 1401}));
    EXPECT_TRUE(list.hScrollBar);
    EXPECT_FALSE(list.border);
    const ControlSettings &report = inativos->dw_2->settings;
    EXPECT_FALSE(report.vScrollBar);
    // Comparing with a default-constructed ControlSettings shows that the screen leaves this value
    // alone, and keeps the check right if the default changes.
    EXPECT_EQ(report.border, ControlSettings{}.border);  // u_dwi's own

    auto responsabilidades = built(QStringLiteral("w_con_responsabilidades"));
    EXPECT_EQ(responsabilidades->dw_2->settings.width, ControlSettings{}.width);
    EXPECT_EQ(responsabilidades->dw_2->settings.tabOrder, 20);
    EXPECT_EQ(responsabilidades->dw_1->settings.tabOrder, 10);
    EXPECT_EQ(responsabilidades->window.titleBar, WindowSettings{}.titleBar);  // inherited
    EXPECT_EQ(responsabilidades->window.icon, QStringLiteral("None!"));

    auto tipo = built(QStringLiteral("w_con_tipo_responsab"));
    EXPECT_TRUE(tipo->dw_1->settings.bringToTop);
    EXPECT_EQ(tipo->window.width, 5692);
    EXPECT_FALSE(tipo->window.controlMenu);
    EXPECT_FALSE(tipo->window.resizable);
}

TEST_F(LifecycleTest, AfterOpenTheTitleIsTheAncestorsTitleText) {
    for (const Expected &e : kExpected) {
        SCOPED_TRACE(e.screen);
        auto sheet = built(QLatin1String(e.screen));
        // A title is planted first so that the checks below pass only if open really replaces it.
        sheet->setTitle(QStringLiteral("um título qualquer"));
        sheet->TriggerEvent(SheetEvent::open);
        EXPECT_EQ(sheet->is_titulo_janela, QString::fromUtf8(e.titleText));
        // The window title is compared with is_novo_titulo_janela and not with the table's text,
        // which is checked on its own in is_titulo_janela.
        EXPECT_EQ(sheet->Title(), sheet->is_novo_titulo_janela);
        EXPECT_FALSE(sheet->Title().isEmpty());
    }
}

TEST_F(LifecycleTest, BeforeOpeningEveryScreenAllowsDuplicatesAndAllButOneSetOperationA) {
    for (const Expected &e : kExpected) {
        SCOPED_TRACE(e.screen);
        auto sheet = screen(QLatin1String(e.screen), test->context());
        // The ancestor's value is obtained by running its event on a plain w_sheet_man_universal,
        // not written down here. The one screen with setsA false,
        // w_con_responsavel_responsabilidade, must end with that same value.
        const QString ancestors = [&] {
            w_sheet_man_universal ancestor(test->context(), QStringLiteral("w_ancestral"));
            ancestor.ue_antes_abertura(0, 0);
            return ancestor.is_operacao_abertura;
        }();
        sheet->build();
        EXPECT_EQ(sheet->is_operacao_abertura, e.setsA ? QStringLiteral("A") : ancestors);
        EXPECT_TRUE(sheet->ib_permite_processos_duplicados);
    }
}

TEST_F(LifecycleTest, AdjustingTheMenusTakesAwaySaveAndDelete) {
    for (const Expected &e : kExpected) {
        SCOPED_TRACE(e.screen);
        w_sheet_man_universal *sheet = test->open(QLatin1String(e.screen));
        ASSERT_TRUE(sheet);
        Menu &own = *sheet->MenuID();
        // The two menus are changed in opposite ways: the frame loses the item but keeps its
        // toolbar flag, while the sheet's own menu loses the toolbar button but keeps the item.
        // All four combinations are checked so that a swap of menu or property shows up.
        for (const char *path : {"m_arq.m_exc", "m_arq.m_gra"}) {
            EXPECT_FALSE(frame().at(QLatin1String(path)).visible) << path;
            EXPECT_FALSE(own.at(QLatin1String(path)).toolbarItemVisible) << path;
            EXPECT_TRUE(own.at(QLatin1String(path)).visible) << path;
            EXPECT_TRUE(frame().at(QLatin1String(path)).toolbarItemVisible) << path;
        }
        if (own.className() == QLatin1String("m_sheet_impr_relatorio_responsab")) {
            const MenuItem &report = own.at(QStringLiteral("m_funcoes1.m_imprimerelatrio"));
            EXPECT_EQ(report.visible, !e.hidesPrintReport);
            EXPECT_TRUE(report.toolbarItemVisible);  // the button is never touched
        }
        test->sheets().close(sheet);
    }
    EXPECT_TRUE(test->runtimeErrors().isEmpty());
}

TEST_F(LifecycleTest, RegistrationBindsTheListToSqlcaWithTheScreensForm) {
    for (const Expected &e : kExpected) {
        SCOPED_TRACE(e.screen);
        auto sheet = built(QLatin1String(e.screen));
        sheet->TriggerEvent(SheetEvent::open);
        // The events are triggered by hand and stop at registration, so the bindings are seen
        // before any retrieval event has been triggered.
        sheet->TriggerEvent(SheetEvent::ue_registra);
        const auto &registrations = sheet->iu_serv_univ->registrations();
        ASSERT_EQ(registrations.size(), 1);  // dw_2 is never registered
        const u_serv_univ::Registration &r = registrations.at(0);
        EXPECT_EQ(r.argumentCount, e.registraArguments);
        EXPECT_EQ(r.control, QStringLiteral("dw_1"));
        EXPECT_EQ(r.focus, QStringLiteral("dw_1"));
        EXPECT_EQ(r.role, QStringLiteral("M"));
        EXPECT_EQ(r.update, QStringLiteral("N"));
        if (e.registraArguments == 8) {
            EXPECT_EQ(r.option1, true);
            EXPECT_EQ(r.option2, true);
            EXPECT_EQ(r.mode, QStringLiteral("C"));
        } else {
            // In the five-argument form the mode has to stay empty, not fall back to "C".
            EXPECT_FALSE(r.mode);
        }
        // The addresses are compared: the list must use the fixture's own connection object, not a
        // copy. The unregistered dw_2 has no connection at this point.
        EXPECT_EQ(sheet->dw_1->model().transObject(), &db.sqlca());
        if (sheet->dw_2.isValid()) {
            EXPECT_EQ(sheet->dw_2->model().transObject(), nullptr);
        }
    }
}

TEST_F(LifecycleTest, PrintingTheRecordShowsThePrintDialogOnTheScreensThatAskForIt) {
    // Both starting values are needed to tell the two behaviours apart. Starting from false, a
    // screen with impReg must still print with the dialog; starting from true, every screen shows
    // it, and only w_con_inativos goes back to none when the flag is false.
    for (const bool before : {false, true}) {
        for (const Expected &e : kExpected) {
            SCOPED_TRACE(std::string(e.screen) + (before ? " flag on" : " flag off"));
            w_sheet_man_universal *sheet = test->open(QLatin1String(e.screen));
            sheet->ib_dialogo_impressao = before;
            // The print log grows over the whole loop, so the count is taken before each event and
            // the newest entry is the one examined.
            const auto printsBefore = test->prints().size();
            sheet->TriggerEvent(SheetEvent::ue_imp_reg);
            ASSERT_EQ(test->prints().size(), printsBefore + 1);
            const PrintEntry print = test->prints().last();
            EXPECT_EQ(print.mode, PrintEntry::Mode::Record);
            EXPECT_EQ(print.printDialog, e.impReg ? true : before);
            // The registered list, with the view it holds once open (w_con_tipo_responsab
            // chooses it at retrieval).
            EXPECT_EQ(print.views.at(0).view, static_cast<QuerySheet *>(sheet)->dw_1->DataObject());
            test->sheets().close(sheet);
        }
    }
}

// A screen that extends the common ue_ajusta_menu, to see where a failure stops it.
class ExtendingScreen : public QuerySheet {
  public:
    explicit ExtendingScreen(HostContext &context)
        : QuerySheet(context, w_con_tipo_responsab::descriptor().screen) {}
    bool ownPartRan = false;
    // The ancestor runs first, so a runtime error inside it leaves ownPartRan false.
    void ue_ajusta_menu(Menu &am_menu) override {
        QuerySheet::ue_ajusta_menu(am_menu);
        ownPartRan = true;
    }
};

TEST_F(LifecycleTest, ARuntimeErrorInTheCommonPartEndsTheEventBeforeTheScreensPart) {
    ExtendingScreen sheet(test->context());
    sheet.build();
    sheet.TriggerEvent(SheetEvent::open);
    // A run with the menu in place comes first, proving that the flag does get set when nothing
    // fails.
    EXPECT_EQ(sheet.TriggerEvent(SheetEvent::ue_ajusta_menu), 0);
    EXPECT_TRUE(sheet.ownPartRan);

    sheet.ownPartRan = false;
    // The successful run hid this item in the frame. Showing it again makes its later visibility
    // proof that the failing run stopped before reaching the frame menu.
    frame().item(QStringLiteral("m_arq.m_exc")).setVisible(true);
    sheet.destroyMenu();  // the global m_sheet_impr_relatorio_responsab now refers to nothing
    EXPECT_EQ(sheet.TriggerEvent(SheetEvent::ue_ajusta_menu), -1);
    EXPECT_FALSE(sheet.ownPartRan);
    EXPECT_TRUE(frame().at(QStringLiteral("m_arq.m_exc")).visible);  // im_menu failed first
    ASSERT_EQ(test->runtimeErrors().size(), 1);
    // The error is logged under the screen name passed to the constructor, not under the C++ class
    // name ExtendingScreen.
    EXPECT_EQ(test->runtimeErrors().at(0).where,
              QStringLiteral("w_con_tipo_responsab.ue_ajusta_menu"));
    EXPECT_TRUE(test->runtimeErrors().at(0).message.contains(QStringLiteral("im_menu")));
}

TEST_F(LifecycleTest, DestroyFreesTheMenuAndTheControls) {
    auto sheet = built(QStringLiteral("w_con_inativos"));
    sheet->TriggerEvent(SheetEvent::open);
    EXPECT_EQ(sheet->TriggerEvent(SheetEvent::destroy), 0);
    // After destroy the sheet object itself still exists, so its references must read as null or
    // invalid, not point at freed objects.
    EXPECT_EQ(sheet->MenuID(), nullptr);
    EXPECT_TRUE(sheet->Control().empty());
    EXPECT_FALSE(sheet->dw_1.isValid());
    EXPECT_FALSE(sheet->dw_2.isValid());
    EXPECT_FALSE(sheet->im_menu.isValid());
}

TEST_F(LifecycleTest, ClosingASheetWhoseMenuWasFreedDestroysOnlyTheControls) {
    // Both screens use the same menu class, and this one is opened first so that its menu is still
    // alive when the second sheet's menu is freed.
    w_sheet_man_universal *other = test->open(QStringLiteral("w_con_responsabilidades"));
    auto sheet = built(QStringLiteral("w_con_inativos"));
    sheet->destroyMenu();
    EXPECT_EQ(sheet->TriggerEvent(SheetEvent::destroy), 0);
    EXPECT_TRUE(sheet->Control().empty());
    EXPECT_TRUE(test->runtimeErrors().isEmpty());
    EXPECT_NE(other->MenuID(), nullptr);  // another sheet's menu is left alone
    // With another sheet of that menu class still open, the global has to lead to the surviving
    // menu, unlike the case of a lone sheet, where it refers to nothing.
    EXPECT_EQ(&test->context().m_sheet_impr_relatorio_responsab(), other->MenuID());
}

TEST_F(LifecycleTest, TheFrameMenuListsTheScreensByTheirTitles) {
    const QList<ScreenMenuEntry> entries = screenMenuEntries(
        {QStringLiteral("w_con_inativos"), QStringLiteral("w_con_responsabilidade_responsavel")});
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).className, QStringLiteral("w_con_inativos"));
    EXPECT_EQ(entries.at(0).caption, QStringLiteral("Consulta de Inativos com Responsabilidade"));
    // The caption is the screen's title text without its trailing ": ", so "... - Matricula: " is
    // listed as "... - Matricula". Entries come back in the order the names were given.
    EXPECT_EQ(entries.at(1).caption,
              QStringLiteral("Consulta de Responsabilidade por Responsável - Matricula"));
}

}  // namespace
}  // namespace fv
