/*
 * Asks the user, then prints one individual report for the current row of dw_1 or one for each of
 * its rows. For each printed row a Run reads a key, fills the children, retrieves dw_2, marks the
 * IRPF block and prints. The rows take turns in the same dw_2 and the same children, so a report
 * must go to the job before the next row is retrieved. A Run lasts for one event and holds only
 * references; the child variables belong to IndividualReportPrint and keep their bindings
 * afterwards.
 */
#include "reports/print_flow.h"

#include "platform/dataview/model/dataview.h"
#include "platform/host/host_context.h"
#include "reports/irpf_block.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>

namespace fv {

namespace {

// One print job of the all-rows path: cancelled, so that nothing of it prints, unless closed.
class OpenPrintJob {
  public:
    OpenPrintJob(HostServices &services, const QString &name)
        : m_services(services), m_job(services.PrintOpen(name)) {}
    // The early returns of allRows, and an exception that unwinds it, come through here with
    // m_open still true, so they need no cancel of their own.
    ~OpenPrintJob() {
        if (m_open)
            m_services.PrintCancel(m_job);
    }
    // A copy would cancel or close the same job a second time.
    OpenPrintJob(const OpenPrintJob &) = delete;
    OpenPrintJob &operator=(const OpenPrintJob &) = delete;

    void add(const DataView &view, const QString &bookmark) {
        m_services.PrintDataWindowWithBookmark(m_job, view, bookmark);
    }
    void close() {
        // Cleared before the call, so that an exception out of PrintClose does not make the
        // destructor cancel the job as well.
        m_open = false;
        m_services.PrintClose(m_job);
    }

  private:
    HostServices &m_services;
    long m_job;
    bool m_open = true;
};

// "00000201 - ANA LUCIA FERREIRA": the registration number and name of a row of dw_1.
QString servantOf(const PrintFlowRow &row, const u_dwi &dw_1, long r) {
    // Both texts go into a single arg call, which replaces the two places in one pass: a "%2"
    // inside the first text would stay as it is.
    return QStringLiteral("%1 - %2").arg(dw_1.GetItemString(r, row.registrationColumn),
                                         dw_1.model().displayText(r, row.nameObject).trimmed());
}

}  // namespace

QString servantsToPrint(const PrintFlowRow &row, const u_dwi &dw_1) {
    constexpr long kShown = 3;
    const auto servant = [&](long r) { return servantOf(row, dw_1, r); };
    if (row.rows == PrintedRows::Current)
        return dw_1.GetRow() < 1 ? QString() : servant(dw_1.GetRow());
    // Each servant once, at their first row: one holding two appointments is one registration.
    QStringList lines;
    // Counts the registrations of the whole list, while lines stops at kShown. Only the question
    // merges repeated registrations; allRows still prints each row.
    QSet<QString> registrations;
    for (long r = 1; r <= dw_1.RowCount(); ++r) {
        const QString registration = dw_1.GetItemString(r, row.registrationColumn);
        if (registrations.contains(registration))
            continue;
        registrations.insert(registration);
        if (lines.size() < kShown)
            lines.append(servant(r));
    }
    // With seven rows for five registrations, lines holds 3 and more is 2, which adds "e mais 2
    // matrículas". With three registrations or fewer, more is 0 and nothing is added.
    const qsizetype more = registrations.size() - lines.size();
    if (more > 0)
        lines.append(more == 1 ? QStringLiteral("e mais 1 matrícula")
                               : QStringLiteral("e mais %1 matrículas").arg(more));
    return lines.join(QLatin1Char('\n'));
}

// One run of the event, over the screen's controls.
class IndividualReportPrint::Run {
  public:
    Run(IndividualReportPrint &print, HostContext &context, u_dwi &dw_1, u_dwi &dw_2,
        u_irpf &iu_irpf, const PrintCriteria &criteria)
        : m_row(print.m_row),
          m_children(print.m_children),
          m_context(context),
          m_dw_1(dw_1),
          m_dw_2(dw_2),
          m_irpf(iu_irpf),
          m_criteria(criteria) {}

