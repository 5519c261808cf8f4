/*
 * Drives the w_con_tipo_responsab screen through a scripted host and checks which appointments it
 * lists, what it reports and what it prints. The fixture loads servants and appointments placed
 * around one period, and a scripted dialog answer supplies the type, dates and profile that become
 * the screen's criteria and retrieval arguments. The presence of an end date decides between the
 * view of closed appointments and the view of those still in force. Answers have to be scripted
 * before the action that consumes them: the dialog before opening or selecting, the message box
 * and progress before printing. The printing tests start from the closed list and compare the
 * recorded job with its rows.
 */
#include "screens/w_con_tipo_responsab.h"

#include "platform/dataview/model/dataview.h"
#include "platform/host/dialogs/selection_dialog_model.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

// The key under which the dialog's answers are scripted; the same name serves when a test
// registers a response window of its own.
const QString kDialog = QStringLiteral("w_sel_esp_con_tiporesp_e_datas");

QString servant(const char *matr, const char *name) {
    return Servant{.matr = matr, .name = name}.sql();
}

// SQL for one appointment row. A null discharged leaves the appointment in force, and the defaults
// are the type and profile that most tests select, so a row that should be filtered out has to
// override one of them.
QString appointment(const char *matr, const char *unit, const char *appointed,
                    const char *discharged, int type = 1, const char *profile = "T") {
    return Appointment{.matr = matr,
                       .appointed = appointed,
                       .discharged = discharged,
                       .type = type,
                       .unit = unit,
                       .profile = profile}
        .sql();
}

// The expected lists put the rows of kDrh ahead of those of kDaf, in the order of their codes.
const char *const kDrh = "030100000000";
const char *const kDaf = "030200000000";

// Type 1, profile "T", around the period 2018-01-01 to 2020-01-01.
QStringList appointmentsAroundThePeriod() {
    // With type 1 and profile "T", an end date selects only 00006001 and the two appointments of
    // 00006002; without one, only 00006003 and 00006007 remain. The other servants each miss on a
    // single point, so a new row here can change the expected lists, the print order and the page
    // count below.
    return kLookups +
           QStringList{
               servant("00006001", "ANA LIMA"),
               appointment("00006001", kDaf, "2018-01-01 00:00:00",
                           "2020-01-01 00:00:00"),  // on both bounds
               servant("00006002", "BRUNO REIS"),
               appointment("00006002", kDrh, "2018-03-01 00:00:00", "2018-12-31 00:00:00"),
               appointment("00006002", kDrh, "2019-01-02 00:00:00", "2019-12-31 00:00:00"),
               servant("00006003", "CARLA MOTA"),
               appointment("00006003", kDrh, "2019-05-01 00:00:00", nullptr),
               servant("00006004", "DANIEL SA"),
               appointment("00006004", kDrh, "2017-06-01 00:00:00",
                           "2019-06-03 00:00:00"),  // before the start
               servant("00006005", "ELISA PAZ"),
               appointment("00006005", kDaf, "2018-02-01 00:00:00", nullptr, 1,
                           "S"),  // substitute
               servant("00006006", "FABIO LUZ"),
               appointment("00006006", kDaf, "2018-06-01 00:00:00", nullptr,
                           2),  // another type
               servant("00006007", "GABRIEL RIOS"),
               appointment("00006007", kDaf, "2018-01-01 00:00:00",
                           nullptr),  // on the start, in force
               servant("00006008", "HELENA VAZ"),
               appointment("00006008", kDrh, "2019-02-01 00:00:00",
                           "2020-02-01 00:00:00"),  // discharged after the end
           };
}

