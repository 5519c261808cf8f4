/*
 * Lays out reports and sends them to a printer or a PDF folder, as the settings say. A single view
 * goes through print or, with the print dialog, through printThroughDialog; a job of several views
 * is opened, added to and then closed or cancelled by its number. Both print and close end in
 * finish, which turns the outcome into 1 or -1 and tells the listeners. The print dialog has a
 * path of its own because its printer, page range and output format are chosen there.
 */
#include "platform/host/desktop/desktop_printing.h"

#include "platform/dataview/layout/report_layout.h"
#include "platform/dataview/render/document_info.h"
#include "platform/dataview/render/pdf_finishing.h"
#include "platform/dataview/render/printer_output.h"
#include "platform/host/desktop/cancel_dialog.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace fv {

namespace {

// The runtime's cancel dialog while the pages of a job are sent: "Cancelar" stops the job before
// anything of it prints.
class SpoolingDialog : public CancelDialog {
  public:
    SpoolingDialog(const QString &title, QWidget *parent)
        : CancelDialog(QStringLiteral("Impressão"),
                       QStringLiteral("Imprimindo \"%1\"...").arg(title), parent) {}
};

}  // namespace

// A PDF folder takes precedence: while one is set, the printer's name is ignored.
PrintTarget printTargetOf(const HostSettings &settings) {
    return settings.pdfFolder.isEmpty() ? PrintTarget::printer(settings.printerName)
                                        : PrintTarget::pdfFolder(settings.pdfFolder);
}

// Keeps the document's other data and copies only the pages asked for, counted from 1. Of 5 pages,
// 4 to 9 gives pages 4 and 5, and a reversed 3 to 2 gives page 3 alone.
PageModel pageRange(const PageModel &document, int from, int to) {
    PageModel selected = document;
    const int count = static_cast<int>(document.pages.size());
    // std::clamp needs its upper bound not below the lower one, so an empty document uses 1 as its
    // count here; the loop's test against the real count then selects no page.
    const int first = std::clamp(from, 1, std::max(count, 1));
    const int last = std::clamp(to, first, std::max(count, 1));
    selected.pages.clear();
    for (int p = first; p <= last && p <= count; ++p)
        selected.pages.push_back(document.pages[static_cast<std::size_t>(p - 1)]);
    return selected;
}

DesktopPrinting::DesktopPrinting(HostSettings settings, const Transaction &sqlca, QWidget *parent)
    : m_settings(std::move(settings)), m_sqlca(sqlca), m_parent(parent) {}

DesktopPrinting::~DesktopPrinting() = default;

LayoutContext DesktopPrinting::layoutContext() const {
    LayoutContext context = printLayoutOf(m_settings, &m_sqlca);
    // The default page comes from the target, so a report is laid out for the printer or PDF
    // folder it will go to.
    context.defaultPageLayout = defaultPageLayout(printTargetOf(m_settings));
    return context;
}

// Returns the -1 that callers pass on, so a failure is shown and reported in one statement.
int DesktopPrinting::failed(const QString &what) {
    QMessageBox::critical(m_parent, QStringLiteral("Impressão"), what);
    return -1;
}

void DesktopPrinting::tellMissing(const QStringList &paths) const {
    if (m_bitmapsMissing && !paths.isEmpty())
        m_bitmapsMissing(paths);
}

// Closing is what sends the job. The dialog lives only for that call, so it is gone before an
// error box can open.
int DesktopPrinting::finish(PrintJob &job, const QString &title, bool showCancelDialog) {
    Result<void> closed;
    if (showCancelDialog) {
        SpoolingDialog dialog(title, m_parent);
        closed = job.close(dialog.progress());
    } else {
        closed = job.close();
    }
    if (!closed)
        return failed(closed.error().toString());
    // A cancel is not an error: it gives -1 like a failure, but without a message, since the user
    // asked for it.
    if (job.cancelled())
        return -1;
    tellMissing(job.missingBitmaps().paths());
    tellSent(job.printerJob(), job.outputFile());
    return 1;
}

// Tells one destination at most. A written file comes before a queue, and a listener that is not
// set is skipped.
void DesktopPrinting::tellSent(const PrinterJob &sent, const QString &file) const {
    if (!file.isEmpty() && m_pdfWritten)
        m_pdfWritten(file);
    else if (!sent.queue.isEmpty() && m_sentToQueue)
        m_sentToQueue(sent.queue, sent.id);
}

int DesktopPrinting::print(const DataView &view, bool showCancelDialog) {
    // The view's data object serves as the job's name and as the title in the cancel dialog.
    PrintJob job(printTargetOf(m_settings), view.dataObject(), layoutContext());
    job.add(view);
    return finish(job, view.dataObject(), showCancelDialog);
}

