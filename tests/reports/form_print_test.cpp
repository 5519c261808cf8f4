#include "platform/dataview/layout/report_layout.h"
#include "platform/dataview/model/dataview.h"
#include "report_fixture.h"

namespace fv {
namespace {

// The registration form as the responsibilities-at-date screen prints it, for the servant on a
// row of its list (type 30, unit 020000000000, "T", 2020-01-01).
class FormPrint : public AtDateListFixture {
  protected:
    // Prints the form of the servant with the status; the pages of the report as printed.
    PageModel printed(const char *matr, const QString &status) {
        for (long row = 1; row <= dw_1->RowCount(); ++row) {
            if (dw_1->GetItemString(row, QStringLiteral("responsabilidade_num_matr_servidor")) ==
                QLatin1String(matr))
                dw_1->model().setRow(row);
        }
        irpf->answers.insert(QLatin1String(matr), status);
        test->script().messageBoxes = {1};
        print(flow, *dw_1, *dw_2, *irpf, criteria);
        return layoutReport(dw_2->model(), LayoutContext{});
    }
};

TEST_F(FormPrint, AServantWithoutACommissionedPositionStillPrintsOnePage) {
    const PageModel pages = printed("00000201", QStringLiteral("S"));
    ASSERT_EQ(pages.pages.size(), 1u);
    const QStringList texts = pageTexts(pages, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("ANA LUCIA FERREIRA")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1 de 1")));
    for (const char *blank :
         {"vw_cargccfg_dsc_cargo_cc_fg", "vw_hisocucc_dat_nomea_cargo_cc_fg",
          "vw_hisocucc_dat_exonera_cargo_cc_fg", "vw_hisocucc_num_port_nomea_cargo_cc_fg",
          "vw_hisocucc_num_port_exonera_cargo_cc_fg", "vw_hisocucc_dat_doval_nomea_cc_fg"})
        EXPECT_EQ(dw_2->model().displayText(1, QLatin1String(blank)), QString()) << blank;
    EXPECT_TRUE(texts.contains(QStringLiteral("Cargo em Comissão:  ")));
}

TEST_F(FormPrint, TwoPositionsInForcePrintTwoPagesCountedOneAndTwoOfTwo) {
    const PageModel pages = printed("00000202", QStringLiteral("N"));
    ASSERT_EQ(pages.pages.size(), 2u);
    const QStringList first = pageTexts(pages, 0);
    const QStringList second = pageTexts(pages, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("1 de 2")));
    EXPECT_TRUE(second.contains(QStringLiteral("2 de 2")));
    // One page per position in force, by its appointment date; the position left is not there.
    const QStringList appointed{QStringLiteral("04/01/2016"), QStringLiteral("01/03/2017")};
    EXPECT_NE(first.contains(appointed.at(0)), first.contains(appointed.at(1)));
    EXPECT_NE(second.contains(appointed.at(0)), second.contains(appointed.at(1)));
    EXPECT_NE(first.contains(appointed.at(0)), second.contains(appointed.at(0)));
    for (const QStringList &page : {first, second}) {
        EXPECT_FALSE(page.contains(QStringLiteral("02/01/2012")));
        // Each page names its own position: 11 appointed in 2016, 12 in 2017.
        EXPECT_EQ(page.contains(QStringLiteral("DIRETOR DE DEPARTAMENTO")),
                  page.contains(appointed.at(0)));
        EXPECT_EQ(page.contains(QStringLiteral("ASSESSOR TECNICO")),
                  page.contains(appointed.at(1)));
    }
    for (const QStringList &page : {first, second})
        EXPECT_EQ(page.count(QStringLiteral("X")), 1);  // the mark of "N" on both pages
}

TEST_F(FormPrint, AServantWithoutAMunicipalityRowGetsNoFormAndTheUserIsTold) {
    printed("00000203", QStringLiteral("I"));
    EXPECT_EQ(dw_2->RowCount(), 0);
    EXPECT_TRUE(test->prints().isEmpty());  // not a page with the header alone
    EXPECT_TRUE(irpf->asked.isEmpty());
    ASSERT_EQ(test->messageBoxes().size(), 2);
    EXPECT_EQ(test->messageBoxes().at(1).text,
              QStringLiteral("Nenhum registro foi encontrado para o relatório da matrícula "
                             "00000203; o relatório não foi impresso."));
}

TEST_F(FormPrint, TheThreeMarksAreEmptyBeforeTheBlockRuns) {
    // An unrecognised status stops the flow after the retrieval, before any mark is set.
    const PageModel pages = printed("00000201", QStringLiteral("?"));
    EXPECT_TRUE(test->prints().isEmpty());
    ASSERT_EQ(pages.pages.size(), 1u);
    const QStringList texts = pageTexts(pages, 0);
    EXPECT_EQ(texts.count(QStringLiteral("( ")), 3);
    EXPECT_FALSE(texts.contains(QStringLiteral("X")));
    EXPECT_TRUE(texts.contains(QStringLiteral(") Servidor isento de apresentação do IRPF")));
}

TEST_F(FormPrint, TitleDateAndRebuiltProcessNumber) {
    const PageModel pages = printed("00000201", QStringLiteral("S"));
    const QStringList texts = pageTexts(pages, 0);
    const qsizetype title = texts.indexOf(
        QStringLiteral("Cadastro do Responsável por Prestação / Tomada de Contas - posição em "));
    ASSERT_GE(title, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("01/01/2020")));
    EXPECT_TRUE(texts.contains(QStringLiteral("E-26/008/00123/2015")));
}

}  // namespace
}  // namespace fv