QDateTime at(int y, int m, int d) {
    // Fixed to UTC so that the expected values don't depend on the time zone of the machine
    // running the tests.
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

const QDateTime kStart = at(2018, 1, 1);
const QDateTime kEnd = at(2020, 1, 1);

// The record the dialog returns: the profile in the fourth text, the three others empty.
s_parms selection(QDateTime end, const QString &profile = QStringLiteral("T"), qint32 type = 1) {
    // The argument slots count from 1: the type in long_arg[1], the start and end in
    // datetime_arg[1] and [2]. An invalid QDateTime as end stands for a selection without an end
    // date.
    s_parms parm;
    parm.long_arg[1] = type;
    parm.datetime_arg[1] = kStart;
    parm.datetime_arg[2] = std::move(end);
    parm.string_arg[1] = QString();
    parm.string_arg[2] = QString();
    parm.string_arg[3] = QString();
    parm.string_arg[4] = profile;
    return parm;
}

using Answer = HostScript::DialogAnswer;

class TipoResponsabTest : public ScreenFixture {
  protected:
    void SetUp() override {
        // The response window is built from the screen's own descriptor, so the scripted records
        // pass through the host's check of that dialog unless a test registers another window.
        load(appointmentsAroundThePeriod(), HostSettings{},
             QList<ResponseWindow>{
                 selectionWindow(w_con_tipo_responsab::descriptor().dialogs.at(0))});
    }

    w_con_tipo_responsab &open(QList<Answer> answers) {
        // Scripted before the screen opens, because opening already runs the selection dialog and
        // takes its answer from here.
        test->script().dialogs[kDialog] = std::move(answers);
        return ScreenFixture::open<w_con_tipo_responsab>(QStringLiteral("w_con_tipo_responsab"));
    }
    w_con_tipo_responsab &open(const s_parms &record) {
        return open({{Answer::Kind::Record, record}});
    }

    // A new selection and retrieval on the open sheet, as the host runs them.
    void selectAgain(w_con_tipo_responsab &screen, const s_parms &record) {
        // Replaces whatever answers were left, so this selection can only receive the given
        // record. The selection comes first because the retrieval reads the criteria it stores.
        test->script().dialogs[kDialog] = {{Answer::Kind::Record, record}};
        screen.select();
        screen.TriggerEvent(SheetEvent::ue_recupera_dados);
    }

    // Unit, registration number and appointment date of every row, in list order.
    static QStringList listed(u_dwi &list) {
        QStringList out;
        // Rows are numbered from 1 to RowCount() inclusive. The date is taken as display text, so
        // the expected strings use dd/mm/yyyy.
        for (long row = 1; row <= list.RowCount(); ++row) {
            out.append(list.GetItemString(row, QStringLiteral("cod_org")) + QLatin1Char(' ') +
                       list.GetItemString(row, QStringLiteral("num_matr_servidor")) +
                       QLatin1Char(' ') +
                       list.model().displayText(row, QStringLiteral("responsabilidade_dat_nomea")));
        }
        return out;
    }

    void printReport(w_con_tipo_responsab &screen) {
        // Goes through the toolbar button rather than the event, so the menu's wiring to the
        // report is covered as well.
        screen.MenuID()->clickToolbarButton(QStringLiteral("m_funcoes1.m_imprimerelatrio"));
    }

    QList<ProgressEntry> progress() const { return test->host().record().entries<ProgressEntry>(); }

    // The registration number is the first retrieval argument of each printed view, which gives
    // the forms in print order.
    static QStringList registrations(const PrintEntry &job) {
        QStringList out;
        for (const PrintedView &view : job.views)
            out.append(view.arguments.at(0).asString());
        return out;
    }
};

// Both bounds are inclusive: 00006001 was appointed on the start date and discharged on the end
// date. 00006008, discharged a month after the end, is left out, and within 00006002 the later
// appointment comes first.
const QStringList kClosed{QStringLiteral("030100000000 00006002 02/01/2019"),
                          QStringLiteral("030100000000 00006002 01/03/2018"),
                          QStringLiteral("030200000000 00006001 01/01/2018")};
// 00006007, appointed on the start date itself, counts; 00006004 is out because it was appointed
// before the start and also has a discharge date.
const QStringList kInForce{QStringLiteral("030100000000 00006003 01/05/2019"),
                           QStringLiteral("030200000000 00006007 01/01/2018")};

TEST_F(TipoResponsabTest, EachRetrievalChoosesTheViewByTheEndDateOfThatSelection) {
    const QList<Value> withEnd{Value::integer(1), Value::dateTime(kStart), Value::dateTime(kEnd),
                               Value::string(QStringLiteral("T"))};
    // The view of appointments in force takes no end date, so the profile moves up from the fourth
    // argument to the third.
    const QList<Value> withoutEnd{Value::integer(1), Value::dateTime(kStart),
                                  Value::string(QStringLiteral("T"))};
    // The end date goes from set to unset and back, so the view has to change in both directions;
    // a choice made only once, at opening, would fail at the second step.
    const struct {
        QDateTime end;
        const char *view;
        QList<Value> arguments;
        QStringList rows;
        const char *periodText;
        const char *otherPeriodText;
    } steps[] = {
        {kEnd, "d_con_tipo_responsab", withEnd, kClosed, " e exonerados até ",
         " e não exonerados "},
        {QDateTime(), "d_con_tipo_responsab_1", withoutEnd, kInForce, " e não exonerados ",
         " e exonerados até "},
        {kEnd, "d_con_tipo_responsab", withEnd, kClosed, " e exonerados até ",
         " e não exonerados "},
    };
    w_con_tipo_responsab &screen = open(selection(steps[0].end));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto &step = steps[i];
        SCOPED_TRACE(i);
        // Opening the screen has already carried out the first step.
        if (i > 0)
            selectAgain(screen, selection(step.end));
        u_dwi &list = *screen.dw_1;
        EXPECT_EQ(list.DataObject(), QLatin1String(step.view));
        EXPECT_EQ(list.model().retrievalArguments(), step.arguments);
        EXPECT_EQ(listed(list), step.rows);
        const QStringList printed = printedTexts(list);
        EXPECT_TRUE(printed.contains(QStringLiteral("nomeados à partir de  ")));
        EXPECT_TRUE(printed.contains(QString::fromUtf8(step.periodText)));
        EXPECT_FALSE(printed.contains(QString::fromUtf8(step.otherPeriodText)));
        EXPECT_TRUE(printed.contains(QStringLiteral("Titulares")));
        EXPECT_TRUE(printed.contains(QStringLiteral("DRH - DEPARTAMENTO DE RECURSOS HUMANOS")));
    }
    EXPECT_TRUE(test->messageBoxes().isEmpty());
    EXPECT_TRUE(test->runtimeErrors().isEmpty());
}