    void currentRow() {
        if (m_dw_1.GetRow() < 1)
            return;
        m_children.prepare(m_dw_2, m_context.sqlca());
        // Empty until the key is read. With BeforeQuestion the key is fixed before the question
        // opens; otherwise the current row is asked for again after the answer.
        std::optional<Key> key;
        if (m_row.keyRead == KeyRead::BeforeQuestion)
            key = readKey(m_dw_1.GetRow());
        if (!confirmed())
            return;
        if (!key)
            key = readKey(m_dw_1.GetRow());
        if (const Retrieved retrieved = retrieve(*key); retrieved != Retrieved::Report) {
            if (retrieved == Retrieved::NoRow)
                tellNotPrinted({key->registration});
            m_context.message().ReturnValue = 1;
            return;
        }
        // markIrpfStatement has set ReturnValue itself when it does not return Marked, so a plain
        // return is enough.
        if (markIrpfStatement(m_irpf, m_dw_2, key->registration, m_context.message()) !=
            IrpfMark::Marked)
            return;
        m_dw_2.SetRedraw(true);
        m_dw_2.Print(true);
    }

    void allRows() {
        if (m_dw_1.RowCount() < 1)
            return;
        m_children.prepare(m_dw_2, m_context.sqlca());
        if (!confirmed())
            return;
        // Taken once, after the answer: the loop, the progress display and the test for an empty
        // job all rest on this one count.
        const long ll_linhas = m_dw_1.RowCount();
        // Opened only after OK, so a refusal leaves no job to cancel. It is declared before
        // progress and therefore destroyed after it: on an early return the display goes first,
        // then the job is cancelled.
        OpenPrintJob ll_print(m_context.services(), m_dw_2.DataObject());
        const std::unique_ptr<ProgressDisplay> progress = m_context.services().progress(
            QStringLiteral("Preparando os relatórios para impressão..."),
            static_cast<int>(ll_linhas));
        QStringList notPrinted;
        for (long row = 1; row <= ll_linhas; ++row) {
            // A cancel in the progress display ends quietly; the job is cancelled.
            if (!progress->step(static_cast<int>(row - 1)))
                return;
            const Key key = readKey(row);
            const Retrieved retrieved = retrieve(key);
            // The host told of the database error; the job is cancelled, nothing of it prints.
            if (retrieved == Retrieved::DatabaseError) {
                m_context.message().ReturnValue = 1;
                return;
            }
            if (retrieved == Retrieved::NoRow) {
                notPrinted.append(key.registration);
                continue;
            }
            if (markIrpfStatement(m_irpf, m_dw_2, key.registration, m_context.message()) !=
                IrpfMark::Marked)
                return;
            // Must come before the next turn of the loop, which retrieves dw_2 again for another
            // servant.
            ll_print.add(m_dw_2.model(), servantOf(m_row, m_dw_1, row));
        }
        // Completes the display and takes a last cancel while the job can still be dropped.
        if (!progress->step(static_cast<int>(ll_linhas)))
            return;
        // Both sides count rows, not servants. With 10 rows and 3 left out, the job closes with 7
        // reports; with all 10 left out it stays open, and the destructor cancels it after the
        // message below.
        if (notPrinted.size() < ll_linhas)
            ll_print.close();
        if (!notPrinted.isEmpty())
            tellNotPrinted(notPrinted);
    }

  private:
    bool confirmed() {
        // Only 1, the OK button, goes on; the 2 makes Cancel the default.
        return m_context.services().MessageBoxWithDetail(QStringLiteral("Atenção"), m_row.question,
                                                         Icon::Exclamation, Buttons::OKCancel, 2,
                                                         servantsToPrint(m_row, m_dw_1)) == 1;
    }