int DesktopPrinting::printRecord(const DataView &view, bool withPrintDialog) {
    // The print dialog makes sense only for a printer; with a PDF folder set, the request for it
    // is passed over and the view prints directly.
    if (withPrintDialog && printTargetOf(m_settings).kind == PrintTarget::Kind::Printer)
        return printThroughDialog(view);
    return print(view, false);
}

int DesktopPrinting::printThroughDialog(const DataView &view) {
    // An empty name in the settings stands for the system's default printer.
    const QPrinterInfo info = m_settings.printerName.isEmpty()
                                  ? QPrinterInfo::defaultPrinter()
                                  : QPrinterInfo::printerInfo(m_settings.printerName);
    QPrinter printer(info, QPrinter::HighResolution);
    const DocumentInfo document = documentInfoOf(view, view.dataObject());
    printer.setDocName(document.title);
    printer.setCreator(pdfCreator());
    QPrintDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    // The queue chosen is the printer of the settings from now on.
    if (printer.outputFormat() == QPrinter::NativeFormat &&
        printer.printerName() != m_settings.printerName) {
        m_settings.printerName = printer.printerName();
        if (m_printerChosen)
            m_printerChosen(m_settings.printerName);
    }

    printer.setFullPage(true);
    LayoutContext context = layoutContext();
    QPageLayout chosen = printer.pageLayout();
    // Drops the printer's own margins from the default page, while the paper and orientation
    // chosen in the dialog stay.
    chosen.setMinimumMargins(QMarginsF());
    chosen.setMargins(QMarginsF());
    context.defaultPageLayout = chosen;
    // The whole report is laid out before the range is cut, so the pages keep the breaks they have
    // in a full print.
    PageModel pages = layoutReport(view, context);
    if (printer.printRange() == QPrinter::PageRange)
        pages = pageRange(pages, printer.fromPage(), printer.toPage());
    // Set from the finished layout, not from the dialog's choice, because the report may settle on
    // a page layout other than the default offered to it.
    printer.setPageLayout(pages.pageLayout);

    SpoolingDialog cancel(document.title, m_parent);
    PrinterJob sent;
    if (const Result<void> printed = sendToPrinter(printer, {pages}, cancel.progress(), &sent);
        !printed)
        return failed(printed.error().toString());
    // A cancelled print returns before the PDF is completed and before a listener hears of it.
    if (sent.cancelled)
        return -1;
    // A file: the PDF the dialog wrote, with the report's document information added.
    const QString file =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    // Stays empty for native output, which skips the completion and lets tellSent report the
    // queue.
    if (!file.isEmpty()) {
        if (const Result<void> finished = finishPdf(file, {}, document); !finished)
            return failed(QStringLiteral("Impressão em PDF: falha ao completar \"%1\": %2")
                              .arg(file, finished.error().toString()));
    }
    tellMissing(pages.missingBitmaps);
    tellSent(sent, file);
    return 1;
}

// Numbers only go up, so the number of a closed job is not given to a later one. Target and layout
// context are taken from the settings at opening.
long DesktopPrinting::open(const QString &jobName) {
    const long number = m_nextJob++;
    m_jobs.emplace(number, OpenJob{jobName, std::make_unique<PrintJob>(printTargetOf(m_settings),
                                                                       jobName, layoutContext())});
    return number;
}

int DesktopPrinting::add(long job, const DataView &view, const QString &bookmark) {
    const auto found = m_jobs.find(job);
    if (found == m_jobs.end())
        return -1;
    // Views are added in the order of the calls, each with its own bookmark text.
    found->second.job->add(view, bookmark);
    return 1;
}

int DesktopPrinting::close(long job) {
    const auto found = m_jobs.find(job);
    if (found == m_jobs.end())
        return -1;
    // Taken out of the map before finish shows its dialogs: while they run, the number is already
    // unknown and a second close gives -1. The job itself lives until this function returns.
    const OpenJob closing = std::move(found->second);
    m_jobs.erase(found);
    return finish(*closing.job, closing.title, true);
}

int DesktopPrinting::cancel(long job) {
    const auto found = m_jobs.find(job);
    if (found == m_jobs.end())
        return -1;
    // Cancels the job before erasing its entry, which destroys it; the number is invalid
    // afterwards.
    found->second.job->cancel();
    m_jobs.erase(found);
    return 1;
}

// Uses the same layout context as print, so the preview breaks pages as the printed report would.
// Missing bitmaps are told here too, although nothing is sent.
std::vector<PageModel> DesktopPrinting::preview(const DataView &view) const {
    std::vector<PageModel> documents;
    documents.push_back(layoutReport(view, layoutContext()));
    tellMissing(documents.back().missingBitmaps);
    return documents;
}

}  // namespace fv
