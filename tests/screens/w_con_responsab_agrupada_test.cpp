/*
 * Checks how a chosen unit code widens to a range of codes and an "80" prefix, and how the screen
 * uses both to list the responsibilities of grouped units. The first test calls groupedUnits
 * alone; the others load the same unit tree and open the screen with a scripted answer to its
 * selection dialog. The chosen code goes from the dialog record to is_cod_org, then with the
 * derived end and prefix into the retrieval arguments of dw_1. The answers must be scripted before
 * the opening, which runs the dialog and the retrieval in one go.
 */
#include "screens/w_con_responsab_agrupada.h"

#include "platform/dataview/model/dataview.h"
#include "platform/host/dialogs/selection_dialog_model.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(GroupedUnits, RangeEndAndPrefixFollowTheCodesPairs) {
    // The end comes from turning the trailing "00" pairs into "99", going back from the last pair
    // until one is not zero: 060201010000 has two such pairs and becomes 060201019999. The prefix
    // is "80" followed by the first six characters of the code, or by fewer if the code is
    // shorter: 060201 gives 80060201 and 0602 gives 800602.
    const struct {
        const char *code;
        const char *end;
        const char *prefix;
    } cases[] = {
        {"060201010101", "060201010101", "80060201"},  // lowest level: the code alone
        {"060201010100", "060201010199", "80060201"},
        {"060201010000", "060201019999", "80060201"},  // four levels: its level-3 ancestor's prefix
        {"060201000000", "060201999999", "80060201"},  // three pairs, then zeros
        {"060200000000", "060299999999", "80060200"},
        {"060000000000", "069999999999", "80060000"},  // only the first pair
        {"060000000001", "060000000001", "80060000"},  // last pair set: inner zeros not considered
        {"000000000000", "009999999999", "80000000"},  // the first pair is never replaced
        {"0602010000", "0602010000", "80060201"},      // short: Mid past the end is not "00"
        {"0602", "0602", "800602"},
    };
    for (const auto &c : cases) {
        // The end and the prefix are compared as one value; the code is printed on failure to tell
        // which case broke.
        EXPECT_EQ(groupedUnits(QLatin1String(c.code)),
                  (GroupedUnits{QLatin1String(c.end), QLatin1String(c.prefix)}))
            << c.code;
    }
}

// The fourth and fifth columns are built from the same arguments, so the full name reads like
// "060201010000 - SEEST - SETOR DE ESTRUTURAS", the text the block headings are compared with. The
// name is read as UTF-8 because it can hold accents; codes and acronyms are plain ASCII.
QString unit(const char *code, const char *acronym, const char *name) {
    return QStringLiteral("INSERT INTO ORGAO VALUES ('%1', '%2', '%3', '%2 - %3', '%1 - %2 - %3')")
        .arg(QLatin1String(code), QLatin1String(acronym), QString::fromUtf8(name));
}

// Sets only the registration and the name; the other columns keep the defaults of Servant.
QString servant(const char *matr, const char *name) {
    return Servant{.matr = matr, .name = name}.sql();
}

// The type comes before the discharge date, so a discharged appointment has to state its type even
// when it is the usual 1.
QString appointment(const char *matr, const char *unit, const char *appointed, int type = 1,
                    const char *discharged = nullptr) {
    return Appointment{
        .matr = matr, .appointed = appointed, .discharged = discharged, .type = type, .unit = unit}
        .sql();
}

