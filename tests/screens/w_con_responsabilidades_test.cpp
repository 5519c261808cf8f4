/*
 * Checks the list of who held a responsibility in a unit, with a given profile, on a given date,
 * and the individual form printed from its current row. Each test starts from the same rows,
 * scripts the answer of the selection dialog and opens the screen, which copies the record into
 * its criteria and retrieves dw_1 with them. Later steps depend on the current row: it moves the
 * highlight, sets il_linha_corrente and decides whose form is printed. Tests address rows by
 * number, so they rely on the order that the first test fixes.
 */
#include "screens/w_con_responsabilidades.h"

#include "platform/dataview/layout/report_layout.h"
#include "platform/dataview/model/dataview.h"
#include "platform/host/dialogs/selection_dialog_model.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

// Sets only the registration and the name; the other columns keep the defaults of Servant.
QString servant(const char *matr, const char *name) {
    return Servant{.matr = matr, .name = name}.sql();
}

// The type and the unit are left to the defaults of Appointment. A null discharge date means still
// in force, and the publication date can be null too, which one row below uses.
QString appointment(const char *matr, const char *profile, const char *appointed,
                    const char *discharged, const char *published = "2010-01-01 00:00:00") {
    return Appointment{.matr = matr,
                       .appointed = appointed,
                       .discharged = discharged,
                       .profile = profile,
                       .published = published}
        .sql();
}

// Type 1 in unit 030100000000, queried on 2020-01-01.
QStringList holdersAroundTheDate() {
    // Both ends of the period count: 00003001 starts on the date and 00003002 leaves on it, so
    // both are listed, while 00003003 left the day before and 00003006 starts the day after.
    // 00003007 shows only under profile S. 00003008 is listed without a servant row, which matters
    // later when its form is printed.
    return kLookups +
           QStringList{
               irpfYear("00003001", 2022, "S"),
               servant("00003001", "RAFAEL TEIXEIRA"),
               appointment("00003001", "T", "2020-01-01 00:00:00",
                           nullptr),  // appointed on the date
               servant("00003002", "BEATRIZ SOARES"),
               appointment("00003002", "T", "2017-05-02 00:00:00",
                           "2020-01-01 00:00:00"),  // left on it
               servant("00003003", "CARLOS RAMOS"),
               appointment("00003003", "T", "2016-03-01 00:00:00",
                           "2019-12-31 00:00:00"),  // the day before
               servant("00003004", "DEBORA LOPES"),
               appointment("00003004", "T", "2018-02-01 00:00:00", nullptr, nullptr),  // never left
               servant("00003005", "EDUARDO DIAS"),
               appointment("00003005", "T", "2015-01-05 00:00:00", "2020-06-30 00:00:00"),
               appointment("00003005", "T", "2019-04-01 00:00:00", nullptr),
               servant("00003006", "FABIANA CASTRO"),
               appointment("00003006", "T", "2020-01-02 00:00:00", nullptr),  // the day after
               servant("00003007", "GUSTAVO BRAGA"),
               appointment("00003007", "S", "2019-01-01 00:00:00", nullptr),  // substitute
               appointment("00003008", "T", "2019-06-01 00:00:00", nullptr),  // no VW_SERVD row
           };
}

// The unit belongs in string_arg 1 and the profile in string_arg 2. The parameters are not named
// after them because some tests pass the two swapped on purpose.
s_parms selection(qint32 type, const char *first, const char *second, QDate date) {
    s_parms parm;
    parm.long_arg[1] = type;
    parm.string_arg[1] = QLatin1String(first);
    parm.string_arg[2] = QLatin1String(second);
    // Midnight in UTC, the same value that the tests compare id_data with.
    parm.datetime_arg[1] = QDateTime(date, QTime(0, 0), Qt::UTC);
    return parm;
}

const QDate kDate(2020, 1, 1);
using Answer = HostScript::DialogAnswer;

class ResponsabilidadesTest : public ScreenFixture {
  protected:
    // Takes the dialog from the screen's own descriptor, so that its checks on the record apply
    // unless a test registers another window.
    void SetUp() override {
        load(holdersAroundTheDate(), HostSettings{},
             QList<ResponseWindow>{
                 selectionWindow(w_con_responsabilidades::descriptor().dialogs.at(0))});
    }

