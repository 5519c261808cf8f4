/*
 * Checks the screen registry against a fixed table of class names: lookup by name, which screens
 * carry a print flow, the selection dialogs and the sheet factories. Apart from the factory test,
 * these tests read only static descriptors and need neither host nor database. The table's order
 * matters, because the first test compares it with the registry index by index.
 */
#include "screens/screens.h"

#include "support/qt_application.h"
#include "support/sqlite_fixture.h"
#include "support/succeeded.h"
#include "support/test_host.h"
#include "views/shipped_views.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fv {
namespace {

// One expected registry entry; printsReports says whether its descriptor must hold a print flow.
struct Registered {
    const char *className;
    bool printsReports;
};

// The eight screens, in menu order, and which print individual reports.
constexpr Registered kScreens[] = {
    {"w_con_historico_responsab", true},
    {"w_con_inativos", false},
    {"w_con_individual", false},
    {"w_con_responsab_agrupada", false},
    {"w_con_responsabilidade_responsavel", false},
    {"w_con_responsabilidades", true},
    {"w_con_responsavel_responsabilidade", false},
    {"w_con_tipo_responsab", true},
};

TEST(ScreenRegistry, FindsEveryScreenByItsClassNameInAnyCase) {
    // The sizes must agree before the loop, which uses one index for both lists and would
    // otherwise run past the end of kScreens.
    ASSERT_EQ(screenDescriptors().size(), std::size(kScreens));
    for (qsizetype i = 0; i < screenDescriptors().size(); ++i) {
        const QString name = QLatin1String(kScreens[i].className);
        EXPECT_EQ(screenDescriptors().at(i)->screen.className, name);
        // The third spelling mixes cases: the first six characters are raised, so w_con_inativos
        // is asked for as W_CON_inativos.
        for (const QString &asked : {name, name.toUpper(), name.left(6).toUpper() + name.mid(6)})
            EXPECT_EQ(findScreen(asked), screenDescriptors().at(i)) << asked.toStdString();
    }
    // This is w_con_inativos without its last letter, so a match on a mere prefix would be caught
    // here.
    EXPECT_FALSE(findScreen(QStringLiteral("w_con_inativo")));
    EXPECT_FALSE(findScreen(QString()));
}

TEST(ScreenRegistry, APrintFlowOnlyForTheScreensThatPrintAndOverTheirReportControl) {
    for (const Registered &r : kScreens) {
        const QString name = QLatin1String(r.className);
        const ScreenDescriptor &screen = *findScreen(name);
        EXPECT_EQ(screen.printFlow.has_value(), r.printsReports) << r.className;
        // The upper-case name shows that this query ignores case just as findScreen() does.
        EXPECT_EQ(printsReports(name.toUpper()), r.printsReports) << r.className;
        if (!screen.printFlow)
            continue;
        // A screen that prints must also have the control dw_2, and it must start hidden. The
        // search result is checked against end() before it is dereferenced.
        const auto report =
            std::find_if(screen.screen.controls.begin(), screen.screen.controls.end(),
                         [](const ControlRow &c) { return c.name == QLatin1String("dw_2"); });
        ASSERT_NE(report, screen.screen.controls.end()) << r.className;
        EXPECT_FALSE(report->visible) << r.className;
    }
    EXPECT_FALSE(printsReports(QStringLiteral("w_con_inativo")));
}

TEST(ScreenRegistry, EachSelectionDialogBelongsToOneScreen) {
    QStringList names;
    for (const SelectionDialogSpec &dialog : screenDialogs()) {
        EXPECT_TRUE(dialog.name.startsWith(QLatin1String("w_sel_esp_")))
            << dialog.name.toStdString();
        // Names that differ only in case count as duplicates.
        EXPECT_FALSE(names.contains(dialog.name, Qt::CaseInsensitive)) << dialog.name.toStdString();
        names.append(dialog.name);
    }
    EXPECT_EQ(names.size(), 4);
}

TEST(ScreenRegistry, EachFactoryMakesTheSheetOfItsOwnClass) {
    ViewRegistry views;
    ASSERT_TRUE(succeeded(loadShippedViews(views)));
    // An empty list of rows is enough, since the sheets are only created here, not opened.
    SqliteFixture db{{}};
    TestHost host(views, db.sqlca(), &createScreen);
    for (const ScreenDescriptor *screen : screenDescriptors()) {
        const std::unique_ptr<w_sheet_man_universal> sheet = screen->create(host.context());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->ClassName(), screen->screen.className);
    }
    // An unknown class name gives a null sheet.
    EXPECT_FALSE(createScreen(QStringLiteral("w_con_inativo"), host.context()));
}

}  // namespace
}  // namespace fv
