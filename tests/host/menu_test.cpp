/*
 * Builds the frame menu and the sheet menus and checks them by dotted path, such as m_arq.m_exc.
 * Menu items carry a command, a caption and separate visibility for the item and its toolbar
 * button. Changes and clicks are observed through the signals itemChanged and triggered, which
 * QSignalSpy counts. Lookups that find nothing throw NullObjectError.
 */
#include "platform/host/menu.h"
#include "platform/host/access_errors.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(Menu, FrameMenuHasTheCommandsAndOneItemPerScreen) {
    // The screen's name becomes the last part of its path under m_consultas, and its title becomes
    // the caption.
    const auto menu = make_m_mdi_ancestral(
        {{QStringLiteral("w_con_inativos"), QStringLiteral("Consulta de Inativos")}});
    struct Case {
        const char *path;
        MenuCommand command;
    };
    const Case cases[] = {
        {"m_arq.m_exc", MenuCommand::Delete},
        {"m_arq.m_gra", MenuCommand::Save},
        {"m_arq.m_imp", MenuCommand::PrintRecord},
        {"m_arq.m_fechar", MenuCommand::CloseSheet},
        {"m_arq.m_sair", MenuCommand::Exit},
        {"m_consultas.w_con_inativos", MenuCommand::OpenSheet},
        {"m_janela.m_cascata", MenuCommand::Cascade},
        {"m_janela.m_lado_a_lado", MenuCommand::Tile},
        {"m_janela.m_icones", MenuCommand::ArrangeIcons},
    };
    for (const Case &c : cases)
        EXPECT_EQ(menu->at(QLatin1String(c.path)).command, c.command) << c.path;
    // Qt underlines the letter after "&" and uses it as the access key.
    EXPECT_EQ(menu->at(QStringLiteral("m_consultas.w_con_inativos")).text,
              QStringLiteral("Consulta de &Inativos"));
}

// Each query item keeps its caption and takes a letter no item before took: a later word's
// initial, else the first word's, else another letter of a later word; none when all are taken.
TEST(Menu, EachQueryItemTakesAnAccessKeyOfItsOwn) {
    // All the captions go into one menu, so the order matters: each row depends on the letters
    // taken above it. H, I, R, U and M go first; "Consulta de Responsabilidade" finds R taken and
    // falls back to C; the next caption finds both taken and gets the "e" of "Responsáveis".
    // "Consulta" alone has no later word to turn to and gets no key. Linking words such as "de"
    // and "por" are passed over, and a literal "&" is doubled so that Qt shows it.
    const std::pair<const char *, const char *> cases[] = {
        {"Consulta de Histórico de Responsabilidade", "Consulta de &Histórico de Responsabilidade"},
        {"Consulta de Inativos com Responsabilidade", "Consulta de &Inativos com Responsabilidade"},
        {"Relatório de Responsável - Matrícula", "Relatório de &Responsável - Matrícula"},
        {"Consulta de Responsabilidades de Unidades Agrupadas",
         "Consulta de Responsabilidades de &Unidades Agrupadas"},
        {"Consulta de Responsabilidade por Responsável - Matricula",
         "Consulta de Responsabilidade por Responsável - &Matricula"},
        {"Consulta de Responsabilidade", "&Consulta de Responsabilidade"},
        {"Consulta de Responsáveis por Responsabilidade",
         "Consulta de R&esponsáveis por Responsabilidade"},
        {"Consulta de Tipo de Responsabilidade", "Consulta de &Tipo de Responsabilidade"},
        {"Consulta", "Consulta"},
        {"Preço & prazo", "Preço && &prazo"},
    };
    QList<ScreenMenuEntry> screens;
    // The size before the append numbers the names w_0, w_1 and so on, which lets the loop below
    // find each item by its index.
    for (const auto &[caption, text] : cases)
        screens.append({QStringLiteral("w_%1").arg(screens.size()), QString::fromUtf8(caption)});
    const auto menu = make_m_mdi_ancestral(screens);
    for (qsizetype i = 0; i < screens.size(); ++i)
        EXPECT_EQ(menu->at(QStringLiteral("m_consultas.w_%1").arg(i)).text,
                  QString::fromUtf8(cases[i].second))
            << cases[i].first;
}