    // The answers are scripted first because the opening runs the dialog at once. They are used in
    // turn, so a refused record is followed by the next one. The qualified call is needed because
    // these overloads hide ScreenFixture::open.
    w_con_responsabilidades &open(QList<Answer> answers) {
        test->script().dialogs[QStringLiteral("w_sel_esp_con_responsab")] = std::move(answers);
        return ScreenFixture::open<w_con_responsabilidades>(
            QStringLiteral("w_con_responsabilidades"));
    }
    w_con_responsabilidades &open(const s_parms &record) {
        return open({{Answer::Kind::Record, record}});
    }

    // Keeps the order of the list, so a comparison with it checks the sorting too.
    static QStringList listed(u_dwi &list) {
        QStringList out;
        for (long row = 1; row <= list.RowCount(); ++row) {
            out.append(
                list.GetItemString(row, QStringLiteral("responsabilidade_num_matr_servidor")) +
                QLatin1Char(' ') +
                list.model().displayText(row, QStringLiteral("responsabilidade_dat_nomea")));
        }
        return out;
    }

    // The result of the selection event: the tests expect 1 after a cancel.
    long selectionResult() const { return result(QStringLiteral("ue_janela_selecao")); }
};

TEST_F(ResponsabilidadesTest, ListsWhoHeldTheResponsibilityOnTheDateByRegistrationThenLatest) {
    w_con_responsabilidades &screen = open(selection(1, "030100000000", "T", kDate));
    // Registrations ascend, and within one the latest appointment comes first: 00003005 shows
    // 01/04/2019 before 05/01/2015. Other tests count on these positions, such as row 2 for
    // 00003002 and row 6 for 00003008.
    EXPECT_EQ(listed(*screen.dw_1),
              (QStringList{
                  QStringLiteral("00003001 01/01/2020"), QStringLiteral("00003002 02/05/2017"),
                  QStringLiteral("00003004 01/02/2018"), QStringLiteral("00003005 01/04/2019"),
                  QStringLiteral("00003005 05/01/2015"), QStringLiteral("00003008 01/06/2019")}));
    // The query takes type, unit, date and profile in this order, so the date stands between the
    // two strings that are neighbours in the dialog's record.
    EXPECT_EQ(screen.dw_1->model().retrievalArguments(),
              (QList<Value>{Value::integer(1), Value::string(QStringLiteral("030100000000")),
                            Value::dateTime(kDate), Value::string(QStringLiteral("T"))}));
    EXPECT_TRUE(test->messageBoxes().isEmpty());
}

TEST_F(ResponsabilidadesTest, DischargedOnTheDateShowsItsDateInForceShowsEmGestao) {
    u_dwi &list = *open(selection(1, "030100000000", "T", kDate)).dw_1;
    const CompiledObject *exonera = list.model().view()->object("responsabilidade_dat_exonera");
    const CompiledObject *emGestao = list.model().view()->object("t_em_gestao");
    // Both objects are looked up by name and dereferenced below, so a missing one has to stop the
    // test here.
    ASSERT_TRUE(exonera && emGestao);
    const struct {
        long row;
        bool inForce;
        // Row 2 is 00003002, who left on the date itself and so shows 01/01/2020; rows 1 and 3
        // have no discharge date.
        const char *shown;
    } cases[] = {{1, true, ""}, {2, false, "01/01/2020"}, {3, true, ""}};
    for (const auto &c : cases) {
        // In each of these rows exactly one of the two objects is visible: the "in office" text
        // while the appointment is in force, the discharge date otherwise.
        EXPECT_EQ(list.model().isVisible(*emGestao, c.row), c.inForce) << c.row;
        EXPECT_EQ(list.model().isVisible(*exonera, c.row), !c.inForce) << c.row;
        EXPECT_EQ(list.model().displayText(c.row, *exonera), QLatin1String(c.shown)) << c.row;
    }
}

