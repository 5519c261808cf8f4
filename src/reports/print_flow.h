#pragma once

#include "platform/host/u_dwi.h"
#include "reports/drop_down_children.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace fv {

class HostContext;
class u_irpf;

// What a list screen puts into the individual report print flow.

enum class PrintedRows { Current, All };               // the current row of dw_1, or every row
enum class KeyRead { BeforeQuestion, AfterQuestion };  // when the key is read from dw_1
enum class ReferenceDate { Today, Criteria };          // the date printed after "posição em"
// The values passed to the report's Retrieve, in the order the screen passes them.
enum class ReportValue { Registration, Type, Unit, AppointmentDate, ReferenceDate, Profile };

struct PrintFlowRow {
    QString question = {};  // asked under "Atenção" with OK and Cancel, Cancel the default
    PrintedRows rows = PrintedRows::Current;
    KeyRead keyRead = KeyRead::AfterQuestion;
    QString registrationColumn = {};     // of dw_1
    QString appointmentDateColumn = {};  // of dw_1
    QString nameObject = {};             // of dw_1: the object that shows the servant's name
    QString unitColumn = {};             // of dw_1, read per row; empty: the unit of the criteria
    ReferenceDate referenceDate = ReferenceDate::Criteria;
    QList<ReportValue> retrieveValues = {};
    QList<ChildColumn> children = {};  // prepared and filled in this order
};

// Who the question is about, for the host to show under it: "00000201 - ANA LUCIA FERREIRA" for
// the current row of dw_1; on the all-rows path the first three rows, one a line, and how many
// more follow. Empty when there is no row to print.
QString servantsToPrint(const PrintFlowRow &row, const u_dwi &dw_1);

// The screen's criteria the flow reads; profile and unit only where the row passes them.
struct PrintCriteria {
    qint16 type = 0;
    QString unit;
    QString profile;
    QDateTime referenceDate;  // ReferenceDate::Criteria; invalid is NULL
};

// The print flow of one screen (its event ue_imprime_relatorio), with the screen's child data
// view variables, which keep what the last run bound them to:
//
// 1. with no current row (single-row screens) or no row (all rows): end, nothing done;
// 2. prepare each child of the report: GetChild, SetTransObject(sqlca), InsertRow(0); a column
//    without a drop-down child takes no further part;
// 3. read the key now when the row says so; ask the question (with servantsToPrint as its
//    detail); anything but OK ends here;
// 4. per printed row: read the key (after the question), fill the children (Retrieve with the
//    registration number, then an empty row first), retrieve dw_2 with the row's values, mark
//    the IRPF block, and print: dw_2's Print(true), or one job for all rows (PrintOpen,
//    PrintDataWindow per row, each named in the job's outline by servantsToPrint's line for
//    its row, PrintClose).
//
// The all-rows path shows its rows in the host's progress display; a cancel there cancels the
// open job, so that nothing of it prints, and ends the event without a message.
//
// A report that finds no row (a servant without the municipality of his address, say) would
// print its header alone, so it is not printed and a message names the registration numbers
// left out. The single-row path then ends with result 1; on the all-rows path the other rows
// print, and a job left with no report is cancelled.
// A database error while a report is prepared (its children, the report, its lookups or the
// IRPF status), which the host tells the user of as it happens, is not a report without a row:
// the event ends with result 1 and no further message; on the all-rows path the open job is
// cancelled so that nothing of it prints, and the later rows are not tried.
// An unrecognised IRPF status ends the event with result 1; on the all-rows path the open job
// is then cancelled so that nothing of it prints. A runtime error that ends the event cancels
// the open job too.
class IndividualReportPrint {
  public:
    // The flow of the screen that row describes; the row outlives the flow.
    explicit IndividualReportPrint(const PrintFlowRow &row);

    const PrintFlowRow &row() const { return m_row; }
    // A child variable by name (idwc_cod_org2, ...); nullptr when the screen has none.
    const DataWindowChild *child(const QString &variable) const {
        return m_children.child(variable);
    }

    void ue_imprime_relatorio(HostContext &context, u_dwi &dw_1, u_dwi &dw_2, u_irpf &iu_irpf,
                              const PrintCriteria &criteria);

  private:
    struct Key {
        QString registration;
        QDateTime appointed;
        QString unit;
    };
    class Run;

    const PrintFlowRow &m_row;
    DropDownChildren m_children;
};

}  // namespace fv
