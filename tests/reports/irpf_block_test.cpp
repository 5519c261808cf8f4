/*
 * Runs markIrpfStatement against a report control and a scripted source of statuses, then checks
 * the three mark texts, the outcome returned and the message's ReturnValue. The tests store one
 * answer for a registration and call the block, mostly through mark(). The report lives for a
 * whole test, so the marks of one call are still there when the next begins, and several tests
 * rely on that.
 */
#include "reports/irpf_block.h"

#include "report_fixture.h"

namespace fv {
namespace {

struct Marks {
    QString s, n, i;
    friend bool operator==(const Marks &, const Marks &) = default;
};

void PrintTo(const Marks &m, std::ostream *os) {
    *os << '[' << m.s.toStdString() << '|' << m.n.toStdString() << '|' << m.i.toStdString() << ']';
}

Marks marksOf(u_dwi &report) {
    return {report.Object(QStringLiteral("t_msg_irpf_s")).Text,
            report.Object(QStringLiteral("t_msg_irpf_n")).Text,
            report.Object(QStringLiteral("t_msg_irpf_i")).Text};
}

class IrpfBlockTest : public ReportFixture {
  protected:
    void SetUp() override {
        ReportFixture::SetUp();
        report = control(QStringLiteral("dw_2"), QStringLiteral("d_con_indiv_respons_responsab"));
        irpf = std::make_unique<ScriptedIrpf>(test->context());
    }

    // The block for one status on the report: whether the caller goes on, and why not.
    IrpfMark mark(const QString &status) {
        // The insert replaces the earlier answer for the same registration, so one test can run
        // the block several times with different statuses.
        irpf->answers.insert(QStringLiteral("00000201"), status);
        return markIrpfStatement(*irpf, *report, QStringLiteral("00000201"),
                                 test->context().message());
    }

    std::shared_ptr<u_dwi> report;
    std::unique_ptr<ScriptedIrpf> irpf;
};

TEST_F(IrpfBlockTest, EachStatusMarksExactlyItsStatement) {
    const struct {
        const char *status;
        Marks marks;
    } cases[] = {
        {"S", {QStringLiteral("X"), QString(""), QString("")}},
        {"N", {QString(""), QStringLiteral("X"), QString("")}},
        {"I", {QString(""), QString(""), QStringLiteral("X")}},
    };
    for (const auto &c : cases) {
        // The message is shared by the runs, so it is reset for the 0 below to speak for this run
        // alone.
        test->context().message().ReturnValue = 0;
        EXPECT_EQ(mark(QLatin1String(c.status)), IrpfMark::Marked) << c.status;
        EXPECT_EQ(marksOf(*report), c.marks) << c.status;
        EXPECT_EQ(test->context().message().ReturnValue, 0) << c.status;
    }
    EXPECT_EQ(irpf->asked, QStringList(3, QStringLiteral("00000201")));
}

TEST_F(IrpfBlockTest, NotDeliveredAfterDeliveredClearsTheFirstMark) {
    ASSERT_EQ(mark(QStringLiteral("S")), IrpfMark::Marked);
    ASSERT_EQ(mark(QStringLiteral("N")), IrpfMark::Marked);
    // The first call left an X in the s text, so the block must also write the texts that it does
    // not mark.
    EXPECT_EQ(marksOf(*report), (Marks{QString(""), QStringLiteral("X"), QString("")}));
}

TEST_F(IrpfBlockTest, AnUnrecognisedStatusLeavesTheMarksAndEndsTheCallerWithOne) {
    ASSERT_EQ(mark(QStringLiteral("S")), IrpfMark::Marked);
    // A null status is none given (no servant row, or a database error already told).
    const struct {
        QString status;
        IrpfMark outcome;
    } cases[] = {{QStringLiteral("s"), IrpfMark::Unrecognised},
                 {QStringLiteral(""), IrpfMark::Unrecognised},
                 {QString(), IrpfMark::NoStatus},
                 {QStringLiteral("X"), IrpfMark::Unrecognised},
                 {QStringLiteral("S "), IrpfMark::Unrecognised}};
    for (const auto &[status, outcome] : cases) {
        // Without the reset, the 1 left by the previous case would satisfy the check below.
        test->context().message().ReturnValue = 0;
        EXPECT_EQ(mark(status), outcome) << '"' << status.toStdString() << '"';
        EXPECT_EQ(test->context().message().ReturnValue, 1);
        // The X comes from the call with "S" before the loop; it has to outlive all five cases,
        // which shows that none of them writes a mark.
        EXPECT_EQ(marksOf(*report), (Marks{QStringLiteral("X"), QString(""), QString("")}));
    }
    EXPECT_TRUE(test->messageBoxes().isEmpty());
}

TEST_F(IrpfBlockTest, TheMarksAreEmptyBeforeTheBlockRuns) {
    EXPECT_EQ(marksOf(*report), (Marks{QString(""), QString(""), QString("")}));
    EXPECT_TRUE(irpf->asked.isEmpty());
}

TEST_F(IrpfBlockTest, AReportWithoutTheMarksEndsTheEventWithARuntimeError) {
    auto list = control(QStringLiteral("dw_1"), QStringLiteral("d_con_responsabilidades"));
    irpf->answers.insert(QStringLiteral("00000201"), QStringLiteral("S"));
    const long result = test->context().events().fire(
        QStringLiteral("w_teste"), QStringLiteral("ue_imprime_relatorio"), [&] {
            // The exception raised inside the block leaves the lambda before Print is reached;
            // fire() turns it into -1 and one recorded runtime error.
            if (markIrpfStatement(*irpf, *list, QStringLiteral("00000201"),
                                  test->context().message()) == IrpfMark::Marked)
                list->Print(true);
        });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(test->runtimeErrors().size(), 1);
    EXPECT_TRUE(test->prints().isEmpty());
}

}  // namespace
}  // namespace fv