TEST_F(ResponsabilidadesTest, TheCriteriaComeFromTheRecordInTheirOwnPlaces) {
    w_con_responsabilidades &screen = open(selection(1, "030100000000", "S", kDate));
    EXPECT_EQ(screen.ii_cod_respons, 1);
    EXPECT_EQ(screen.is_cod_org, QStringLiteral("030100000000"));
    EXPECT_EQ(screen.is_tipo_perfil, QStringLiteral("S"));
    EXPECT_EQ(screen.id_data, QDateTime(kDate, QTime(0, 0), Qt::UTC));
    // The profile S leaves only the substitute, which shows that the profile read from the record
    // reaches the query.
    EXPECT_EQ(listed(*screen.dw_1), QStringList{QStringLiteral("00003007 01/01/2019")});
}

TEST_F(ResponsabilidadesTest, UnitAndProfileSwappedFindNothing) {
    // A window without the host's check, so that the swapped record reaches the screen.
    test->host().addResponseWindow({QStringLiteral("w_sel_esp_con_responsab"), {}});
    // The unit criterion receives "T" and the profile receives the unit code, so no appointment
    // can match and the message appears.
    w_con_responsabilidades &screen = open(selection(1, "T", "030100000000", kDate));
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    ASSERT_EQ(test->messageBoxes().size(), 1);
    EXPECT_EQ(test->messageBoxes().at(0).title, QStringLiteral("Atenção"));
}

TEST_F(ResponsabilidadesTest, TheHostsDialogRefusesTheSwappedRecordAndAnOutOfRangeCode) {
    // Two answers are queued, each wrong in a different way: the first has "T" where the unit code
    // should be, the second has the type 70000. Both are refused by the same dialog, so only one
    // dialog is recorded.
    w_con_responsabilidades &screen =
        open({{Answer::Kind::Record, selection(1, "T", "030100000000", kDate)},
              {Answer::Kind::Record, selection(70000, "030100000000", "T", kDate)}});
    ASSERT_EQ(test->dialogs().size(), 1);
    const QStringList refused = test->dialogs().at(0).refused;
    // Both refusals must be there before they are read by position.
    ASSERT_EQ(refused.size(), 2);
    EXPECT_TRUE(refused.at(0).contains(QStringLiteral("deve ter 12 caracteres")));
    EXPECT_TRUE(refused.at(1).contains(QStringLiteral("70000")));
    // Nothing acceptable came: the dialog was cancelled.
    EXPECT_EQ(selectionResult(), 1);
    // The type stays at 0, so no part of a refused record has reached the criteria.
    EXPECT_EQ(screen.ii_cod_respons, 0);
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
}

TEST_F(ResponsabilidadesTest, OneRowRetrievedIsHighlightedWithoutMessage) {
    // The profile S has one holder on the date, which gives a list of a single row.
    w_con_responsabilidades &single = open(selection(1, "030100000000", "S", kDate));
    EXPECT_EQ(single.dw_1->RowCount(), 1);
    EXPECT_EQ(selected(*single.dw_1), QList<long>{1});
    EXPECT_TRUE(test->messageBoxes().isEmpty());
}

TEST_F(ResponsabilidadesTest, ARowChangeMovesTheHighlightAndTheCurrentRow) {
    w_con_responsabilidades &screen = open(selection(1, "030100000000", "T", kDate));
    u_dwi &list = *screen.dw_1;
    // The first row is highlighted as soon as the list has been retrieved.
    EXPECT_EQ(selected(list), QList<long>{1});
    ASSERT_TRUE(list.model().setRow(3));
    // The highlight moves and does not add up: row 1 must no longer be selected.
    EXPECT_EQ(selected(list), QList<long>{3});
    EXPECT_EQ(list.il_linha_corrente, 3);
    ASSERT_TRUE(list.model().setRow(5));
    EXPECT_EQ(selected(list), QList<long>{5});
    EXPECT_EQ(list.il_linha_corrente, 5);
    // Drawing must be on again after the changes, or the list would stop repainting.
    EXPECT_TRUE(list.model().redraw());
    // Two events for the two calls of setRow; the highlight set while opening adds none to the
    // count.
    EXPECT_EQ(test->events(QStringLiteral("w_con_responsabilidades.dw_1"))
                  .count(QStringLiteral("rowfocuschanged")),
              2);
}