TEST_F(TipoResponsabTest, TheCriteriaComeFromTheRecordInTheirOwnPlaces) {
    w_con_tipo_responsab &screen = open(selection(kEnd, QStringLiteral("S")));
    EXPECT_EQ(screen.ii_cod_responsabilidade, 1);
    EXPECT_EQ(screen.idt_data_ini, kStart);
    EXPECT_EQ(screen.idt_data_fim, kEnd);
    EXPECT_EQ(screen.is_tipo_perfil, QStringLiteral("S"));
    // The whole record is kept as well as the separate criteria, so it can be handed back to the
    // dialog at the next selection.
    EXPECT_EQ(screen.istr_parm, selection(kEnd, QStringLiteral("S")));
    // ELISA PAZ is a substitute still in force: not a closed appointment.
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    selectAgain(screen, selection(QDateTime(), QStringLiteral("S")));
    EXPECT_FALSE(screen.idt_data_fim.isValid());
    EXPECT_EQ(listed(*screen.dw_1),
              QStringList{QStringLiteral("030200000000 00006005 01/02/2018")});
}

TEST_F(TipoResponsabTest, AProfileReturnedInAnotherPlaceFindsNothing) {
    // A window without the host's check, so that the record reaches the screen.
    test->host().addResponseWindow({kDialog, {}});
    s_parms elsewhere = selection(QDateTime(), QString());
    elsewhere.string_arg[1] = QStringLiteral("T");
    // The profile is read from string_arg[4] alone. The "T" in the first slot is not picked up, so
    // the retrieval runs with an empty profile and ends in the message for zero rows.
    w_con_tipo_responsab &screen = open(elsewhere);
    EXPECT_EQ(screen.is_tipo_perfil, QString());
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    EXPECT_EQ(test->messageBoxes().size(), 1);
}

