// One shipped view loaded alone: with the views its drop-downs and nested reports show, linked,
// and no other.

#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

// Loads single shipped views into an empty registry and checks which views come along. One set of
// cases compares the registry's names with a fixed list, and another test goes through the whole
// shipped set and looks up every linked view by name. The remaining tests load a second view into
// a registry already in use and ask for a name that does not exist. Names are compared as a
// lower-cased, sorted copy, so neither their spelling nor the registry's order matters.
QStringList lowerCaseNames(const ViewRegistry &registry) {
    QStringList names = registry.names();
    for (QString &name : names)
        name = name.toLower();
    names.sort();
    return names;
}

struct LoneView {
    const char *name;
    QStringList loaded;  // sorted, lower case
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// LoneView; without it a failing case would be printed as raw bytes.
void PrintTo(const LoneView &view, std::ostream *os) {
    *os << view.name;
}

class ShippedViewTest : public ::testing::TestWithParam<LoneView> {};

TEST_P(ShippedViewTest, LoadsTheViewsItShowsAndNoOther) {
    ViewRegistry registry;
    ASSERT_TRUE(succeeded(loadShippedView(registry, QString::fromLatin1(GetParam().name))));
    EXPECT_EQ(lowerCaseNames(registry), GetParam().loaded);
}

// The view name becomes the test name's suffix, so it must be unique here and hold only letters,
// digits and underscores. The upper-case entry expects lower-case names back, which also covers
// asking for a view in another case.
INSTANTIATE_TEST_SUITE_P(
    Views, ShippedViewTest,
    ::testing::Values(
        LoneView{"dddw_nom_uf", {QStringLiteral("dddw_nom_uf")}},
        LoneView{"D_CON_RESPONSAB_AGRUPADA",
                 {QStringLiteral("d_con_responsab_agrupada"), QStringLiteral("dddw_sig_e_cod_ord"),
                  QStringLiteral("dddw_sig_e_cod_ord_com_arg")}},
        LoneView{"d_con_individual",
                 {QStringLiteral("d_con_individual"), QStringLiteral("dddw_desc_cargo"),
                  QStringLiteral("dddw_desc_ccfg_matr"), QStringLiteral("dddw_nom_uf"),
                  QStringLiteral("dddw_sig_ord"), QStringLiteral("dddw_sigla_uf")}}),
    [](const ::testing::TestParamInfo<LoneView> &p) { return std::string(p.param.name); });

// Each view of the whole set loads alone from the same file, with every view it links to.
TEST(ShippedView, EveryViewLoadsAloneWithTheViewsItLinksTo) {
    ViewRegistry all;
    ASSERT_TRUE(succeeded(loadShippedViews(all)));
    for (const QString &name : all.names()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(isShippedView(name));
        // A fresh registry for each name: one kept across the loop would let views loaded for an
        // earlier name satisfy the lookups below.
        ViewRegistry alone;
        ASSERT_TRUE(succeeded(loadShippedView(alone, name)));
        const CompiledView *view = alone.find(name);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->definition.file, all.find(name)->definition.file);
        for (const CompiledObject *object : view->dropDownObjects())
            EXPECT_NE(alone.find(object->def->dropDown->view), nullptr);
        for (const CompiledObject *object : view->reportObjects())
            EXPECT_NE(alone.find(object->def->report), nullptr);
    }
}

TEST(ShippedView, ViewsAlreadyLoadedAreKept) {
    ViewRegistry registry;
    ASSERT_TRUE(succeeded(loadShippedView(registry, QStringLiteral("dddw_nom_uf"))));
    ASSERT_TRUE(succeeded(loadShippedView(registry, QStringLiteral("d_con_individual"))));
    // The second load brings six names, dddw_nom_uf among them, so the total stays 6 and not 7.
    EXPECT_EQ(lowerCaseNames(registry).size(), 6);
}

TEST(ShippedView, AViewNotShippedIsRefused) {
    EXPECT_FALSE(isShippedView(QStringLiteral("d_nao_existe")));
    ViewRegistry registry;
    const Result<void> loaded = loadShippedView(registry, QStringLiteral("d_nao_existe"));
    // Must stop the test here, since error() is read next and has a meaning only on a failed
    // result.
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().toString(),
              QStringLiteral(":/views: não há definição de view chamada d_nao_existe"));
    EXPECT_TRUE(registry.names().isEmpty());
}

}  // namespace
}  // namespace fv