// Under the faculty 060200000000: the department 060201000000, its sector 060201010000 and
// nucleus 060201010100, the sibling department 060202000000; the "80" units of the department
// (800602010100) and of the faculty (800602000100).
QStringList unitTree() {
    // The servants are spread so that each rule shows in a row. 00006101 holds two appointments in
    // one unit, 00006104 is discharged and must not appear, and 00006108 sits in the sibling
    // department, which only the faculty's range reaches. 00006106 and 00006109 are in "80" units,
    // outside every 06 range, and can be found by prefix only.
    return kLookups + QStringList{
                          unit("060200000000", "FEN", "FACULDADE DE ENGENHARIA"),
                          unit("060201000000", "DECIV", "DEPARTAMENTO DE ENGENHARIA CIVIL"),
                          unit("060201010000", "SEEST", "SETOR DE ESTRUTURAS"),
                          unit("060201010100", "NUCON", "NÚCLEO DE CONCRETO"),
                          unit("060202000000", "DEEL", "DEPARTAMENTO DE ENGENHARIA ELÉTRICA"),
                          unit("800602000100", "LEM", "LABORATÓRIO DE ENSAIOS DE MATERIAIS"),
                          unit("800602010100", "LABEST", "LABORATÓRIO DE ESTRUTURAS"),
                          servant("00006101", "HELENA MATOS"),
                          appointment("00006101", "060201000000", "2016-02-01 00:00:00"),
                          appointment("00006101", "060201000000", "2019-02-01 00:00:00", 2),
                          servant("00006102", "ANDRE CUNHA"),
                          appointment("00006102", "060201000000", "2018-01-01 00:00:00"),
                          servant("00006103", "IGOR PAIVA"),
                          appointment("00006103", "060201010000", "2017-03-01 00:00:00"),
                          servant("00006104", "JULIA REGO"),
                          appointment("00006104", "060201010000", "2012-01-02 00:00:00", 1,
                                      "2017-02-28 00:00:00"),
                          servant("00006105", "KARINA LEAL"),
                          appointment("00006105", "060201010100", "2020-05-04 00:00:00"),
                          servant("00006106", "LUCAS MOTA"),
                          appointment("00006106", "800602010100", "2018-06-01 00:00:00"),
                          servant("00006107", "MARIA NEVES"),
                          appointment("00006107", "060200000000", "2015-08-03 00:00:00"),
                          servant("00006108", "NUNO SALES"),
                          appointment("00006108", "060202000000", "2014-04-01 00:00:00"),
                          servant("00006109", "OTAVIO LIMA"),
                          appointment("00006109", "800602000100", "2019-07-01 00:00:00"),
                      };
}

// The code goes in place 1 of string_arg. The same record serves as the dialog's answer and, in
// the cancel test, as the value the dialog is expected to receive.
s_parms chosen(const char *code) {
    s_parms parm;
    parm.string_arg[1] = QLatin1String(code);
    return parm;
}

const QString kTitle = QStringLiteral("Consulta de Responsabilidades de Unidades Agrupadas");
using Answer = HostScript::DialogAnswer;

class ResponsabAgrupadaTest : public ScreenFixture {
  protected:
    // The dialog is built from the screen's own descriptor, so the scripted answers go through the
    // window that the screen declares.
    void SetUp() override {
        load(unitTree(), HostSettings{},
             QList<ResponseWindow>{
                 selectionWindow(w_con_responsab_agrupada::descriptor().dialogs.at(0))});
    }

    // Replaces whatever answers were scripted before, then opens the screen. The base class call
    // is qualified because the overloads declared here hide ScreenFixture::open.
    w_con_responsab_agrupada &open(QList<Answer> answers) {
        test->script().dialogs[QStringLiteral("w_sel_esp_con_unidades")] = std::move(answers);
        return ScreenFixture::open<w_con_responsab_agrupada>(
            QStringLiteral("w_con_responsab_agrupada"));
    }
    // The usual case: the user picks one unit and confirms.
    w_con_responsab_agrupada &open(const char *code) {
        return open({{Answer::Kind::Record, chosen(code)}});
    }

    // "unit registration dd/mm/yyyy", row by row.
    static QStringList listed(u_dwi &list) {
        // Rows are kept in the order of the list and not sorted, so the expected values check the
        // ordering as well.
        QStringList out;
        for (long row = 1; row <= list.RowCount(); ++row) {
            out.append(QStringList{
                list.GetItemString(row, QStringLiteral("cod_org")),
                list.GetItemString(row, QStringLiteral("num_matr_servidor")),
                list.model().displayText(row, QStringLiteral("responsabilidade_dat_nomea"))}
                           .join(QLatin1Char(' ')));
        }
        return out;
    }
};