TEST_F(TipoResponsabTest, ZeroRowsSayNothingWasFoundWithAFullStopUnderTheWindowsTitle) {
    // Type 2 does have a row, that of 00006006, but it is still in force; with an end date the
    // closed view is used and finds nothing.
    w_con_tipo_responsab &screen = open(selection(kEnd, QStringLiteral("T"), 2));
    ASSERT_EQ(test->messageBoxes().size(), 1);
    const MessageBoxEntry box = test->messageBoxes().at(0);
    EXPECT_EQ(box.title, screen.Title());
    EXPECT_EQ(box.title, QStringLiteral("Consulta de Tipo de Responsabilidade"));
    EXPECT_EQ(box.text, QStringLiteral("Nenhum registro foi encontrado."));
    EXPECT_EQ(box.icon, Icon::Information);
    EXPECT_EQ(box.buttons, Buttons::OK);
    EXPECT_EQ(screen.dw_1->DataObject(), QStringLiteral("d_con_tipo_responsab"));
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
}

TEST_F(TipoResponsabTest, RowsFoundAreShownWithoutMessageOrHighlight) {
    w_con_tipo_responsab &screen = open(selection(kEnd));
    EXPECT_EQ(screen.dw_1->RowCount(), 3);
    EXPECT_TRUE(selected(*screen.dw_1).isEmpty());
    EXPECT_TRUE(test->messageBoxes().isEmpty());
    // Moving the current row must not bring a highlight with it either.
    ASSERT_TRUE(screen.dw_1->model().setRow(2));
    EXPECT_TRUE(selected(*screen.dw_1).isEmpty());
}

TEST_F(TipoResponsabTest, ACancelledOpeningLeavesTheListEmptyButBoundToTheChosenView) {
    w_con_tipo_responsab &screen = open({{Answer::Kind::Cancel, {}}});
    // The selection event returns 1 on a cancel. No retrieval follows: one with zero rows would
    // have shown the message that is checked to be absent below.
    EXPECT_EQ(result(QStringLiteral("ue_janela_selecao")), 1);
    EXPECT_FALSE(screen.ib_dados_ok);
    // No selection yet: no end date, so the view of the appointments in force.
    EXPECT_EQ(screen.dw_1->DataObject(), QStringLiteral("d_con_tipo_responsab_1"));
    EXPECT_EQ(screen.dw_1->model().transObject(), &db->sqlca());
    EXPECT_EQ(screen.dw_1->RowCount(), 0);
    EXPECT_TRUE(test->messageBoxes().isEmpty());
}

TEST_F(TipoResponsabTest, ACancelledSelectionKeepsTheCriteria) {
    w_con_tipo_responsab &screen = open(selection(kEnd));
    // The cancelled answer carries an empty record; only its cancelado flag may reach the screen's
    // state, and the type, dates and profile of the earlier selection have to survive.
    test->script().dialogs[kDialog] = {{Answer::Kind::Cancel, {}}};
    EXPECT_EQ(screen.TriggerEvent(SheetEvent::ue_janela_selecao), 1);
    EXPECT_TRUE(screen.istr_parm.cancelado);
    EXPECT_EQ(screen.ii_cod_responsabilidade, 1);
    EXPECT_EQ(screen.idt_data_ini, kStart);
    EXPECT_EQ(screen.idt_data_fim, kEnd);
    EXPECT_EQ(screen.is_tipo_perfil, QStringLiteral("T"));
    // The dialog was given the previous selection, so it can start from the criteria in use.
    EXPECT_EQ(test->dialogs().last().passed, selection(kEnd));
}

