/*
 * Counts the pages of all documents, then paints them in order on one device, asking progress
 * before the first page and after each one.
 */
#include "platform/dataview/render/page_output.h"

#include "platform/dataview/render/item_painter.h"

namespace fv {

OutputResult paintDocuments(QPainter &painter, QPagedPaintDevice &device, PageSource &documents,
                            const std::function<bool(int done, int total)> &progress) {
    int total = 0;
    for (int d = 0; d < documents.documentCount(); ++d)
        total += documents.pageCount(d);
    auto carryOn = [&](int done) { return !progress || progress(done, total); };
    if (!carryOn(0))
        return OutputResult::Cancelled;

    const qreal scale = device.logicalDpiY() / 2540.0;  // device pixels per cm1000
    int done = 0;
    for (int d = 0; d < documents.documentCount(); ++d) {
        // The first page painted uses the page the device already stands on. Later layouts are set
        // before newPage, which applies them.
        if (done > 0) {
            device.setPageLayout(documents.pageLayout(d));
            if (!device.newPage())
                return OutputResult::Failed;
        }
        // Font indexes belong to one document's table, so each document needs its own painter of
        // items.
        ItemPainter items(painter, documents.fonts(d), scale);
        for (int p = 0; p < documents.pageCount(d); ++p) {
            if (p > 0 && !device.newPage())
                return OutputResult::Failed;
            items.paint(documents.page(d, p));
            if (!carryOn(++done))
                return OutputResult::Cancelled;
        }
    }
    return OutputResult::Done;
}

}  // namespace fv
