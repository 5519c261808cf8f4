#include "platform/dataview/export/export_table.h"
#include "export/export_fixture.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <gtest/gtest.h>

#include <QSet>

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

// Columns whose printed headings repeat or mislead, three of them named by the view: "Responsável"
// over a registration number and a name, "Data" over a profile and a date, "Unidade    Tipo"
// over a unit, its acronym and a type.
constexpr char kNamedColumns[] = R"json({
  "format": 1, "name": "e_nomeadas", "units": "cm1000",
  "page": { "paper": "A4", "orientation": "landscape",
            "margins": { "left": 1000, "right": 1000, "top": 1000, "bottom": 1000 } },
  "arguments": [],
  "sql": "SELECT MATR, NOME, TIPO, DATA, UNID, SIGLA, RESP FROM dbo.T",
  "columns": [
    { "name": "matr", "dbname": "T.MATR", "type": "char(8)" },
    { "name": "nome", "dbname": "T.NOME", "type": "char(40)" },
    { "name": "tipo", "dbname": "T.TIPO", "type": "char(1)" },
    { "name": "data", "dbname": "T.DATA", "type": "datetime" },
    { "name": "unid", "dbname": "T.UNID", "type": "char(12)" },
    { "name": "sigla", "dbname": "T.SIGLA", "type": "char(10)" },
    { "name": "resp", "dbname": "T.RESP", "type": "char(20)" }
  ],
  "header": { "height": 1000, "objects": [
    { "type": "text", "x": 100, "y": 500, "width": 6000, "height": 400, "text": "Responsável" },
    { "type": "text", "x": 7000, "y": 500, "width": 2000, "height": 400, "text": "Data" },
    { "type": "text", "x": 10000, "y": 500, "width": 6000, "height": 400,
      "text": "Unidade    Tipo" } ] },
  "detail": { "height": 1000, "objects": [
    { "type": "column", "name": "matr", "column": "matr", "heading": "Matrícula",
      "x": 100, "y": 50, "width": 1500, "height": 400 },
    { "type": "column", "name": "nome", "column": "nome", "x": 1700, "y": 50, "width": 4000,
      "height": 400 },
    { "type": "compute", "name": "c_tipo", "expression": "tipo", "heading": "Perfil",
      "x": 7000, "y": 50, "width": 2000, "height": 400 },
    { "type": "column", "name": "data", "column": "data", "x": 7000, "y": 500, "width": 2000,
      "height": 400 },
    { "type": "column", "name": "unid", "column": "unid", "x": 10000, "y": 50, "width": 2000,
      "height": 400 },
    { "type": "column", "name": "sigla", "column": "sigla", "heading": "Sigla", "x": 12100,
      "y": 50, "width": 1500, "height": 400 },
    { "type": "column", "name": "resp", "column": "resp", "x": 13700, "y": 50, "width": 2000,
      "height": 400 } ] }
})json";

// A column or computed field that names its column heads it; the others keep the printed
// headings, a heading shared by several split among those that take it.
TEST(ExportTableHeadings, AnObjectsOwnHeadingNamesItsColumn) {
    ViewRegistry views;
    ASSERT_TRUE(succeeded(views.loadJson(kNamedColumns, QStringLiteral("e_nomeadas.json"))));
    DataView view(views);
    view.setDataObject(QStringLiteral("e_nomeadas"));
    EXPECT_EQ(
        ExportTable(*view.view()).headings(view),
        (QStringList{QStringLiteral("Matrícula"), QStringLiteral("Responsável"),
                     QStringLiteral("Perfil"), QStringLiteral("Data"), QStringLiteral("Unidade"),
                     QStringLiteral("Sigla"), QStringLiteral("Tipo")}));
}

// A form: each field beside or under its label, a field on two lines, one beside another field
// under its own label, and a page counter far below the last text.
constexpr char kForm[] = R"json({
  "format": 1, "name": "e_ficha", "units": "cm1000",
  "page": { "paper": "A4", "orientation": "portrait",
            "margins": { "left": 1000, "right": 1000, "top": 1000, "bottom": 1000 } },
  "arguments": [],
  "sql": "SELECT CEP, TEL, PAI, MAE, OBS FROM dbo.T",
  "columns": [
    { "name": "cep", "dbname": "T.CEP", "type": "char(8)" },
    { "name": "tel", "dbname": "T.TEL", "type": "char(12)" },
    { "name": "pai", "dbname": "T.PAI", "type": "char(40)" },
    { "name": "mae", "dbname": "T.MAE", "type": "char(40)" },
    { "name": "obs", "dbname": "T.OBS", "type": "char(40)" }
  ],
  "header": { "height": 0, "objects": [] },
  "detail": { "height": 5000, "objects": [
    { "type": "text", "x": 0, "y": 0, "width": 800, "height": 300, "text": "CEP:  " },
    { "type": "column", "name": "cep", "column": "cep", "x": 800, "y": 0, "width": 1300,
      "height": 300 },
    { "type": "text", "x": 2350, "y": 0, "width": 1250, "height": 300, "text": "Telefone:" },
    { "type": "column", "name": "tel", "column": "tel", "x": 3600, "y": 0, "width": 2400,
      "height": 300 },
    { "type": "text", "x": 0, "y": 400, "width": 1000, "height": 300, "text": "Filiação:" },
    { "type": "column", "name": "pai", "column": "pai", "x": 1000, "y": 400, "width": 6500,
      "height": 300 },
    { "type": "column", "name": "mae", "column": "mae", "x": 1000, "y": 780, "width": 6500,
      "height": 300 },
    { "type": "text", "x": 8000, "y": 400, "width": 3000, "height": 300, "text": "Observação" },
    { "type": "column", "name": "obs", "column": "obs", "x": 8000, "y": 720, "width": 3000,
      "height": 300 },
    { "type": "text", "x": 0, "y": 2000, "width": 12000, "height": 300, "text": "Declaração" },
    { "type": "compute", "name": "c_pagina", "expression": "1", "x": 9000, "y": 4000,
      "width": 2000, "height": 300 } ] }
})json";