TEST_F(ResponsabilidadesTest, RowZeroLeavesTheCurrentRowAsItWas) {
    w_con_responsabilidades &screen = open(selection(1, "030100000000", "T", kDate));
    u_dwi &list = *screen.dw_1;
    ASSERT_TRUE(list.model().setRow(2));
    // Retrieves directly on the list, with a unit that has no appointments, to empty it without
    // going through the screen and its message. The arguments follow the order of the query.
    ASSERT_EQ(list.Retrieve(1, QStringLiteral("999999999999"), QDateTime(kDate, QTime(0, 0)),
                            QStringLiteral("T")),
              0);
    ASSERT_EQ(list.GetRow(), 0);
    // Runs the script by hand through the event recorder, so that it gets row 0 for certain and
    // its result can be read.
    const long result = test->context().events().fire(
        QStringLiteral("w_con_responsabilidades.dw_1"), QStringLiteral("rowfocuschanged"),
        [&] { list.rowfocuschangedScript(0); });
    EXPECT_EQ(result, 0);
    // Row 0 means no row, so the last real row, 2, is kept.
    EXPECT_EQ(list.il_linha_corrente, 2);
}

TEST_F(ResponsabilidadesTest, CancelReturnsOneAndKeepsTheCriteria) {
    w_con_responsabilidades &screen = open(selection(1, "030100000000", "T", kDate));
    // The opening used up the accepted record; from here on the dialog is cancelled.
    test->script().dialogs[QStringLiteral("w_sel_esp_con_responsab")] = {
        {Answer::Kind::Cancel, {}}};
    EXPECT_EQ(screen.TriggerEvent(SheetEvent::ue_janela_selecao), 1);
    EXPECT_TRUE(screen.istr_parm.cancelado);
    // All four criteria must stay as the accepted selection left them, even though istr_parm now
    // holds the cancelled record.
    EXPECT_EQ(screen.ii_cod_respons, 1);
    EXPECT_EQ(screen.is_cod_org, QStringLiteral("030100000000"));
    EXPECT_EQ(screen.is_tipo_perfil, QStringLiteral("T"));
    EXPECT_EQ(screen.id_data, QDateTime(kDate, QTime(0, 0), Qt::UTC));
    // The dialog was handed the record of the previous selection.
    EXPECT_EQ(test->dialogs().last().passed, selection(1, "030100000000", "T", kDate));
}

TEST_F(ResponsabilidadesTest, ACancelledOpeningRetrievesNothing) {
    w_con_responsabilidades &screen = open({{Answer::Kind::Cancel, {}}});
    EXPECT_EQ(selectionResult(), 1);
    // With the flag false the opening does not retrieve, so no message about an empty list appears
    // either.
    EXPECT_FALSE(screen.ib_dados_ok);
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    EXPECT_TRUE(test->messageBoxes().isEmpty());
}

TEST_F(ResponsabilidadesTest, ZeroRowsSayNothingWasFoundAndHighlightNothing) {
    // The date lies before every appointment in the data, the earliest of which starts in 2015.
    w_con_responsabilidades &screen = open(selection(1, "030100000000", "T", QDate(2000, 1, 1)));
    ASSERT_EQ(test->messageBoxes().size(), 1);
    const MessageBoxEntry box = test->messageBoxes().at(0);
    EXPECT_EQ(box.title, QStringLiteral("Atenção"));
    EXPECT_EQ(box.text, QStringLiteral("Nenhum registro foi encontrado"));
    EXPECT_EQ(box.icon, Icon::Information);
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    // The list has never had a row, so the current row keeps its initial 0.
    EXPECT_EQ(screen.dw_1->il_linha_corrente, 0);
}

