/*
 * Checks the binding between a Menu model and the Qt actions built from it on a menu bar and a
 * toolbar. Changes to the model must reach the actions at once, and triggering an action must come
 * back as a signal of the model, so the tests work on both ends and compare. The last test puts
 * two binders on one bar, where the sheet's entries precede the frame's and replace those of the
 * same name.
 */
#include "platform/host/desktop/menu_binder.h"
#include "desktop/menu_bar_support.h"
#include "desktop/qt_application.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolBar>

#include <gtest/gtest.h>

namespace fv {
namespace {

using test::kPrintReport;
using test::shownTitles;

// Member order matters: the binder is built last from the three members above it, and is destroyed
// first, while they still exist.
class MenuBinderTest : public ::testing::Test {
  protected:
    std::shared_ptr<Menu> menu = makeSheetMenu(QStringLiteral("m_sheet_impr_relatorio_responsab"));
    QMenuBar bar;
    QToolBar toolbar;
    MenuBinder binder{*menu, &bar, &toolbar};
};

// An entry and its button are separate actions with their own texts: the entry carries a mnemonic,
// the button does not.
TEST_F(MenuBinderTest, ShowsTheMenuTreeAndTheButtons) {
    EXPECT_EQ(shownTitles(bar),
              (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("F&unções")}));
    ASSERT_NE(binder.submenu(QStringLiteral("m_arq")), nullptr);
    EXPECT_EQ(binder.action(kPrintReport)->text(), QStringLiteral("Imprimir &Relatório"));
    ASSERT_NE(binder.button(kPrintReport), nullptr);
    EXPECT_EQ(binder.button(kPrintReport)->text(), QStringLiteral("Imprimir Relatório"));
    EXPECT_EQ(binder.button(QStringLiteral("m_arq.m_sair")), nullptr);  // no button
    EXPECT_EQ(toolbar.actions().size(), 5);
}

TEST_F(MenuBinderTest, FollowsVisibleAndToolbarItemVisibleLive) {
    menu->item(kPrintReport).setVisible(false);
    EXPECT_FALSE(binder.action(kPrintReport)->isVisible());
    EXPECT_TRUE(binder.button(kPrintReport)->isVisible());
    // The path is in capitals here and in small letters on the next line: item names match
    // whatever their case.
    menu->item(QStringLiteral("M_ARQ.M_EXC")).setToolbarItemVisible(false);
    EXPECT_FALSE(binder.button(QStringLiteral("m_arq.m_exc"))->isVisible());
    EXPECT_TRUE(binder.action(QStringLiteral("m_arq.m_exc"))->isVisible());
    menu->item(kPrintReport).setVisible(true);
    EXPECT_TRUE(binder.action(kPrintReport)->isVisible());
}

// Entry and button lead to the same command, so two triggers give two signals from the model and
// two from the binder.
TEST_F(MenuBinderTest, ChoosingGoesThroughTheModel) {
    QSignalSpy triggered(menu.get(), &Menu::triggered);
    QSignalSpy chosen(&binder, &MenuBinder::chosen);
    binder.action(kPrintReport)->trigger();
    binder.button(kPrintReport)->trigger();
    ASSERT_EQ(triggered.size(), 2);
    EXPECT_EQ(triggered.at(0).at(0).value<MenuCommand>(), MenuCommand::PrintReport);
    EXPECT_EQ(chosen.size(), 2);

    // A hidden entry chosen anyway (a shortcut) does nothing; its visible button still works.
    menu->item(kPrintReport).setVisible(false);
    binder.action(kPrintReport)->trigger();
    EXPECT_EQ(triggered.size(), 2);
    binder.button(kPrintReport)->trigger();
    EXPECT_EQ(triggered.size(), 3);
}

TEST_F(MenuBinderTest, AFreedMenuEmptiesBarAndToolbar) {
    // The binder was given a reference, not a share in ownership, so it has to notice the model's
    // end by itself. Lookups then return null instead of stale actions.
    menu.reset();
    EXPECT_TRUE(bar.actions().isEmpty());
    EXPECT_TRUE(toolbar.actions().isEmpty());
    EXPECT_EQ(binder.action(kPrintReport), nullptr);
}

TEST_F(MenuBinderTest, ClearTakesEverythingOffAtOnce) {
    binder.clear();
    EXPECT_TRUE(bar.actions().isEmpty());
    EXPECT_TRUE(toolbar.actions().isEmpty());
    EXPECT_EQ(binder.button(kPrintReport), nullptr);
    menu->item(kPrintReport).setVisible(false);  // the model goes on without the binder
    EXPECT_TRUE(bar.actions().isEmpty());
}

// A sheet menu shown before the frame menu on one bar, in place of the frame's m_arq.
TEST(MenuBinderSharedBar, TheSheetMenuGoesFirstAndReplacesItemsOfTheSameName) {
    const std::unique_ptr<Menu> frameMenu =
        make_m_mdi_ancestral({{QStringLiteral("w_con_inativos"), QStringLiteral("Inativos")}});
    const std::shared_ptr<Menu> sheetMenu =
        makeSheetMenu(QStringLiteral("m_sheet_impr_relatorio_responsab"));
    QMenuBar bar;
    QToolBar toolbar;
    // With no toolbar given, the frame's menu makes no buttons, so the five counted below are the
    // sheet's.
    MenuBinder frame(*frameMenu, &bar, nullptr);
    // The last argument is the action to insert before, here the frame's first entry. value(0)
    // would give null on an empty bar.
    MenuBinder sheet(*sheetMenu, &bar, &toolbar, bar.actions().value(0));
    frame.setReplaced({QStringLiteral("M_ARQ")});

    EXPECT_EQ(shownTitles(bar),
              (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("F&unções"),
                           QStringLiteral("&Consultas"), QStringLiteral("&Janela")}));
    EXPECT_EQ(bar.actions().value(0), sheet.action(QStringLiteral("m_arq")));
    EXPECT_FALSE(frame.action(QStringLiteral("m_arq"))->isVisible());
    EXPECT_EQ(toolbar.actions().size(), 5);

    // A replaced item stays off whatever the model says; its own entries still follow it.
    frameMenu->item(QStringLiteral("m_arq")).setVisible(false);
    frameMenu->item(QStringLiteral("m_arq")).setVisible(true);
    EXPECT_FALSE(frame.action(QStringLiteral("m_arq"))->isVisible());
    frameMenu->item(QStringLiteral("m_arq.m_exc")).setVisible(false);
    EXPECT_FALSE(frame.action(QStringLiteral("m_arq.m_exc"))->isVisible());

    // With the sheet's entries gone and nothing replaced, the frame's m_arq follows its model
    // again, where it was last set visible.
    sheet.clear();
    frame.setReplaced({});
    EXPECT_EQ(shownTitles(bar),
              (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("&Consultas"),
                           QStringLiteral("&Janela")}));
    EXPECT_EQ(bar.actions().value(0), frame.action(QStringLiteral("m_arq")));
    EXPECT_TRUE(toolbar.actions().isEmpty());
}

}  // namespace
}  // namespace fv
