#pragma once

#include "platform/dataview/render/print_job.h"
#include "platform/host/host_context.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace fv {

// The print target the settings name: the PDF folder when one is set, otherwise the printer
// (empty name: the default printer).
PrintTarget printTargetOf(const HostSettings &settings);

// The pages of a document from page `from` to page `to` (1-based, inclusive, clamped).
PageModel pageRange(const PageModel &document, int from, int to);

// Printing on the desktop: jobs to the print target of the settings, the runtime's cancel dialog
// (a progress dialog with "Cancelar") while pages are sent, the print dialog for record prints
// to a printer, and a message box saying what failed. Results follow the platform: 1 printed,
// -1 failed or cancelled. A view that cannot be laid out (no data object) is a RuntimeError,
// which ends the running event.
class DesktopPrinting {
  public:
    // sqlca: the connection the views printed come from; it must outlive this.
    DesktopPrinting(HostSettings settings, const Transaction &sqlca, QWidget *parent);
    ~DesktopPrinting();

    // New settings for the jobs opened from now on.
    void setSettings(HostSettings settings) { m_settings = std::move(settings); }
    // Told the file of every job that became a PDF: in the folder of the settings, or a file
    // chosen in the print dialog.
    void setPdfWritten(std::function<void(const QString &file)> told) {
        m_pdfWritten = std::move(told);
    }
    // Told the queue and the job id of every job a CUPS queue took.
    void setSentToQueue(std::function<void(const QString &queue, int job)> told) {
        m_sentToQueue = std::move(told);
    }
    // Told the printer chosen in the print dialog when it is not the one of the settings; it is
    // the one of the settings from then on.
    void setPrinterChosen(std::function<void(const QString &printer)> told) {
        m_printerChosen = std::move(told);
    }
    // Told, once per print or preview, the full paths of the bitmap files it did not find; they
    // were left blank.
    void setBitmapsMissing(std::function<void(const QStringList &paths)> told) {
        m_bitmapsMissing = std::move(told);
    }
    // How views are laid out for the print target of the settings (paper, bitmaps) and the
    // connection (the demo mark).
    LayoutContext layoutContext() const;

    int print(const DataView &view, bool showCancelDialog);
    // Through the print dialog (printer, pages, copies) when withPrintDialog and the target is a
    // printer; a PDF folder takes the record straight away. The job is named with the report's
    // title, and a PDF the dialog prints to a file carries the report's document information
    // (documentInfoOf).
    int printRecord(const DataView &view, bool withPrintDialog);

    long open(const QString &jobName);
    int add(long job, const DataView &view, const QString &bookmark = {});
    int close(long job);
    int cancel(long job);

    // The view laid out as it would print, for the preview.
    std::vector<PageModel> preview(const DataView &view) const;

  private:
    int finish(PrintJob &job, const QString &title, bool showCancelDialog);
    int printThroughDialog(const DataView &view);
    int failed(const QString &what);
    void tellMissing(const QStringList &paths) const;
    void tellSent(const PrinterJob &sent, const QString &file) const;

    HostSettings m_settings;
    const Transaction &m_sqlca;
    QWidget *m_parent = nullptr;
    std::function<void(const QString &)> m_pdfWritten;
    std::function<void(const QString &, int)> m_sentToQueue;
    std::function<void(const QString &)> m_printerChosen;
    std::function<void(const QStringList &)> m_bitmapsMissing;
    struct OpenJob {
        QString title;
        std::unique_ptr<PrintJob> job;
    };
    std::map<long, OpenJob> m_jobs;
    long m_nextJob = 1;
};

}  // namespace fv