    Key readKey(long row) const {
        return {m_dw_1.GetItemString(row, m_row.registrationColumn),
                m_dw_1.GetItemDateTime(row, m_row.appointmentDateColumn),
                m_row.unitColumn.isEmpty() ? m_criteria.unit
                                           : m_dw_1.GetItemString(row, m_row.unitColumn)};
    }

    enum class Retrieved { Report, NoRow, DatabaseError };

    // The children, then the report, for the key. A database error in any of them (which the
    // host has been told of) is not a report without a row.
    Retrieved retrieve(const Key &key) {
        // The children come first because the report's own retrieval keeps a child that already
        // holds rows. A failure here is only noted, and the report is still retrieved.
        const bool childrenRead = m_children.fill(key.registration);
        m_dw_2.SetTransObject(m_context.sqlca());
        const long rows = m_dw_2.retrieve(retrieveValues(key));
        // Tested before the row count, so a report that did find rows still counts as
        // DatabaseError when a child or a lookup failed.
        if (!childrenRead || rows < 0 || m_dw_2.lookupsFailed())
            return Retrieved::DatabaseError;
        return rows > 0 ? Retrieved::Report : Retrieved::NoRow;
    }

    void tellNotPrinted(const QStringList &registrations) {
        const QString text =
            registrations.size() == 1
                ? QStringLiteral(
                      "Nenhum registro foi encontrado para o relatório da matrícula "
                      "%1; o relatório não foi impresso.")
                : QStringLiteral(
                      "Nenhum registro foi encontrado para os relatórios das "
                      "matrículas %1; esses relatórios não foram impressos.");
        m_context.services().MessageBox(QStringLiteral("Atenção"),
                                        text.arg(registrations.join(QStringLiteral(", "))));
    }

    // Appends one value for each entry of the row's list, in its order, so that list alone decides
    // the number and order of the arguments to the report's retrieval.
    QList<Value> retrieveValues(const Key &key) const {
        QList<Value> values;
        for (const ReportValue value : m_row.retrieveValues) {
            switch (value) {
                case ReportValue::Registration:
                    values.append(scriptValue(key.registration));
                    break;
                case ReportValue::Type:
                    values.append(scriptValue(qint64{m_criteria.type}));
                    break;
                case ReportValue::Unit:
                    values.append(scriptValue(key.unit));
                    break;
                case ReportValue::AppointmentDate:
                    values.append(scriptValue(key.appointed));
                    break;
                case ReportValue::ReferenceDate:
                    values.append(scriptValue(referenceDate()));
                    break;
                case ReportValue::Profile:
                    values.append(scriptValue(m_criteria.profile));
                    break;
            }
        }
        return values;
    }

    // Today becomes midnight in UTC; the date of the criteria passes unchanged, so an invalid one
    // stays invalid.
    QDateTime referenceDate() const {
        if (m_row.referenceDate == ReferenceDate::Today)
            return QDateTime(m_context.services().Today(), QTime(0, 0), Qt::UTC);
        return m_criteria.referenceDate;
    }

    const PrintFlowRow &m_row;
    DropDownChildren &m_children;
    HostContext &m_context;
    u_dwi &m_dw_1;
    u_dwi &m_dw_2;
    u_irpf &m_irpf;
    const PrintCriteria &m_criteria;
};

// m_children is built from m_row, which works because m_row is declared first in the class and so
// is initialised first.
IndividualReportPrint::IndividualReportPrint(const PrintFlowRow &row)
    : m_row(row), m_children(m_row.children) {}

void IndividualReportPrint::ue_imprime_relatorio(HostContext &context, u_dwi &dw_1, u_dwi &dw_2,
                                                 u_irpf &iu_irpf, const PrintCriteria &criteria) {
    // A new Run for each event, so no key or answer carries over from the last one.
    Run run(*this, context, dw_1, dw_2, iu_irpf, criteria);
    if (m_row.rows == PrintedRows::All)
        run.allRows();
    else
        run.currentRow();
}

}  // namespace fv
