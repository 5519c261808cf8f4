#include "platform/dataview/export/export_table.h"
#include "export/export_fixture.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

using test::exportFixtureViews;

QStringList objectNames(const ExportColumn &column) {
    QStringList names;
    for (const CompiledObject *object : column.objects)
        names.append(object->def->name);
    return names;
}

class ExportTableTest : public ::testing::Test {
  protected:
    std::unique_ptr<ViewRegistry> views = exportFixtureViews();
    DataView view{*views};
};

TEST_F(ExportTableTest, DetailColumnsLeftToRightWithTheHeadingsAboveThem) {
    test::fillList(view);
    const ExportTable table(*view.view());

    QList<QStringList> objects;
    for (const ExportColumn &column : table.columns()) {
        EXPECT_EQ(column.level, 0);
        objects.append(objectNames(column));
    }
    // The separator text overlaps no column and is left out; "Em gestão" shares the place of
    // the discharge date.
    EXPECT_EQ(objects,
              (QList<QStringList>{{QStringLiteral("matr")},
                                  {QStringLiteral("nome")},
                                  {QStringLiteral("tipo")},
                                  {QStringLiteral("nomea")},
                                  {QStringLiteral("exonera"), QStringLiteral("t_em_gestao")},
                                  {QStringLiteral("cod")},
                                  {QStringLiteral("c_obs")}}));
    // c_obs stands under no heading: its name heads it.
    EXPECT_EQ(table.headings(view),
              (QStringList{QStringLiteral("Matrícula"), QStringLiteral("Nome do Responsável"),
                           QStringLiteral("Perfil"), QStringLiteral("Nomeação"),
                           QStringLiteral("Exoneração"), QStringLiteral("Código"),
                           QStringLiteral("c_obs")}));
}

TEST_F(ExportTableTest, HeadingBlockIsTheHeaderAboveTheHeadingsAsItShowsOverTheFirstRow) {
    test::fillList(view);
    const ExportTable table(*view.view());
    // The date beside the sector's name is one line with it; the title line takes the first
    // row's name; the hidden text and the line are not there.
    EXPECT_EQ(table.headingBlock(view),
              (QStringList{QStringLiteral("Universidade do Estado do Corvessa"),
                           QStringLiteral("Davevadev Odezaro 14/06/2024"),
                           QStringLiteral("Consulta de Teste - ANA MARIA"),
                           QStringLiteral("TIPO: Titular")}));
    view.setObjectText(QStringLiteral("t_titulo"), QStringLiteral("Outro título"));
    EXPECT_EQ(table.headingBlock(view).at(2), QStringLiteral("Outro título - ANA MARIA"));
}

struct CellCase {
    long row;
    int column;
    const char *text;
    Value value;
};

TEST_F(ExportTableTest, CellsHoldTheShownTextAndTheNumberOrDateItShows) {
    test::fillList(view);
    const ExportTable table(*view.view());
    const CellCase cases[] = {
        {1, 0, "00001234", Value()},  // digits of a char column stay a text
        {1, 2, "Titular", Value()},   // a code table's display
        {1, 3, "01/02/2020", test::date(2020, 2, 1)},
        {2, 3, "31/12/2019", test::date(2019, 12, 31)},  // the date shown, without its time
        {1, 4, "Em gestão", Value()},
        {2, 4, "15/03/2021", test::date(2021, 3, 15)},
        {1, 5, "12", Value::integer(12)},
        {2, 5, "-5", Value::integer(-5)},
        {3, 0, "", Value()},
        {3, 2, "X", Value()},  // a code the table lacks shows as stored
        {3, 5, "", Value()},
        {2, 6, "Matr. 00000077", Value()},
    };
    for (const CellCase &c : cases) {
        const ExportCell cell = table.cell(view, c.row, c.column);
        EXPECT_EQ(cell.text, QString::fromUtf8(c.text)) << c.row << "," << c.column;
        EXPECT_EQ(cell.value, c.value) << c.row << "," << c.column;
    }
}

TEST_F(ExportTableTest, GroupColumnsComeFirstAndSplitTheHeadingTheyShare) {
    test::fillGroups(view);
    const ExportTable table(*view.view());
    QList<int> levels;
    for (const ExportColumn &column : table.columns())
        levels.append(column.level);
    EXPECT_EQ(levels, (QList<int>{1, 1, 2, 0, 0}));
    EXPECT_EQ(table.groupLevels(), 2);
    EXPECT_EQ(
        table.headings(view),
        (QStringList{QStringLiteral("Unidade"), QStringLiteral("c_primeiro"),
                     QStringLiteral("Tipo"), QStringLiteral("Nome"), QStringLiteral("Nomeação")}));
}

struct ShippedCase {
    const char *view;
    QStringList headings;
};

void PrintTo(const ShippedCase &c, std::ostream *os) {
    *os << c.view;
}

class ShippedListHeadingsTest : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(ShippedListHeadingsTest, EveryColumnUnderItsHeading) {
    ViewRegistry views;
    ASSERT_TRUE(succeeded(loadShippedViews(views)));
    DataView view(views);
    view.setDataObject(QString::fromUtf8(GetParam().view));
    EXPECT_EQ(ExportTable(*view.view()).headings(view), GetParam().headings);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ShippedListHeadingsTest,
    ::testing::Values(
        // "Unidade         Responsabilidade" heads the unit of the group and the detail's type;
        // the profile starts a hair inside it but nearer its own heading.
        ShippedCase{
            "d_con_responsab_agrupada",
            {QStringLiteral("Unidade"), QStringLiteral("Responsabilidade"),
             QStringLiteral("Perfil"), QStringLiteral("Matrícula"), QStringLiteral("Responsável"),
             QStringLiteral("Ato de Nomeação"), QStringLiteral("Nomeação")}},
        // Two detail lines: the registration number and the name under "Responsável", the
        // profile above the start of inactivity under one heading.
        ShippedCase{"d_con_inativos",
                    {QStringLiteral("Responsável"), QStringLiteral("Responsável"),
                     QStringLiteral("Unidade"), QStringLiteral("Responsabilidade"),
                     QStringLiteral("Dat.Nomeação"), QStringLiteral("Inicio Inatividade"),
                     QStringLiteral("Inicio Inatividade")}},
        ShippedCase{"d_con_responsabilidades",
                    {QStringLiteral("Matrícula"), QStringLiteral("Nome do Responsável"),
                     QStringLiteral("Ato de Nomeação"), QStringLiteral("Dat. Nomea."),
                     QStringLiteral("Dat.Public."), QStringLiteral("Dat. Exoner.")}},
        ShippedCase{"d_con_responsavel_responsab",
                    {QStringLiteral("Responsabilidade"), QStringLiteral("Responsabilidade"),
                     QStringLiteral("Unidade"), QStringLiteral("Matrícula"),
                     QStringLiteral("Nome do Responsável")}}));

}  // namespace
}  // namespace fv
