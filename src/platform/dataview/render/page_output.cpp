#include "platform/dataview/render/page_output.h"

#include "platform/dataview/render/item_painter.h"

namespace fv {

OutputResult paintDocuments(QPainter &painter, QPagedPaintDevice &device,
                            const std::vector<PageModel> &documents,
                            const std::function<bool(int done, int total)> &progress) {
    int total = 0;
    for (const PageModel &document : documents)
        total += static_cast<int>(document.pages.size());
    auto carryOn = [&](int done) { return !progress || progress(done, total); };
    if (!carryOn(0))
        return OutputResult::Cancelled;

    const qreal scale = device.logicalDpiY() / 2540.0;  // device pixels per cm1000
    int done = 0;
    for (const PageModel &document : documents) {
        if (done > 0) {
            device.setPageLayout(document.pageLayout);
            if (!device.newPage())
                return OutputResult::Failed;
        }
        ItemPainter items(painter, document.fonts, scale);
        for (std::size_t p = 0; p < document.pages.size(); ++p) {
            if (p > 0 && !device.newPage())
                return OutputResult::Failed;
            items.paint(document.pages[p]);
            if (!carryOn(++done))
                return OutputResult::Cancelled;
        }
    }
    return OutputResult::Done;
}

}  // namespace fv