// Without headings above, each field is headed by the label the form prints beside it, or right
// above it; one with neither by its name.
TEST(ExportTableHeadings, AFormsFieldIsHeadedByItsLabel) {
    ViewRegistry views;
    ASSERT_TRUE(succeeded(views.loadJson(kForm, QStringLiteral("e_ficha.json"))));
    DataView view(views);
    view.setDataObject(QStringLiteral("e_ficha"));
    EXPECT_EQ(ExportTable(*view.view()).headings(view),
              (QStringList{QStringLiteral("CEP:"), QStringLiteral("Filiação:"),
                           QStringLiteral("Filiação:"), QStringLiteral("Telefone:"),
                           QStringLiteral("Observação"), QStringLiteral("c_pagina")}));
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
        // profile above the start of inactivity under one heading; the view names the
        // registration number, the name and the profile itself.
        ShippedCase{
            "d_con_inativos",
            {QStringLiteral("Matrícula"), QStringLiteral("Responsável"), QStringLiteral("Unidade"),
             QStringLiteral("Responsabilidade"), QStringLiteral("Dat.Nomeação"),
             QStringLiteral("Perfil"), QStringLiteral("Inicio Inatividade")}},
        ShippedCase{"d_con_responsabilidades",
                    {QStringLiteral("Matrícula"), QStringLiteral("Nome do Responsável"),
                     QStringLiteral("Ato de Nomeação"), QStringLiteral("Dat. Nomea."),
                     QStringLiteral("Dat.Public."), QStringLiteral("Dat. Exoner.")}},
        // The profile of the inner group, under "Responsabilidade" with the outer group's
        // responsibility, is named by the view.
        ShippedCase{"d_con_responsavel_responsab",
                    {QStringLiteral("Responsabilidade"), QStringLiteral("Perfil"),
                     QStringLiteral("Unidade"), QStringLiteral("Matrícula"),
                     QStringLiteral("Nome do Responsável")}},
        ShippedCase{"d_con_responsabilidade_responsave",
                    {QStringLiteral("Responsabilidade"), QStringLiteral("Perfil"),
                     QStringLiteral("Unidade"), QStringLiteral("Dat.Nomeação"),
                     QStringLiteral("Ato de Nomeação"), QStringLiteral("Dat.Exonera"),
                     QStringLiteral("Processo"), QStringLiteral("Proc.TCE")}},
        // The sub-unit of the detail, under "Unidade" with the group's unit.
        ShippedCase{"d_con_tipo_responsab",
                    {QStringLiteral("Unidade"), QStringLiteral("Subunidade"),
                     QStringLiteral("Matrícula"), QStringLiteral("Responsável"),
                     QStringLiteral("Ato de Nomeação"), QStringLiteral("Nomeação")}},
        ShippedCase{"d_con_tipo_responsab_1",
                    {QStringLiteral("Unidade"), QStringLiteral("Subunidade"),
                     QStringLiteral("Matrícula"), QStringLiteral("Responsável"),
                     QStringLiteral("Ato de Nomeação"), QStringLiteral("Nomeação")}}));

// No two columns of a shipped list share a heading: each names what it holds.
TEST(ShippedListHeadings, NoTwoColumnsOfAListShareAHeading) {
    ViewRegistry views;
    ASSERT_TRUE(succeeded(loadShippedViews(views)));
    for (const char *name : {"d_carga_atual_proc", "d_con_historico_responsab", "d_con_inativos",
                             "d_con_responsab_agrupada", "d_con_responsabilidade_responsave",
                             "d_con_responsabilidades", "d_con_responsavel_responsab",
                             "d_con_tipo_responsab", "d_con_tipo_responsab_1"}) {
        DataView view(views);
        view.setDataObject(QString::fromUtf8(name));
        const QStringList headings = ExportTable(*view.view()).headings(view);
        EXPECT_EQ(QSet<QString>(headings.begin(), headings.end()).size(), headings.size())
            << name << ": " << headings.join(u',').toStdString();
    }
}

}  // namespace
}  // namespace fv
