// The superseded registration forms: no screen loads them, but they retrieve and print.
#include "platform/dataview/layout/report_layout.h"
#include "platform/dataview/model/dataview.h"
#include "report_fixture.h"

namespace fv {
namespace {

struct Superseded {
    const char *view;
    bool unitLast;  // the history variant takes (registration, type, appointed, reference, unit)
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SupersededPrint : public ReportFixture {};

// Prints each form for the same appointment, then lays the same model out again to read its texts,
// as the recorded print is used only for its page count.
TEST_F(SupersededPrint, EachPrintsOnePagePerRowWithItsOwnTitleFooterAndNoIrpfBlock) {
    const Value registration = Value::string(QStringLiteral("00000201"));
    const Value type = Value::integer(30);
    const Value unit = Value::string(QStringLiteral("020000000000"));
    const Value appointed = Value::dateTime(QDateTime(QDate(2015, 3, 2), QTime(0, 0), Qt::UTC));
    const Value reference = Value::dateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
    for (const Superseded &c : {Superseded{"d_con_indiv_historico_responsab_old", true},
                                Superseded{"d_con_indiv_respons_responsab_old", false},
                                Superseded{"d_con_indiv_tipo_responsab_old", false}}) {
        SCOPED_TRACE(c.view);
        auto dw_2 = control(QStringLiteral("dw_2"), QLatin1String(c.view));
        // Values are matched to the view's parameters by position. In the history form the unit
        // comes fifth, in the other two third; with the wrong order a date would stand where the
        // unit belongs.
        const QList<Value> values =
            c.unitLast ? QList<Value>{registration, type, appointed, reference, unit}
                       : QList<Value>{registration, type, unit, appointed, reference};
        // The page checks below rest on this single row: one row, one page.
        ASSERT_EQ(dw_2->retrieve(values), 1);
        // Prints add up over the three forms, so each form is checked for one more entry.
        const qsizetype before = test->prints().size();
        // Print runs inside a fired event, as it does in the flow, so a runtime error would show
        // up as a result other than 0.
        const long result = test->context().events().fire(QStringLiteral("w_teste"),
                                                          QStringLiteral("ue_imprime_relatorio"),
                                                          [&] { dw_2->Print(true); });
        EXPECT_EQ(result, 0);
        ASSERT_EQ(test->prints().size(), before + 1);
        EXPECT_EQ(test->prints().last().pages, 1);

        const PageModel pages = layoutReport(dw_2->model(), LayoutContext{});
        ASSERT_EQ(pages.pages.size(), 1u);
        const QStringList texts = pageTexts(pages, 0);
        EXPECT_TRUE(texts.contains(
            QStringLiteral("Cadastro de Responsáveis por Prestação / Tomada de Contas")));
        EXPECT_TRUE(texts.contains(QStringLiteral("ANA LUCIA FERREIRA")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Rua das Acacias, 12 - CENTRO")));
        EXPECT_TRUE(texts.contains(QStringLiteral("E-26/008/00123/2015")));
        EXPECT_TRUE(texts.contains(QStringLiteral("NUVIS / Zozezovuvo")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Página 1 de 1")));
        // Each text is searched for the word. Asking the list itself, as above, would match only a
        // text that equals it as a whole and miss the word inside a longer sentence.
        for (const QString &text : texts)
            EXPECT_FALSE(text.contains(QStringLiteral("IRPF"))) << text.toStdString();
    }
}

}  // namespace
}  // namespace fv
