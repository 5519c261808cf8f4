#pragma once

#include "platform/dataview/layout/page_model.h"
#include "platform/dataview/model/compiled_view.h"
#include "platform/host/u_dwi.h"
#include "platform/host/u_irpf.h"
#include "reports/print_flow.h"
#include "screens/w_con_responsabilidades.h"
#include "support/qt_application.h"
#include "support/sqlite_fixture.h"
#include "support/test_host.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace fv {

// A status object that answers from a table (a missing number gives a null status) and keeps
// the numbers it was asked about, in order.
class ScriptedIrpf : public u_irpf {
  public:
    explicit ScriptedIrpf(HostContext &context) : u_irpf(context) {}
    QString uf_verifica_cargo_e_irpf_n(const QString &as_num_matr) override;

    QHash<QString, QString> answers;
    std::optional<QString> failFor;  // this number raises a runtime error
    QStringList asked;
};

// The shipped views over the rows of fixtures/reports.sql, a test host on them and loose
// controls, for the print flow and the IRPF block without a screen around them.
class ReportFixture : public ::testing::Test {
  protected:
    void SetUp() override;

    // A control of the window "w_teste" holding the view.
    std::shared_ptr<u_dwi> control(const QString &name, const QString &dataObject);
    // ue_imprime_relatorio of the flow, fired as the host fires it; the event's result.
    long print(IndividualReportPrint &flow, u_dwi &dw_1, u_dwi &dw_2, u_irpf &irpf,
               const PrintCriteria &criteria);
    // The texts of one laid-out page, in the order of the items.
    static QStringList pageTexts(const PageModel &model, std::size_t page);

    ViewRegistry views;
    std::unique_ptr<SqliteFixture> db;
    std::unique_ptr<TestHost> test;
};

// The responsibilities-at-date screen's part of the flow: its list of type 30, unit
// 020000000000, profile "T" on 2020-01-01 (00000201, 00000202, 00000203), retrieved, and its
// report control.
class AtDateListFixture : public ReportFixture {
  protected:
    void SetUp() override {
        ReportFixture::SetUp();
        dw_1 = control(QStringLiteral("dw_1"), QStringLiteral("d_con_responsabilidades"));
        dw_2 = control(QStringLiteral("dw_2"), QStringLiteral("d_con_indiv_respons_responsab"));
        irpf = std::make_unique<ScriptedIrpf>(test->context());
        ASSERT_EQ(dw_1->Retrieve(30, criteria.unit, criteria.referenceDate, QStringLiteral("T")),
                  3);
    }

    IndividualReportPrint flow{*w_con_responsabilidades::descriptor().printFlow};
    PrintCriteria criteria{30, QStringLiteral("020000000000"), QString(),
                           QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC)};
    std::shared_ptr<u_dwi> dw_1, dw_2;
    std::unique_ptr<ScriptedIrpf> irpf;
};

}  // namespace fv