TEST_F(TipoResponsabTest, PrintReportPrintsEveryListedServantsFormInListOrderInOneJob) {
    w_con_tipo_responsab &screen = open(selection(kEnd));
    // Button 1 confirms the question and button 2 cancels it. Opening found rows and showed no
    // message, so this answer is still there for the question.
    test->script().messageBoxes = {1};
    printReport(screen);
    ASSERT_EQ(test->messageBoxes().size(), 1);
    EXPECT_EQ(
        test->messageBoxes().at(0).text,
        QStringLiteral("Confirma a Impressão do Relatório com todas as matrículas descritas ? "));
    ASSERT_EQ(test->prints().size(), 1);
    const PrintEntry job = test->prints().at(0);
    EXPECT_EQ(job.mode, PrintEntry::Mode::Job);
    EXPECT_EQ(job.outcome, PrintEntry::Outcome::Recorded);
    // One form is printed per listed appointment, not per servant, so 00006002 appears twice, in
    // the order of kClosed.
    EXPECT_EQ(registrations(job),
              (QStringList{QStringLiteral("00006002"), QStringLiteral("00006002"),
                           QStringLiteral("00006001")}));
    // Parallel to the job's views: entry i holds the appointment date and the unit of the form at
    // position i.
    const QDateTime appointed[] = {at(2019, 1, 2), at(2018, 3, 1), at(2018, 1, 1)};
    const char *units[] = {kDrh, kDrh, kDaf};
    for (qsizetype i = 0; i < job.views.size(); ++i) {
        SCOPED_TRACE(i);
        const PrintedView &view = job.views.at(i);
        EXPECT_EQ(view.view, QStringLiteral("d_con_indiv_tipo_responsab"));
        EXPECT_EQ(view.rows, 1);
        // The first argument is compared with itself because the registration numbers were checked
        // above. The unit and appointment date are what tell the two forms of 00006002 apart.
        EXPECT_EQ(view.arguments,
                  (QList<Value>{view.arguments.at(0), Value::integer(1),
                                Value::string(QLatin1String(units[i])),
                                Value::dateTime(appointed[i]), Value::dateTime(kEnd)}));
        EXPECT_TRUE(view.texts.contains({QStringLiteral("t_msg_irpf_n"), QStringLiteral("X")}));
    }
    EXPECT_EQ(job.pages, 3);
    ASSERT_EQ(progress().size(), 1);
    EXPECT_EQ(progress().at(0).total, 3);
    EXPECT_EQ(progress().at(0).done, 3);
    EXPECT_FALSE(progress().at(0).cancelled);
    EXPECT_EQ(result(QStringLiteral("ue_imprime_relatorio")), 0);
}

TEST_F(TipoResponsabTest, CancelAtTheQuestionPrintsNothing) {
    w_con_tipo_responsab &screen = open(selection(kEnd));
    test->script().messageBoxes = {2};
    printReport(screen);
    EXPECT_EQ(test->messageBoxes().size(), 1);
    EXPECT_TRUE(test->prints().isEmpty());
    EXPECT_TRUE(progress().isEmpty());
    // The question comes before any retrieval into dw_2, so a refusal leaves it empty.
    EXPECT_EQ(screen.dw_2->RowCount(), 0);
}

TEST_F(TipoResponsabTest, ACancelInTheProgressCancelsTheJobAndEndsQuietly) {
    w_con_tipo_responsab &screen = open(selection(kEnd));
    test->script().messageBoxes = {1};
    // Cancels once one form is done: the first of the three is already in the job, and the other
    // two are never added.
    test->script().cancelProgress = {1};
    printReport(screen);
    ASSERT_EQ(test->prints().size(), 1);
    const PrintEntry job = test->prints().at(0);
    EXPECT_EQ(job.outcome, PrintEntry::Outcome::Cancelled);
    EXPECT_EQ(registrations(job), QStringList{QStringLiteral("00006002")});
    ASSERT_EQ(progress().size(), 1);
    EXPECT_EQ(progress().at(0).done, 1);
    EXPECT_TRUE(progress().at(0).cancelled);
    EXPECT_EQ(test->messageBoxes().size(), 1);  // the question alone
    // A cancelled job returns 0, the same as a completed one, so the result alone doesn't
    // distinguish them; the job's outcome does.
    EXPECT_EQ(result(QStringLiteral("ue_imprime_relatorio")), 0);
}

}  // namespace
}  // namespace fv