TEST_F(ResponsabilidadesTest, ThePrintedListEchoesTheSelectionAndIsBlankWithoutRows) {
    // Fixed texts, expected with and without rows. The page text has two spaces after "Página" and
    // is compared whole, so both are needed.
    const QStringList headings{QStringLiteral("Consulta de Responsabilidade"),
                               QStringLiteral("RESPONSABILIDADE:"),
                               QStringLiteral("PERFIL:"),
                               QStringLiteral("UNIDADE:"),
                               QStringLiteral("Matrícula"),
                               QStringLiteral("Dat. Exoner."),
                               QStringLiteral("NUVIS"),
                               QStringLiteral("Página  1 de 1")};
    // These come from the rows that were found and not from the dialog's record, so they go
    // missing when the list is empty.
    const QStringList echo{QStringLiteral("ALMOXARIFADO"), QStringLiteral("TITULAR"),
                           QStringLiteral("DRH - DEPARTAMENTO DE RECURSOS HUMANOS")};
    std::size_t pages = 0;
    const QStringList listed =
        printedTexts(*open(selection(1, "030100000000", "T", kDate)).dw_1, &pages);
    EXPECT_EQ(pages, 1u);
    for (const QString &text : headings + echo)
        EXPECT_TRUE(listed.contains(text)) << text.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("01/01/2020")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Em gestão")));

    // Opens a second screen with a date that finds nothing, for comparison with the full list
    // above.
    const QStringList empty =
        printedTexts(*open(selection(1, "030100000000", "T", QDate(2000, 1, 1))).dw_1, &pages);
    EXPECT_EQ(pages, 1u);
    for (const QString &text : headings)
        EXPECT_TRUE(empty.contains(text)) << text.toStdString();
    for (const QString &text : echo + QStringList{QStringLiteral("Em gestão")})
        EXPECT_FALSE(empty.contains(text)) << text.toStdString();
    EXPECT_TRUE(empty.contains(QStringLiteral("01/01/2000")));  // the title's reference date
}

TEST_F(ResponsabilidadesTest, ThePrintReportCommandPrintsTheHighlightedServantsForm) {
    w_con_responsabilidades &screen = open(selection(1, "030100000000", "T", kDate));
    // Answers the confirmation with button 1, without which the form would not be printed.
    test->script().messageBoxes = {1};
    screen.MenuID()->clickToolbarButton(QStringLiteral("m_funcoes1.m_imprimerelatrio"));
    ASSERT_EQ(test->messageBoxes().size(), 1);
    EXPECT_EQ(test->messageBoxes().at(0).text,
              QStringLiteral("Confirma a Impressão do relatório com a matrícula selecionada ? "));
    ASSERT_EQ(test->prints().size(), 1);
    const PrintedView printed = test->prints().at(0).views.at(0);
    EXPECT_EQ(printed.view, QStringLiteral("d_con_indiv_respons_responsab"));
    EXPECT_EQ(printed.rows, 1);
    // The opening left row 1 current, so the form is that of 00003001.
    EXPECT_EQ(printed.arguments.at(0), Value::string(QStringLiteral("00003001")));
    // The X falls in the "s" text because the data gives this servant an irpfYear row with the
    // flag S.
    EXPECT_TRUE(printed.texts.contains({QStringLiteral("t_msg_irpf_s"), QStringLiteral("X")}));
    EXPECT_EQ(test->events(QStringLiteral("w_con_responsabilidades")).last(),
              QStringLiteral("ue_imprime_relatorio"));
}

TEST_F(ResponsabilidadesTest, TheStatusComesFromTheServantsHistoryAndPosition) {
    w_con_responsabilidades &screen = open(selection(1, "030100000000", "T", kDate));
    // 00003002 holds a position and has no IRPF history: not delivered.
    ASSERT_TRUE(screen.dw_1->model().setRow(2));
    // One answer for the confirmation of each of the two triggers below.
    test->script().messageBoxes = {1, 1};
    EXPECT_EQ(screen.TriggerEvent(SheetEvent::ue_imprime_relatorio), 0);
    ASSERT_EQ(test->prints().size(), 1);
    EXPECT_TRUE(test->prints().at(0).views.at(0).texts.contains(
        {QStringLiteral("t_msg_irpf_n"), QStringLiteral("X")}));
    // 00003008 is no servant: the report finds nothing, the event ends with 1, nothing is
    // printed and the user is told.
    ASSERT_TRUE(screen.dw_1->model().setRow(6));
    EXPECT_EQ(screen.TriggerEvent(SheetEvent::ue_imprime_relatorio), 1);
    // Still the one print of 00003002; the second trigger has added none.
    EXPECT_EQ(test->prints().size(), 1);
    EXPECT_EQ(test->messageBoxes().last().text,
              QStringLiteral("Nenhum registro foi encontrado para o relatório da matrícula "
                             "00003008; o relatório não foi impresso."));
}

}  // namespace
}  // namespace fv