TEST_F(ResponsabAgrupadaTest, ListsTheUnitsBelowTheChosenOneAndTheUnitsOfItsPrefix) {
    // For 060201000000 the range ends at 060201999999 and the prefix is 80060201, which brings in
    // 800602010100. For the faculty 060200000000 the range ends at 060299999999 but the prefix is
    // 80060200, so it gains 800602000100 and not the department's 800602010100. Within a unit,
    // ANDRE CUNHA comes before HELENA MATOS although his registration is higher, and her 2019
    // appointment comes before the one of 2016.
    const struct {
        const char *code;
        QStringList listed;
    } cases[] = {
        {"060201000000",
         {QStringLiteral("060201000000 00006102 01/01/2018"),
          QStringLiteral("060201000000 00006101 01/02/2019"),
          QStringLiteral("060201000000 00006101 01/02/2016"),
          QStringLiteral("060201010000 00006103 01/03/2017"),
          QStringLiteral("060201010100 00006105 04/05/2020"),
          QStringLiteral("800602010100 00006106 01/06/2018")}},
        // Four levels deep: the "80" units of its level-3 ancestor.
        {"060201010000",
         {QStringLiteral("060201010000 00006103 01/03/2017"),
          QStringLiteral("060201010100 00006105 04/05/2020"),
          QStringLiteral("800602010100 00006106 01/06/2018")}},
        {"060200000000",
         {QStringLiteral("060200000000 00006107 03/08/2015"),
          QStringLiteral("060201000000 00006102 01/01/2018"),
          QStringLiteral("060201000000 00006101 01/02/2019"),
          QStringLiteral("060201000000 00006101 01/02/2016"),
          QStringLiteral("060201010000 00006103 01/03/2017"),
          QStringLiteral("060201010100 00006105 04/05/2020"),
          QStringLiteral("060202000000 00006108 01/04/2014"),
          QStringLiteral("800602000100 00006109 01/07/2019")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        w_con_responsab_agrupada &screen = open(c.code);
        EXPECT_EQ(listed(*screen.dw_1), c.listed);
        // The screen must hold the values that the function tested above gives, so the two cannot
        // drift apart.
        const GroupedUnits units = groupedUnits(QLatin1String(c.code));
        EXPECT_EQ(screen.is_cod_org, QLatin1String(c.code));
        EXPECT_EQ(screen.is_cod_org_fim, units.is_cod_org_fim);
        EXPECT_EQ(screen.is_cod_lab, units.is_cod_lab);
        // The order of the arguments matters: code, end of range, prefix. All three are strings,
        // so a swap would raise no type error and would only find the wrong units.
        EXPECT_EQ(
            screen.dw_1->model().retrievalArguments(),
            (QList<Value>{Value::string(QLatin1String(c.code)), Value::string(units.is_cod_org_fim),
                          Value::string(units.is_cod_lab)}));
        // Closes the sheet so that the next case opens a screen of its own, with no criteria left
        // from this one.
        test->sheets().close(&screen);
    }
    EXPECT_TRUE(test->messageBoxes().isEmpty());
}

TEST_F(ResponsabAgrupadaTest, EachUnitHeadsItsOwnBlockInCodeOrderUnderTheChosenUnit) {
    const QString deciv = QStringLiteral("060201000000 - DECIV - DEPARTAMENTO DE ENGENHARIA CIVIL");
    const QString seest = QStringLiteral("060201010000 - SEEST - SETOR DE ESTRUTURAS");
    const QString nucon = QStringLiteral("060201010100 - NUCON - NÚCLEO DE CONCRETO");
    const QString labest = QStringLiteral("800602010100 - LABEST - LABORATÓRIO DE ESTRUTURAS");
    // In ascending code order, which places the "80" unit after the units of the range.
    const QStringList units{deciv, seest, nucon, labest};
    std::size_t pages = 0;
    const QStringList printed = printedTexts(*open("060201000000").dw_1, &pages);
    EXPECT_EQ(pages, 1u);
    QStringList unitLines;
    for (const QString &text : printed) {
        // Only texts equal to a full unit name count, so the list keeps the headings in printed
        // order and drops the rest of the page.
        if (units.contains(text))
            unitLines.append(text);
    }
    // The chosen unit under the title, then one line per block.
    EXPECT_EQ(unitLines, (QStringList{deciv, deciv, seest, nucon, labest}));
    // TESOURARIA can only come from the second appointment of 00006101, the one row of type 2 in
    // this block of units.
    for (const char *text : {"Consulta das Responsabilidades Agrupadas", "ALMOXARIFADO",
                             "TESOURARIA", "TITULAR", "ANDRE CUNHA", "NUVIS", "Página 1 de 1"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(printed.contains(QStringLiteral("JULIA REGO")));  // discharged
}

TEST_F(ResponsabAgrupadaTest, NothingFoundSaysSoUnderTheWindowTitle) {
    // The code widens to 030199999999 with the prefix 80030100, and the retrieval matches no
    // appointment in either.
    w_con_responsab_agrupada &screen = open("030100000000");
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    ASSERT_EQ(test->messageBoxes().size(), 1);
    const MessageBoxEntry box = test->messageBoxes().at(0);
    EXPECT_EQ(box.title, kTitle);
    EXPECT_EQ(box.title, screen.Title());
    EXPECT_EQ(box.text, QStringLiteral("Nenhum registro foi encontrado."));
    EXPECT_EQ(box.icon, Icon::Information);
    EXPECT_EQ(box.buttons, Buttons::OK);
    // Finding nothing is not a failure: the event still returns 0.
    EXPECT_EQ(result(QStringLiteral("ue_recupera_dados")), 0);
}

TEST_F(ResponsabAgrupadaTest, ADatabaseErrorGivesTheSameMessage) {
    // SetUp has already loaded the rows, and the dialog still answers; only the retrieval fails.
    db->sqlca().disconnect();
    w_con_responsab_agrupada &screen = open("060201000000");
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    ASSERT_EQ(test->messageBoxes().size(), 1);
    EXPECT_EQ(test->messageBoxes().at(0).text, QStringLiteral("Nenhum registro foi encontrado."));
    // The user sees the message for an empty list, and the failure is not recorded as a runtime
    // error.
    EXPECT_TRUE(test->runtimeErrors().isEmpty());
}

TEST_F(ResponsabAgrupadaTest, CancelReturnsOneAndKeepsTheCriteria) {
    w_con_responsab_agrupada &screen = open("060201000000");
    EXPECT_EQ(test->dialogs().at(0).window, QStringLiteral("w_sel_esp_con_unidades"));
    // The first selection was accepted while opening; this new script makes the next run of the
    // dialog a cancel.
    test->script().dialogs[QStringLiteral("w_sel_esp_con_unidades")] = {{Answer::Kind::Cancel, {}}};
    EXPECT_EQ(screen.TriggerEvent(SheetEvent::ue_janela_selecao), 1);
    EXPECT_TRUE(screen.istr_parm.cancelado);
    // The code must survive the cancel, although istr_parm has been replaced by the cancelled
    // record.
    EXPECT_EQ(screen.is_cod_org, QStringLiteral("060201000000"));
    // The dialog was handed the record of the previous selection.
    EXPECT_EQ(test->dialogs().last().passed, chosen("060201000000"));
}

TEST_F(ResponsabAgrupadaTest, ACancelledOpeningRetrievesNothingAndSaysNothing) {
    w_con_responsab_agrupada &screen = open({{Answer::Kind::Cancel, {}}});
    // The result 1 of the selection is what marks the cancel; the opening then leaves ib_dados_ok
    // false and the criteria empty.
    EXPECT_EQ(result(QStringLiteral("ue_janela_selecao")), 1);
    EXPECT_FALSE(screen.ib_dados_ok);
    EXPECT_TRUE(screen.is_cod_org.isEmpty());
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    EXPECT_TRUE(test->messageBoxes().isEmpty());
}

TEST_F(ResponsabAgrupadaTest, WithoutDataToShowTheListIsBoundButNotRetrieved) {
    // No dialog runs on this path, so the code is set by hand below, and the retrieval event is
    // fired with the flag first off and then on.
    w_con_responsab_agrupada screen(test->context());
    screen.build();
    screen.TriggerEvent(SheetEvent::open);
    screen.TriggerEvent(SheetEvent::ue_registra);
    screen.is_cod_org = QStringLiteral("060201000000");
    // Binding the list to another transaction first makes the check meaningful: only the event
    // itself can bring it back to sqlca.
    Transaction elsewhere;
    screen.dw_1->SetTransObject(elsewhere);
    screen.ib_dados_ok = false;
    EXPECT_EQ(screen.TriggerEvent(SheetEvent::ue_recupera_dados), 0);
    EXPECT_EQ(screen.dw_1->model().transObject(), &db->sqlca());
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    // The end and the prefix are derived only when there is data to show, so both are still empty
    // here although is_cod_org is set.
    EXPECT_TRUE(screen.is_cod_org_fim.isEmpty());
    EXPECT_TRUE(screen.is_cod_lab.isEmpty());
    EXPECT_TRUE(test->messageBoxes().isEmpty());

    // Bound elsewhere again, so the six rows, the same number as in the first case above, also
    // show that the event rebinds before it retrieves.
    screen.dw_1->SetTransObject(elsewhere);
    screen.ib_dados_ok = true;
    EXPECT_EQ(screen.TriggerEvent(SheetEvent::ue_recupera_dados), 0);
    EXPECT_EQ(screen.dw_1->RowCount(), 6);
}

TEST_F(ResponsabAgrupadaTest, ThePrintReportCommandDoesNothingHere) {
    w_con_responsab_agrupada &screen = open("060201000000");
    screen.MenuID()->clickToolbarButton(QStringLiteral("m_funcoes1.m_imprimerelatrio"));
    // The event did fire, so nothing printed means that the screen ignores the command, not that
    // the click was lost.
    EXPECT_EQ(test->events(QStringLiteral("w_con_responsab_agrupada")).last(),
              QStringLiteral("ue_imprime_relatorio"));
    EXPECT_TRUE(test->prints().isEmpty());
    EXPECT_TRUE(test->messageBoxes().isEmpty());
    EXPECT_EQ(screen.dw_2->RowCount(), 0);
}

}  // namespace
}  // namespace fv
