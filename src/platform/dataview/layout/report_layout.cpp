#include "platform/dataview/layout/report_layout.h"

#include "platform/dataview/layout/band_sequence.h"
#include "platform/runtime_error.h"

#include <QStringList>

#include <cmath>

namespace fv {

namespace {
int cm1000(qreal millimetres) {
    return static_cast<int>(std::lround(millimetres * 100.0));
}

// The row a page's header and footer show: its first and last row, 0 when it has none.
struct PageRows {
    long first = 0;
    long last = 0;
};

// A group header's outline title: the texts it printed, in order, one blank between them.
QString headingOf(const std::vector<PageItem> &items, std::size_t from) {
    QStringList texts;
    for (std::size_t i = from; i < items.size(); ++i) {
        if (items[i].kind == PageItem::Kind::Text)
            texts.append(items[i].text);
    }
    return texts.join(QLatin1Char(' ')).simplified();
}

PageRows rowsOf(const std::vector<BandSlot> &slots, std::size_t begin, std::size_t end) {
    PageRows rows;
    for (std::size_t i = begin; i < end; ++i) {
        if (slots[i].row == 0)
            continue;
        if (rows.first == 0)
            rows.first = slots[i].row;
        rows.last = slots[i].row;
    }
    return rows;
}
}  // namespace

QPageLayout pageLayoutOf(const PageSetup &setup, const LayoutContext &context) {
    const QPageLayout &fallback = context.defaultPageLayout;
    const QPageSize size =
        setup.paper == PageSetup::Paper::A4 ? QPageSize(QPageSize::A4) : fallback.pageSize();
    QPageLayout::Orientation orientation = fallback.orientation();
    if (setup.orientation == PageSetup::Orientation::Portrait)
        orientation = QPageLayout::Portrait;
    else if (setup.orientation == PageSetup::Orientation::Landscape)
        orientation = QPageLayout::Landscape;
    return QPageLayout(size, orientation, QMarginsF());
}

PageModel layoutReport(const DataView &view, const LayoutContext &context) {
    const CompiledView *cv = view.view();
    if (!cv)
        throw RuntimeError(QStringLiteral("Impressão: o controle não tem objeto de dados"));
    const PageSetup &setup = cv->definition.page;

    PageModel model;
    model.pageLayout = pageLayoutOf(setup, context);
    const QRectF paper = model.pageLayout.fullRect(QPageLayout::Millimeter);
    model.paperWidth = cm1000(paper.width());
    model.paperHeight = cm1000(paper.height());

    BandRenderer renderer(view, context, model.fonts);
    const UnitScale &scale = renderer.scale();
    const int left = scale.x(setup.marginLeft);
    const int headerTop = scale.y(setup.marginTop);
    const int footerHeight = renderer.height(cv->footer);
    const int footerTop = model.paperHeight - scale.y(setup.marginBottom) - footerHeight;
    const int bodyTop = headerTop + renderer.height(cv->header);

    const std::vector<BandSlot> slots =
        bandSequence(static_cast<int>(cv->groups.size()), view.rowCount(),
                     [&view](long row) { return view.groupBreakLevel(row); });
    std::vector<int> heights;
    heights.reserve(slots.size());
    for (const BandSlot &slot : slots)
        heights.push_back(renderer.height(bandOf(*cv, slot)));
    const std::vector<std::size_t> starts = breakPages(heights, footerTop - bodyTop);

    const int pageCount = static_cast<int>(starts.size());
    model.pages.resize(starts.size());
    for (int p = 0; p < pageCount; ++p) {
        const std::size_t begin = starts[p];
        const std::size_t end = p + 1 < pageCount ? starts[p + 1] : slots.size();
        const PageRows rows = rowsOf(slots, begin, end);
        std::vector<PageItem> &items = model.pages[p].items;
        renderer.render(cv->header, {rows.first, p + 1, pageCount}, {left, headerTop}, items);
        int y = bodyTop;
        for (std::size_t i = begin; i < end; ++i) {
            const std::size_t first = items.size();
            renderer.render(bandOf(*cv, slots[i]), {slots[i].row, p + 1, pageCount}, {left, y},
                            items);
            if (slots[i].kind == BandSlot::Kind::GroupHeader) {
                if (QString title = headingOf(items, first); !title.isEmpty())
                    model.outline.push_back({slots[i].level, p, y, std::move(title)});
            }
            y += heights[i];
        }
        renderer.render(cv->footer, {rows.last, p + 1, pageCount}, {left, footerTop}, items);
    }
    return model;
}

}  // namespace fv
