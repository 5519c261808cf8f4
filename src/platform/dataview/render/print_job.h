#pragma once

#include "platform/dataview/layout/band_renderer.h"
#include "platform/dataview/layout/page_model.h"
#include "platform/dataview/model/dataview.h"
#include "platform/dataview/render/document_info.h"
#include "platform/dataview/render/printer_output.h"
#include "platform/result.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace fv {

// Where print jobs go: a printer (by name; empty for the system's default printer), or a
// folder in which every job becomes a PDF file instead.
struct PrintTarget {
    enum class Kind { Printer, PdfFolder };
    Kind kind = Kind::Printer;
    QString name;  // Printer: the printer's name, empty for the default. PdfFolder: the folder

    static PrintTarget printer(QString name = {}) { return {Kind::Printer, std::move(name)}; }
    static PrintTarget pdfFolder(QString folder) { return {Kind::PdfFolder, std::move(folder)}; }
};

// The paper and orientation the target uses for views set to the printer's default: the
// printer's own default page layout; A4 portrait for a PDF folder or a printer not found.
QPageLayout defaultPageLayout(const PrintTarget &target);

// Told before the first page (done 0) and after every page sent; returning false cancels the
// job, and nothing of it prints.
using PrintProgress = std::function<bool(int done, int total)>;

// PrintOpen .. PrintDataWindow .. PrintClose: views gathered into one job, each from a new
// page. Each view is printed as it stood when added, so later changes to it do not show: the
// job keeps a copy of it (DataView::snapshot) and its page breaks, and lays each page out as
// it is painted at close(), so that no page is held. Nothing reaches the target before
// close(). Errors are returned, never shown.
//
// A PDF carries the job's outline (one bookmark per group start, and one per view added with a
// bookmark, its groups under it) and the document information of the first view, the job's
// title when that view has none (documentInfoOf); a printer's job is named with that title.
class PrintJob {
  public:
    // context.defaultPageLayout is replaced by the target's.
    PrintJob(PrintTarget target, QString title, LayoutContext context);
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;  // the views' pages refer to the job's context
    PrintJob &operator=(const PrintJob &) = delete;

    // PrintDataWindow; a bookmark names the view's first page in the outline (a form's
    // registration number and name, say). A control without a data object, or a job already
    // closed or cancelled: RuntimeError.
    void add(const DataView &view, const QString &bookmark = {});
    int pageCount() const;
    const DocumentInfo &documentInfo() const { return m_info; }

    // PrintClose: sends every page. Succeeds when the job printed or when the progress
    // callback cancelled it (cancelled() tells which), otherwise says what failed. On
    // failure or cancellation nothing is left half printed: the printer job is aborted, the
    // partial PDF removed.
    Result<void> close(const PrintProgress &progress = {});
    // Drops the job: nothing prints, nothing is written.
    void cancel();

    bool isOpen() const { return m_open; }
    bool cancelled() const { return m_cancelled; }
    // PDF targets: the file written by a successful close().
    const QString &outputFile() const { return m_outputFile; }
    // Printer targets, after close(): the queue and job that took the pages (empty, 0: none).
    const PrinterJob &printerJob() const { return m_printerJob; }
    // After close(): the bitmaps the pages sent looked up and did not find, each once for the
    // whole job; they printed as a blank space.
    const MissingBitmaps &missingBitmaps() const { return m_missingBitmaps; }

  private:
    class Pages;
    struct Document;
    Result<void> closeToPdf(const PrintProgress &progress);
    Result<void> closeToPrinter(const PrintProgress &progress);

    PrintTarget m_target;
    QString m_title;
    LayoutContext m_context;
    std::vector<Document> m_documents;
    DocumentInfo m_info;
    bool m_open = true;
    bool m_cancelled = false;
    QString m_outputFile;
    PrinterJob m_printerJob;
    MissingBitmaps m_missingBitmaps;
};

// Print(true): one view as a job of its own, titled with the view's name. Succeeds when printed
// or cancelled, else says what failed.
Result<void> printView(const DataView &view, const PrintTarget &target,
                       const LayoutContext &context, const PrintProgress &progress = {});

}  // namespace fv
