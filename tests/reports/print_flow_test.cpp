/*
 * Drives IndividualReportPrint from its question to a finished or cancelled print, on a fixture
 * database and a test host that plays scripted answers and records boxes, prints, progress and
 * errors. In the single-row flow the current row of dw_1 is retrieved into dw_2, marked with its
 * status and printed; in the all-rows flow every row takes that path through the same dw_2 and the
 * forms gather in one job. Answers have to be scripted before print() is called, and the host's
 * records add up over a test. The result is 0 for a normal end or a user's cancel, 1 for an
 * unusable status or a database error, and -1 for a runtime error.
 */
#include "reports/print_flow.h"

#include "platform/dataview/layout/report_layout.h"
#include "platform/dataview/model/dataview.h"
#include "report_fixture.h"
#include "screens/screens.h"
#include "screens/w_con_historico_responsab.h"
#include "screens/w_con_tipo_responsab.h"

#include <algorithm>

namespace fv {
namespace {

const QString kQuestion =
    QStringLiteral("Confirma a Impressão do relatório com a matrícula selecionada ? ");

// Midnight is taken in UTC, so the expected dates are the same instants whatever the time zone of
// the machine.
QDateTime at(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

// A missing object gives "<absent>" and not an empty string; otherwise a form that lacks a mark
// would pass for one whose mark is blank.
QString text(const PrintedView &view, const char *object) {
    for (const auto &[name, value] : view.texts) {
        if (name == QLatin1String(object))
            return value;
    }
    return QStringLiteral("<absent>");
}

// The single-row path with the values of the responsibilities-at-date screen.
class SingleRowFlow : public AtDateListFixture {
  protected:
    // The answer is stored under the registration of the row current at the time of the call, so a
    // test that wants another row must call setRow first. With row 2 current, the status goes to
    // 00000202.
    long print(const QString &status) {
        irpf->answers.insert(
            dw_1->GetItemString(dw_1->GetRow(),
                                QStringLiteral("responsabilidade_num_matr_servidor")),
            status);
        // The qualification is needed because the one-argument print() hides the fixture's
        // function of the same name.
        return ReportFixture::print(flow, *dw_1, *dw_2, *irpf, criteria);
    }
};

TEST_F(SingleRowFlow, AsksUnderAttentionWithCancelAsTheDefault) {
    // Answers are button numbers: with OK and Cancel, 1 is OK and 2 is Cancel. Cancelling here
    // ends the run at the box that the test examines.
    test->script().messageBoxes = {2};
    print(QStringLiteral("S"));
    ASSERT_EQ(test->messageBoxes().size(), 1);
    const MessageBoxEntry box = test->messageBoxes().at(0);
    EXPECT_EQ(box.title, QStringLiteral("Atenção"));
    EXPECT_EQ(box.text, kQuestion);
    EXPECT_EQ(box.icon, Icon::Exclamation);
    EXPECT_EQ(box.buttons, Buttons::OKCancel);
    EXPECT_EQ(box.defaultButton, 2);
}

TEST_F(SingleRowFlow, TheQuestionsDetailNamesTheServantOfTheCurrentRow) {
    ASSERT_TRUE(dw_1->model().setRow(2));
    EXPECT_EQ(servantsToPrint(flow.row(), *dw_1), QStringLiteral("00000202 - BRUNO COSTA"));
    dw_1->model().setDataObject(QStringLiteral("d_con_responsabilidades"));  // no row
    EXPECT_EQ(servantsToPrint(flow.row(), *dw_1), QString());
}

TEST_F(SingleRowFlow, PrintsTheCurrentRowsReportWithItsStatusMarked) {
    // Row 1 comes back in the third case with another status, after dw_2 has held the form of row
    // 2. A mark or an argument left over from an earlier run would show up there.
    const struct {
        long row;
        const char *matr;
        const char *status;
        const char *s, *n, *i;
    } cases[] = {
        {1, "00000201", "S", "X", "", ""},
        {2, "00000202", "N", "", "X", ""},
        {1, "00000201", "I", "", "", "X"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.matr);
        ASSERT_TRUE(dw_1->model().setRow(c.row));
        test->script().messageBoxes = {1};
        // Prints of the earlier cases stay in the record, so the check is for one more than before
        // and not for a total.
        const qsizetype before = test->prints().size();
        EXPECT_EQ(print(QLatin1String(c.status)), 0);
        ASSERT_EQ(test->prints().size(), before + 1);
        const PrintEntry entry = test->prints().last();
        EXPECT_EQ(entry.mode, PrintEntry::Mode::Print);
        EXPECT_TRUE(entry.cancelDialog);
        ASSERT_EQ(entry.views.size(), 1);
        const PrintedView &view = entry.views.at(0);
        EXPECT_EQ(view.view, QStringLiteral("d_con_indiv_respons_responsab"));
        // The comparison covers order as well as content: registration, type, unit, start date,
        // reference date. The start date is read from the list row itself, which ties the form to
        // the row that was selected.
        EXPECT_EQ(view.arguments,
                  (QList<Value>{Value::string(QLatin1String(c.matr)), Value::integer(30),
                                Value::string(QStringLiteral("020000000000")),
                                Value::dateTime(dw_1->GetItemDateTime(
                                    c.row, QStringLiteral("responsabilidade_dat_nomea"))),
                                Value::dateTime(at(2020, 1, 1))}));
        EXPECT_EQ(text(view, "t_msg_irpf_s"), QLatin1String(c.s));
        EXPECT_EQ(text(view, "t_msg_irpf_n"), QLatin1String(c.n));
        EXPECT_EQ(text(view, "t_msg_irpf_i"), QLatin1String(c.i));
        // The flow must leave drawing switched on in the report control once it has printed.
        EXPECT_TRUE(dw_2->model().redraw());
    }
    // The status of 00000201 is asked again in the third run; an answer kept from the first would
    // have printed "S" instead of "I".
    EXPECT_EQ(irpf->asked, (QStringList{QStringLiteral("00000201"), QStringLiteral("00000202"),
                                        QStringLiteral("00000201")}));
}

TEST_F(SingleRowFlow, AnUnrecognisedStatusEndsWithOneAndPrintsNothing) {
    // A wrong case, an empty string and a null string all end the same way for the caller,
    // although markIrpfStatement tells the null apart as NoStatus.
    for (const QString &status : {QStringLiteral("s"), QStringLiteral(""), QString()}) {
        test->script().messageBoxes = {1};
        EXPECT_EQ(print(status), 1) << '"' << status.toStdString() << '"';
    }
    EXPECT_TRUE(test->prints().isEmpty());
    EXPECT_EQ(test->messageBoxes().size(), 3);  // the question only
    EXPECT_EQ(dw_2->RowCount(), 1);             // retrieved, then stopped
}

TEST_F(SingleRowFlow, CancelPrintsNothingAndASecondRunBehavesAsAFirst) {
    test->script().messageBoxes = {2};
    EXPECT_EQ(print(QStringLiteral("S")), 0);
    EXPECT_TRUE(test->prints().isEmpty());
    // The status is asked only after the question is confirmed, and the report is not retrieved
    // before then either.
    EXPECT_TRUE(irpf->asked.isEmpty());
    EXPECT_EQ(dw_2->RowCount(), 0);
    EXPECT_TRUE(dw_2->model().retrievalArguments().isEmpty());
    // The children were bound and hold their empty row, nothing more.
    const DataWindowChild *cargo = flow.child(QStringLiteral("idwc_cod_cargo"));
    ASSERT_TRUE(cargo && cargo->isValid());
    EXPECT_EQ(cargo->RowCount(), 1);

    test->script().messageBoxes = {1};
    EXPECT_EQ(print(QStringLiteral("S")), 0);
    ASSERT_EQ(test->prints().size(), 1);
    // One row shows that the second run retrieved the form afresh, without adding to anything from
    // the cancelled one.
    EXPECT_EQ(test->prints().at(0).views.at(0).rows, 1);
    EXPECT_EQ(text(test->prints().at(0).views.at(0), "t_msg_irpf_s"), QStringLiteral("X"));
    EXPECT_EQ(cargo->RowCount(), 2);  // the empty row first, then the servant's position
}

TEST_F(SingleRowFlow, ClosingTheQuestionCountsAsCancel) {
    print(QStringLiteral("S"));  // no answer scripted: the box's default, Cancel
    // The record holds the number of the default button, 2, just as if the user had pressed
    // Cancel.
    EXPECT_EQ(test->messageBoxes().at(0).answer, 2);
    EXPECT_TRUE(test->prints().isEmpty());
}

TEST_F(SingleRowFlow, TheChildrenOfTheReportAreFilledForTheServant) {
    test->script().messageBoxes = {1};
    print(QStringLiteral("S"));
    // The report has no drop-down on the assignment unit: that child is never bound.
    const DataWindowChild *lotacao = flow.child(QStringLiteral("idwc_cod_org2"));
    ASSERT_TRUE(lotacao);
    EXPECT_FALSE(lotacao->isValid());
    const DataWindowChild *cargo = flow.child(QStringLiteral("idwc_cod_cargo"));
    ASSERT_TRUE(cargo && cargo->isValid());
    DataView &positions = cargo->get();
    ASSERT_EQ(positions.rowCount(), 2);
    // Rows count from 1 and columns given by index count from 0, so this is the first column of
    // the empty row. The servant's position follows in row 2.
    EXPECT_TRUE(positions.getItem(1, 0).isNull());
    EXPECT_EQ(positions.getItemNumber(2, QStringLiteral("cod_cargo")), 501);
    // The form's column holds the code 501; the text shown for it is looked up in the child, so it
    // appears only if the child was filled.
    EXPECT_EQ(dw_2->model().displayText(1, QStringLiteral("vw_servd_cod_cargo")),
              QStringLiteral("ANALISTA UNIVERSITARIO"));
}

TEST_F(SingleRowFlow, AnEmptyListEndsBeforeTheQuestionWithoutTouchingTheReport) {
    // No row of type 40 exists for these arguments, which empties the list that the fixture had
    // loaded.
    ASSERT_EQ(dw_1->Retrieve(40, criteria.unit, criteria.referenceDate, QStringLiteral("T")), 0);
    EXPECT_EQ(ReportFixture::print(flow, *dw_1, *dw_2, *irpf, criteria), 0);
    EXPECT_TRUE(test->messageBoxes().isEmpty());
    EXPECT_TRUE(test->prints().isEmpty());
    // The child is known to the flow but not bound, unlike after a cancelled question: the check
    // for an empty list has to come before the binding.
    EXPECT_FALSE(flow.child(QStringLiteral("idwc_cod_cargo"))->isValid());
    EXPECT_TRUE(irpf->asked.isEmpty());
}

// A database that fails while a form is prepared: what broke it, and a word of the error.
struct DatabaseFailure {
    const char *name;
    const char *statement;  // run behind the read-only connection before the print
    const char *told;       // in every database error the host is told of
    qsizetype added = 0;    // all rows: forms in the job when the failure cancelled it
};

void PrintTo(const DatabaseFailure &f, std::ostream *os) {
    *os << f.name;
}

// GoogleTest builds the name of each test from this string, so the names within a suite must be
// unique and made of letters, digits and underscores.
std::string failureName(const ::testing::TestParamInfo<DatabaseFailure> &info) {
    return info.param.name;
}

// The host's own status object on the fixture's history, which can fail as the database does.
class SingleRowDatabaseFailure : public SingleRowFlow,
                                 public ::testing::WithParamInterface<DatabaseFailure> {};

// The database error is told (the host's database-error box on the desktop, an entry of the run
// record and exit 1 headless), the form is not printed, and no message says that the servant
// has no record.
TEST_P(SingleRowDatabaseFailure, IsToldAndNotCalledAMissingRecord) {
    // write() returns the error text, empty when the statement ran. The assertion stops the test
    // if the database was not broken, since the run would then prove nothing.
    const QString broken = db->write({QLatin1String(GetParam().statement)});
    ASSERT_TRUE(broken.isEmpty()) << broken.toStdString();
    // The scripted source never reads the database, so the real object is used here; the history
    // case could not fail otherwise.
    u_irpf status(test->context());
    test->script().messageBoxes = {1};
    EXPECT_EQ(ReportFixture::print(flow, *dw_1, *dw_2, status, criteria), 1);
    EXPECT_TRUE(test->prints().isEmpty());
    EXPECT_EQ(test->messageBoxes().size(), 1);  // the question only
    const QList<DbErrorEntry> told = test->dbErrors();
    ASSERT_FALSE(told.isEmpty());
    // Every recorded error has to name the broken object, so an unrelated database error fails the
    // test too.
    for (const DbErrorEntry &e : told)
        EXPECT_TRUE(e.error.contains(QLatin1String(GetParam().told))) << e.error.toStdString();
}

// Each case drops one table that a different part of the print reads, and expects the name of that
// table in the error. The statement runs on the fixture's own database, which SetUp builds anew
// for each case.
INSTANTIATE_TEST_SUITE_P(
    Failures, SingleRowDatabaseFailure,
    ::testing::Values(DatabaseFailure{"form", "DROP TABLE VW_MUNICIPIO", "VW_MUNICIPIO"},
                      DatabaseFailure{"position_child", "DROP TABLE CARGO", "CARGO"},
                      DatabaseFailure{"state_lookups", "DROP TABLE UF", "UF"},
                      DatabaseFailure{"irpf_history", "DROP TABLE VW_HISTORICO_IRPF",
                                      "VW_HISTORICO_IRPF"}),
    failureName);

// The history screen prints today's date in the title and passes the unit last.
TEST_F(ReportFixture, HistoryRowPassesTodayAsTheReferenceDate) {
    auto dw_1 = control(QStringLiteral("dw_1"), QStringLiteral("d_con_historico_responsab"));
    auto dw_2 = control(QStringLiteral("dw_2"), QStringLiteral("d_con_indiv_historico_responsab"));
    // The argument order is that of this list: type, unit, profile. It differs from the order in
    // which the form takes its arguments below.
    ASSERT_EQ(dw_1->Retrieve(30, QStringLiteral("020000000000"), QStringLiteral("T")), 3);
    ScriptedIrpf irpf(test->context());
    const QString matr = dw_1->GetItemString(1, QStringLiteral("n_num_matr_servidor"));
    irpf.answers.insert(matr, QStringLiteral("N"));
    // The flow is built from the screen's own descriptor, so the test covers the column names and
    // argument order that the screen really uses.
    IndividualReportPrint flow(*w_con_historico_responsab::descriptor().printFlow);
    test->script().messageBoxes = {1};
    EXPECT_EQ(print(flow, *dw_1, *dw_2, irpf,
                    {30, QStringLiteral("020000000000"), QStringLiteral("T"), QDateTime()}),
              0);
    ASSERT_EQ(test->prints().size(), 1);
    EXPECT_EQ(test->messageBoxes().at(0).text,
              QStringLiteral("Confirma a Impressão do relatório da matrícula selecionada ? "));
    const PrintedView view = test->prints().at(0).views.at(0);
    // The criteria carry a null date, yet the fourth argument is the host's today. That is the
    // fixed kToday, shown below as 14/06/2024, so the result does not depend on the clock of the
    // machine.
    EXPECT_EQ(view.arguments,
              (QList<Value>{Value::string(matr), Value::integer(30),
                            Value::dateTime(dw_1->GetItemDateTime(1, QStringLiteral("dat_nomea"))),
                            Value::dateTime(TestHost::kToday),
                            Value::string(QStringLiteral("020000000000"))}));
    EXPECT_EQ(view.rows, 1);
    EXPECT_EQ(dw_2->model().displayText(1, QStringLiteral("data_parametro")),
              QStringLiteral("14/06/2024"));
}

// The all-rows path with the values of the responsibility-type screen: appointments of type 30,
// profile "T", in force since 2015-01-01, in list order 00000204 (unit 010200000000), then
// 00000201, 00000202 and 00000203 (unit 020000000000).
class AllRowsFlow : public ReportFixture {
  protected:
    void SetUp() override {
        ReportFixture::SetUp();
        dw_1 = control(QStringLiteral("dw_1"), QStringLiteral("d_con_tipo_responsab_1"));
        dw_2 = control(QStringLiteral("dw_2"), QStringLiteral("d_con_indiv_tipo_responsab"));
        irpf = std::make_unique<ScriptedIrpf>(test->context());
        // The tests below count on these four rows and their order. A failed assertion in SetUp
        // keeps GoogleTest from running the test body.
        ASSERT_EQ(dw_1->Retrieve(30, at(2015, 1, 1), QStringLiteral("T")), 4);
        // Every servant starts with a valid status, so a test has to change only the answers it is
        // about.
        for (const char *matr : {"00000204", "00000201", "00000202", "00000203"})
            irpf->answers.insert(QLatin1String(matr), QStringLiteral("S"));
    }

    long print() { return ReportFixture::print(flow, *dw_1, *dw_2, *irpf, criteria); }

    // The flow belongs to the fixture, so a test that calls print() several times runs the same
    // object again and state left by one run would reach the next.
    IndividualReportPrint flow{*w_con_tipo_responsab::descriptor().printFlow};
    // No end date: nothing follows "posição em"; the unit of the criteria is never used.
    PrintCriteria criteria{30, QStringLiteral("999999999999"), QStringLiteral("T"), QDateTime()};
    std::shared_ptr<u_dwi> dw_1, dw_2;
    std::unique_ptr<ScriptedIrpf> irpf;
    const QStringList order{QStringLiteral("00000204"), QStringLiteral("00000201"),
                            QStringLiteral("00000202"), QStringLiteral("00000203")};
};

TEST_F(AllRowsFlow, TheQuestionsDetailNamesTheFirstRowsAndHowManyMore) {
    // Three rows are named and the rest are counted: 4 - 3 = 1, hence the singular "matrícula".
    EXPECT_EQ(servantsToPrint(flow.row(), *dw_1),
              QStringLiteral("00000204 - DAVI MOREIRA\n00000201 - ANA LUCIA FERREIRA\n"
                             "00000202 - BRUNO COSTA\ne mais 1 matrícula"));
}

// A servant with two appointments in the list is one registration: named once, counted once.
TEST_F(AllRowsFlow, TheQuestionsDetailCountsEachServantOnce) {
    // Row 2 (00000201) is copied once and row 4 (00000203) twice. insertRow(0) appends, so the
    // source rows keep their numbers during the loop.
    for (const long from : {2L, 4L, 4L}) {
        const long copy = dw_1->model().insertRow(0);
        for (int c = 0; c < dw_1->model().view()->columnTypes.size(); ++c)
            dw_1->model().setItem(copy, c, dw_1->model().getItem(from, c));
    }
    ASSERT_EQ(dw_1->RowCount(), 7);
    // Seven rows still stand for four servants. Counting rows would give 7 - 3 = 4 more instead of
    // 1.
    EXPECT_EQ(servantsToPrint(flow.row(), *dw_1),
              QStringLiteral("00000204 - DAVI MOREIRA\n00000201 - ANA LUCIA FERREIRA\n"
                             "00000202 - BRUNO COSTA\ne mais 1 matrícula"));
}

TEST_F(AllRowsFlow, PrintsEveryRowInListOrderInOneJob) {
    // The third row gets a status different from the second, so that a mark carried over from one
    // form to the next can be seen.
    irpf->answers.insert(QStringLiteral("00000202"), QStringLiteral("N"));
    test->script().messageBoxes = {1};
    EXPECT_EQ(print(), 0);
    EXPECT_EQ(
        test->messageBoxes().at(0).text,
        QStringLiteral("Confirma a Impressão do Relatório com todas as matrículas descritas ? "));
    ASSERT_EQ(test->prints().size(), 1);
    const PrintEntry job = test->prints().at(0);
    EXPECT_EQ(job.mode, PrintEntry::Mode::Job);
    EXPECT_EQ(job.outcome, PrintEntry::Outcome::Recorded);
    // 00000203 has no municipality row: its report finds nothing and is left out of the job.
    ASSERT_EQ(job.views.size(), 3);
    QStringList printed;
    for (const PrintedView &view : job.views) {
        // The registration is the first argument of the form, so collecting it gives the order in
        // which the forms entered the job.
        printed.append(view.arguments.at(0).asString());
        EXPECT_EQ(view.view, QStringLiteral("d_con_indiv_tipo_responsab"));
        EXPECT_EQ(view.arguments.at(1), Value::integer(30));
        EXPECT_TRUE(view.arguments.at(4).isNull());  // the end of the period: none
        EXPECT_EQ(view.arguments.size(), 5);         // the profile is beyond the parameters
    }
    EXPECT_EQ(printed, order.mid(0, 3));
    // The unit is that of each row: the first form has 010200000000 and the second 020000000000,
    // while the criteria hold 999999999999.
    EXPECT_EQ(job.views.at(0).arguments.at(2), Value::string(QStringLiteral("010200000000")));
    EXPECT_EQ(job.views.at(1).arguments.at(2), Value::string(QStringLiteral("020000000000")));
    // 00000202 holds two commissioned positions: two pages.
    EXPECT_EQ(job.views.at(2).rows, 2);
    EXPECT_EQ(job.views.at(2).pages, 2);
    EXPECT_EQ(text(job.views.at(1), "t_msg_irpf_s"), QStringLiteral("X"));
    // The previous form had its X here. Each form in the job must keep the texts it had when it
    // was added, although all of them came from the same control.
    EXPECT_EQ(text(job.views.at(2), "t_msg_irpf_s"), QStringLiteral(""));
    EXPECT_EQ(text(job.views.at(2), "t_msg_irpf_n"), QStringLiteral("X"));
    EXPECT_EQ(job.pages, 1 + 1 + 2);
    // 00000203 is missing because its form had no row: the status is asked only after a retrieval
    // that found something.
    EXPECT_EQ(irpf->asked, order.mid(0, 3));
    ASSERT_EQ(test->messageBoxes().size(), 2);
    EXPECT_EQ(test->messageBoxes().at(1).text,
              QStringLiteral("Nenhum registro foi encontrado para o relatório da matrícula "
                             "00000203; o relatório não foi impresso."));
}

TEST_F(AllRowsFlow, AJobOfReportsThatAllFindNothingIsCancelledAndTheUserIsTold) {
    // The list was loaded with type 30 and keeps its four rows; only the retrieval of the forms
    // uses the type in the criteria.
    criteria.type = 31;  // no appointment of that type: every report finds nothing
    test->script().messageBoxes = {1};
    // Missing records are reported to the user but are not a failure, so the event still ends with
    // 0 although the job is cancelled.
    EXPECT_EQ(print(), 0);
    ASSERT_EQ(test->prints().size(), 1);
    EXPECT_EQ(test->prints().at(0).outcome, PrintEntry::Outcome::Cancelled);
    EXPECT_TRUE(test->prints().at(0).file.isEmpty());
    EXPECT_EQ(test->messageBoxes().last().text,
              QStringLiteral("Nenhum registro foi encontrado para os relatórios das matrículas "
                             "00000204, 00000201, 00000202, 00000203; esses relatórios não foram "
                             "impressos."));
}

TEST_F(AllRowsFlow, AnUnrecognisedStatusCancelsTheJobAndLeavesTheRestUnprocessed) {
    // The second row in list order gets the bad status, so one form is already in the job when the
    // run stops.
    irpf->answers.insert(QStringLiteral("00000201"), QStringLiteral("s"));
    test->script().messageBoxes = {1};
    EXPECT_EQ(print(), 1);
    ASSERT_EQ(test->prints().size(), 1);
    const PrintEntry job = test->prints().at(0);
    EXPECT_EQ(job.outcome, PrintEntry::Outcome::Cancelled);
    EXPECT_EQ(job.views.size(), 1);  // the first report had been added, and is dropped
    // Two statuses were asked, for 00000204 and 00000201; rows 3 and 4 were never reached.
    EXPECT_EQ(irpf->asked, order.mid(0, 2));
    // The progress display ended at the second row without a cancel.
    const QList<ProgressEntry> progress = test->host().record().entries<ProgressEntry>();
    ASSERT_EQ(progress.size(), 1);
    // Only finished rows count as done, so the row that stopped the run is not included.
    EXPECT_EQ(progress.at(0).done, 1);
    EXPECT_FALSE(progress.at(0).cancelled);
}

TEST_F(AllRowsFlow, EveryRowIsAStepOfTheProgressDisplay) {
    test->script().messageBoxes = {1};
    EXPECT_EQ(print(), 0);
    const QList<ProgressEntry> progress = test->host().record().entries<ProgressEntry>();
    ASSERT_EQ(progress.size(), 1);
    EXPECT_EQ(progress.at(0).task, QStringLiteral("Preparando os relatórios para impressão..."));
    EXPECT_EQ(progress.at(0).total, 4);
    // The fourth row finds no form and still counts as a step, so done reaches the total of 4 with
    // only three forms in the job.
    EXPECT_EQ(progress.at(0).done, 4);
    EXPECT_FALSE(progress.at(0).cancelled);
}

TEST_F(AllRowsFlow, ACancelInTheProgressCancelsTheJobAndEndsQuietly) {
    const struct {
        int step;
        qsizetype added;                   // reports in the job when it was cancelled
    } cases[] = {{0, 0}, {2, 2}, {4, 3}};  // 00000203 (the fourth row) finds no report
    // Step 0 cancels before the first row, step 2 after two rows and step 4 after the last one. In
    // the last case all the work is done, and the cancel must still drop the job.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        // The same status object serves all three runs, so its list is emptied; the host's records
        // are not, which is why the checks use last() or a count taken before.
        irpf->asked.clear();
        test->script().messageBoxes = {1};
        test->script().cancelProgress = {c.step};
        const auto boxesBefore = test->messageBoxes().size();
        EXPECT_EQ(print(), 0);
        const PrintEntry job = test->prints().last();
        EXPECT_EQ(job.outcome, PrintEntry::Outcome::Cancelled);
        EXPECT_TRUE(job.file.isEmpty());
        EXPECT_EQ(job.views.size(), c.added);
        // The fourth row never gets as far as its status, so step 4 gives min(4, 3) = 3 questions,
        // while steps 0 and 2 give 0 and 2.
        EXPECT_EQ(irpf->asked, order.mid(0, std::min(c.step, 3)));
        // With step 4 the form of 00000203 was already found missing, but after a cancel even that
        // message is not shown.
        EXPECT_EQ(test->messageBoxes().size(), boxesBefore + 1);  // the question alone
        EXPECT_TRUE(test->host().record().entries<ProgressEntry>().last().cancelled);
    }
}

TEST_F(AllRowsFlow, ARuntimeErrorInTheLoopCancelsTheJob) {
    // The scripted object throws at the third row, when two forms are in the open job. The job
    // must be cancelled while the exception passes through the flow, before fire() turns it into
    // -1.
    irpf->failFor = QStringLiteral("00000202");
    test->script().messageBoxes = {1};
    EXPECT_EQ(print(), -1);
    ASSERT_EQ(test->prints().size(), 1);
    EXPECT_EQ(test->prints().at(0).outcome, PrintEntry::Outcome::Cancelled);
    EXPECT_EQ(test->runtimeErrors().size(), 1);
}

TEST_F(AllRowsFlow, CancelOpensNoJob) {
    test->script().messageBoxes = {2};
    EXPECT_EQ(print(), 0);
    EXPECT_TRUE(test->prints().isEmpty());
    EXPECT_TRUE(irpf->asked.isEmpty());
    EXPECT_EQ(dw_2->RowCount(), 0);
}

TEST_F(AllRowsFlow, AnEmptyListAsksNothing) {
    ASSERT_EQ(dw_1->Retrieve(40, at(2015, 1, 1), QStringLiteral("T")), 0);
    EXPECT_EQ(print(), 0);
    EXPECT_TRUE(test->messageBoxes().isEmpty());
    EXPECT_TRUE(test->prints().isEmpty());
}

TEST_F(AllRowsFlow, WithoutAnEndDateNothingFollowsTheTitle) {
    irpf->answers.clear();
    irpf->answers.insert(QStringLiteral("00000204"), QStringLiteral("I"));
    // The invalid status stops the run at the second row, so dw_2 still holds that servant's form.
    // A full run would end on 00000203, whose retrieval leaves no row to look at.
    irpf->answers.insert(QStringLiteral("00000201"), QStringLiteral("x"));
    test->script().messageBoxes = {1};
    print();
    ASSERT_EQ(dw_2->RowCount(), 1);
    EXPECT_EQ(dw_2->model().displayText(1, QStringLiteral("data_parametro")), QString());
}

class AllRowsDatabaseFailure : public AllRowsFlow,
                               public ::testing::WithParamInterface<DatabaseFailure> {};

// A database error at any row is told and cancels the whole job, as an unrecognised status
// does: the later rows are not tried, and no message claims that a record is missing.
TEST_P(AllRowsDatabaseFailure, IsToldAndCancelsTheJob) {
    // SetUp has already loaded the list, so the broken statement affects only what the print reads
    // for the forms.
    const QString broken = db->write({QLatin1String(GetParam().statement)});
    ASSERT_TRUE(broken.isEmpty()) << broken.toStdString();
    u_irpf status(test->context());
    test->script().messageBoxes = {1};
    EXPECT_EQ(ReportFixture::print(flow, *dw_1, *dw_2, status, criteria), 1);
    ASSERT_EQ(test->prints().size(), 1);
    const PrintEntry job = test->prints().at(0);
    EXPECT_EQ(job.outcome, PrintEntry::Outcome::Cancelled);
    EXPECT_TRUE(job.file.isEmpty());
    // Forms added before the failure stay visible in the record of the cancelled job: 0 when the
    // first row fails, 2 when the third does.
    EXPECT_EQ(job.views.size(), GetParam().added);
    EXPECT_EQ(test->messageBoxes().size(), 1);  // the question only
    const QList<ProgressEntry> progress = test->host().record().entries<ProgressEntry>();
    ASSERT_EQ(progress.size(), 1);
    // The same number serves for forms and finished rows because the only row without a form, the
    // fourth, lies after every failure tested here.
    EXPECT_EQ(progress.at(0).done, GetParam().added);
    EXPECT_FALSE(progress.at(0).cancelled);
    const QList<DbErrorEntry> told = test->dbErrors();
    ASSERT_FALSE(told.isEmpty());
    for (const DbErrorEntry &e : told)
        EXPECT_TRUE(e.error.contains(QLatin1String(GetParam().told))) << e.error.toStdString();
}

// The cases that drop a table fail at the first row and keep the default of 0 forms. The last one
// spoils the data of a single servant, so two forms are added first, and its error is recognised
// by "u_irpf" instead of a table name.
INSTANTIATE_TEST_SUITE_P(
    Failures, AllRowsDatabaseFailure,
    ::testing::Values(
        DatabaseFailure{"form", "DROP TABLE VW_MUNICIPIO", "VW_MUNICIPIO"},
        DatabaseFailure{"position_child", "DROP TABLE CARGO", "CARGO"},
        DatabaseFailure{"state_lookups", "DROP TABLE UF", "UF"},
        DatabaseFailure{"commissioned_lookup", "DROP TABLE VW_CARGCCFG", "VW_CARGCCFG"},
        DatabaseFailure{"irpf_history", "DROP TABLE VW_HISTORICO_IRPF", "VW_HISTORICO_IRPF"},
        // 00000202, the third row, has a year the history cannot be read with.
        DatabaseFailure{"irpf_history_of_the_third_row",
                        "UPDATE VW_HISTORICO_IRPF SET ANO_IRPF = 'dois mil' WHERE "
                        "NUM_MATR_SERVIDOR = '00000202'",
                        "u_irpf", 2}),
    failureName);

// Tests above dereference the printFlow of two of these descriptors directly, so they depend on
// its presence. Here the screens are looked up by name, as entries of the screen table.
TEST(PrintFlowTable, OneRowPerPrintingScreenAndNoneForTheOthers) {
    for (const char *screen :
         {"w_con_historico_responsab", "w_con_responsabilidades", "w_con_tipo_responsab"})
        EXPECT_TRUE(findScreen(QLatin1String(screen))->printFlow) << screen;
    for (const char *screen : {"w_con_inativos", "w_con_responsab_agrupada", "w_con_individual"})
        EXPECT_FALSE(findScreen(QLatin1String(screen))->printFlow) << screen;
}

}  // namespace
}  // namespace fv
