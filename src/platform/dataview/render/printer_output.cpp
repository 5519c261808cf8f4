/*
 * Paints documents to a printer and decides whether the finished job may go out. With native
 * output the queue is checked and the job held before painting starts, and the queue is checked
 * again afterwards; the job is then either released or aborted and cancelled. Output to a file
 * skips the queue steps.
 */
#include "platform/dataview/render/printer_output.h"

#include "platform/dataview/render/cups_queue.h"
#include "platform/dataview/render/page_output.h"

#include <QPainter>

#include <optional>

namespace fv {

QString sendToPrinter(QPrinter &printer, PageSource &documents,
                      const std::function<bool(int done, int total)> &progress, bool *cancelled) {
    *cancelled = false;
    const QString name = printer.printerName();
    // A printer to a file (the print dialog's own PDF) goes through no queue.
    std::optional<HeldCupsJob> held;
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        if (QString refusal = queueRefusal(name); !refusal.isEmpty())
            return refusal;
        // The hold has to exist before begin() below, which starts the job.
        held.emplace(printer);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("Impressão: a impressora \"%1\" recusou o trabalho").arg(name);
    const OutputResult result = paintDocuments(painter, printer, documents, progress);
    // The queue may have stopped while the pages were painted: then the job is not let go.
    const QString refusal = result == OutputResult::Done && held ? queueRefusal(name) : QString();
    const bool wanted = result == OutputResult::Done && refusal.isEmpty();
    // Abort must precede end(), because ending the painter would complete the job normally.
    if (!wanted)
        printer.abort();
    painter.end();
    if (held && !wanted)
        held->cancel();
    if (!refusal.isEmpty())
        return refusal;
    if (result == OutputResult::Cancelled) {
        *cancelled = true;
        return QString();
    }
    if (result == OutputResult::Failed)
        return QStringLiteral(
                   "Impressão: falha na impressora \"%1\" durante o trabalho; nada foi "
                   "impresso")
            .arg(name);
    // Only a fully painted job gets here; a failed release is reported like the other errors.
    return held ? held->release() : QString();
}

QString sendToPrinter(QPrinter &printer, const std::vector<PageModel> &documents,
                      const std::function<bool(int done, int total)> &progress, bool *cancelled) {
    // A named adapter, since the other overload takes a non-const reference.
    PageModels pages(documents);
    return sendToPrinter(printer, pages, progress, cancelled);
}

}  // namespace fv