TEST(Menu, SheetMenusCarryTheFileItemsAndOnlyOneThePrintReportCommand) {
    const auto report = makeSheetMenu(QStringLiteral("m_sheet_impr_relatorio_responsab"));
    const auto plain = makeSheetMenu(QStringLiteral("m_sheet_responsabilidade"));
    for (const auto &menu : {report, plain}) {
        EXPECT_FALSE(menu->at(QStringLiteral("m_arq.m_exc")).toolbarText.isEmpty());
        EXPECT_FALSE(menu->at(QStringLiteral("m_arq.m_gra")).toolbarText.isEmpty());
    }
    EXPECT_EQ(report->at(QStringLiteral("m_funcoes1.m_imprimerelatrio")).command,
              MenuCommand::PrintReport);
    EXPECT_THROW(plain->item(QStringLiteral("m_funcoes1.m_imprimerelatrio")), NullObjectError);
    // An unknown menu name throws as well, so the caller gets no empty menu.
    EXPECT_THROW(makeSheetMenu(QStringLiteral("m_outro")), NullObjectError);
}

TEST(Menu, AMissingItemIsANullObjectReference) {
    const auto menu = makeSheetMenu(QStringLiteral("m_sheet_responsabilidade"));
    EXPECT_THROW(menu->item(QStringLiteral("m_arq.m_nada")), NullObjectError);
    // A path must start at the top level; m_exc exists only below m_arq.
    EXPECT_THROW(menu->item(QStringLiteral("m_exc")), NullObjectError);  // not at the top
    EXPECT_NO_THROW(menu->item(QStringLiteral("M_ARQ.M_EXC")));          // names ignore case
}

TEST(Menu, ChangesAreSignalledOncePerActualChange) {
    const auto menu = makeSheetMenu(QStringLiteral("m_sheet_responsabilidade"));
    QSignalSpy changed(menu.get(), &Menu::itemChanged);
    menu->item(QStringLiteral("m_arq.m_exc")).setToolbarItemVisible(false);
    // Repeating the same value changes nothing and must not signal, so the three calls give two
    // signals.
    menu->item(QStringLiteral("m_arq.m_exc")).setToolbarItemVisible(false);
    menu->item(QStringLiteral("m_arq.m_gra")).setVisible(false);
    ASSERT_EQ(changed.count(), 2);
    // The signal's first argument is the full path of the changed item.
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("m_arq.m_exc"));
    EXPECT_FALSE(menu->at(QStringLiteral("m_arq.m_exc")).toolbarItemVisible);
    // The two visibilities are independent: hiding the button leaves the item shown.
    EXPECT_TRUE(menu->at(QStringLiteral("m_arq.m_exc")).visible);
    EXPECT_FALSE(menu->at(QStringLiteral("m_arq.m_gra")).visible);
}

TEST(Menu, AHiddenItemIsStillReachedThroughItsVisibleToolbarButton) {
    const auto menu = makeSheetMenu(QStringLiteral("m_sheet_impr_relatorio_responsab"));
    const QString path = QStringLiteral("m_funcoes1.m_imprimerelatrio");
    QSignalSpy triggered(menu.get(), &Menu::triggered);
    menu->item(path).setVisible(false);
    // A click on a hidden item is ignored, but its toolbar button below still triggers the
    // command.
    menu->click(path);
    EXPECT_EQ(triggered.count(), 0);
    menu->clickToolbarButton(path);
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).value<MenuCommand>(), MenuCommand::PrintReport);
    menu->item(path).setToolbarItemVisible(false);
    menu->clickToolbarButton(path);
    // The count stays at 1 from here on: neither a hidden button nor an item lacking one triggers
    // anything.
    EXPECT_EQ(triggered.count(), 1);
    menu->clickToolbarButton(QStringLiteral("m_arq.m_sair"));  // an item without a button
    EXPECT_EQ(triggered.count(), 1);
}

}  // namespace
}  // namespace fv
