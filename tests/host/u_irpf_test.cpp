/*
 * Checks how a servant's IRPF status is decided, first as a pure rule and then through the
 * database. The parameterized cases call irpfStatus with a history and a position flag. The
 * fixture tests ask u_irpf by registration number, which has to find both inputs in VW_SERVD and
 * VW_HISTORICO_IRPF before the same rule can apply. A null answer means that no status could be
 * given, and the host's error list tells a failed reading from a servant who is not there.
 */
#include "platform/host/u_irpf.h"

#include "platform/dataview/model/compiled_view.h"
#include "support/qt_application.h"
#include "support/sqlite_fixture.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

struct StatusCase {
    const char *name;
    bool holdsPosition;
    QList<IrpfYearFlag> history;
    const char *status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StatusCase; failures then print the case name instead of raw bytes.
void PrintTo(const StatusCase &c, std::ostream *os) {
    *os << c.name;
}

class IrpfStatusRule : public ::testing::TestWithParam<StatusCase> {};

TEST_P(IrpfStatusRule, LatestYearDecidesThenThePosition) {
    const StatusCase &c = GetParam();
    EXPECT_EQ(irpfStatus(c.holdsPosition, c.history), QLatin1String(c.status));
}

const QString S = QStringLiteral("S"), N = QStringLiteral("N"), I = QStringLiteral("I");

// The lambda turns each case name into part of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, IrpfStatusRule,
    ::testing::Values(
        StatusCase{"no_history_in_a_position", true, {}, "N"},
        StatusCase{"no_history_without_position", false, {}, "I"},
        StatusCase{"delivered", true, {{2022, S}}, "S"},
        StatusCase{"latest_not_delivered", true, {{2015, S}, {2016, N}}, "N"},
        StatusCase{
            "latest_delivered_twice", true, {{2015, S}, {2016, N}, {2017, S}, {2017, S}}, "S"},
        StatusCase{"delivered_wins_within_the_year", true, {{2022, N}, {2022, S}, {2022, I}}, "S"},
        StatusCase{"exempt_before_not_delivered", true, {{2022, N}, {2022, I}}, "I"},
        StatusCase{"exempt_now_delivered_before", true, {{2021, S}, {2022, I}}, "I"},
        StatusCase{"null_flag_is_not_delivered", true, {{2022, QString()}}, "N"},
        StatusCase{"lower_case_flag_is_not_delivered", false, {{2022, QStringLiteral("s")}}, "N"},
        StatusCase{"history_in_any_order", false, {{2017, S}, {2015, N}, {2016, I}}, "S"},
        StatusCase{"history_outweighs_the_position", false, {{2020, N}}, "N"}),
    [](const ::testing::TestParamInfo<StatusCase> &p) { return p.param.name; });

class UIrpfTest : public ::testing::Test {
  protected:
    // Each servant stands for one path: 00001234 has a position and a history, 00005001 only a
    // position, 00005005 neither, 00005006 only a history. 00009999 has a history but no row in
    // VW_SERVD.
    void SetUp() override {
        db = std::make_unique<SqliteFixture>(QStringList{
            QStringLiteral("INSERT INTO VW_SERVD (NUM_MATR_SERVIDOR, COD_CARGO) VALUES "
                           "('00001234', 501), ('00005001', 501), ('00005005', NULL), "
                           "('00005006', NULL)"),
            QStringLiteral("INSERT INTO VW_HISTORICO_IRPF VALUES ('00001234', 2015, 'S'), "
                           "('00001234', 2016, 'N'), ('00001234', 2017, 'S'), "
                           "('00001234', 2017, 'S'), ('00005006', 2022, 'N'), "
                           "('00009999', 2022, 'S')"),
        });
        ASSERT_TRUE(db->error().isEmpty()) << db->error().toStdString();
        test = std::make_unique<TestHost>(views, db->sqlca(),
                                          [](const QString &, HostContext &) { return nullptr; });
    }

    ViewRegistry views;
    // Declared before the host, which is built on its transaction and so must be destroyed first.
    std::unique_ptr<SqliteFixture> db;
    std::unique_ptr<TestHost> test;
};

TEST_F(UIrpfTest, AnswersFromTheServantsHistoryAndPosition) {
    u_irpf irpf(test->context());
    EXPECT_EQ(irpf.uf_verifica_cargo_e_irpf_n(QStringLiteral("00001234")), QStringLiteral("S"));
    EXPECT_EQ(irpf.uf_verifica_cargo_e_irpf_n(QStringLiteral("00005001")), QStringLiteral("N"));
    EXPECT_EQ(irpf.uf_verifica_cargo_e_irpf_n(QStringLiteral("00005005")), QStringLiteral("I"));
    EXPECT_EQ(irpf.uf_verifica_cargo_e_irpf_n(QStringLiteral("00005006")), QStringLiteral("N"));
}

TEST_F(UIrpfTest, NoServantNoNumberOrNoDatabaseGiveNoStatus) {
    u_irpf irpf(test->context());
    // A history without a VW_SERVD row is not enough.
    EXPECT_TRUE(irpf.uf_verifica_cargo_e_irpf_n(QStringLiteral("00009999")).isNull());
    EXPECT_TRUE(irpf.uf_verifica_cargo_e_irpf_n(QString()).isNull());
    // An unknown or null number is an ordinary answer, not a database error. Checked before the
    // disconnect, so the one error counted at the end belongs to the lost connection.
    EXPECT_TRUE(test->dbErrors().isEmpty());
    db->sqlca().disconnect();
    EXPECT_TRUE(irpf.uf_verifica_cargo_e_irpf_n(QStringLiteral("00001234")).isNull());
    EXPECT_EQ(test->dbErrors().size(), 1);
}

// A history that cannot be read gives no status, and the host is told what failed, as of a
// failed retrieval: a database error is not an unknown status.
TEST_F(UIrpfTest, AnUnreadableHistoryIsToldToTheHost) {
    // VW_SERVD stays readable, so the servant is still found and only the second reading fails.
    // Without the report, the null would look the same as that of an unknown servant.
    const QString dropped = db->write({QStringLiteral("DROP TABLE VW_HISTORICO_IRPF")});
    ASSERT_TRUE(dropped.isEmpty()) << dropped.toStdString();
    u_irpf irpf(test->context());
    EXPECT_TRUE(irpf.uf_verifica_cargo_e_irpf_n(QStringLiteral("00001234")).isNull());
    const QList<DbErrorEntry> told = test->dbErrors();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.at(0).where, QStringLiteral("u_irpf.uf_verifica_cargo_e_irpf_n"));
    EXPECT_TRUE(told.at(0).error.startsWith(QStringLiteral("u_irpf: ")) &&
                told.at(0).error.contains(QStringLiteral("VW_HISTORICO_IRPF")))
        << told.at(0).error.toStdString();
}

}  // namespace
}  // namespace fv
