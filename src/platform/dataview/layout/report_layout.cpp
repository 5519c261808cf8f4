/*
 * Lays a view out in two steps. Building a ReportPages fixes the paper, the header, body and
 * footer positions, the band slots with their heights, and the first slot of each page; nothing is
 * rendered yet. layout() then renders one page from those tables: the demo mark if wanted, the
 * header, the page's slots downwards, the footer. The page count is therefore known before the
 * first page prints it. Fonts and missing bitmaps gather in the shared renderer state as pages are
 * made, so layoutReport() collects them last.
 */
#include "platform/dataview/layout/report_layout.h"

#include "platform/dataview/layout/band_sequence.h"
#include "platform/dataview/model/demo_mark.h"
#include "platform/runtime_error.h"

#include <QStringList>

#include <cmath>

namespace fv {

namespace {
// A millimetre is 100 units, so the 297 mm height of A4 gives 29700.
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
        // Row 0 comes from the summary of a report without rows; skipping it leaves both at 0. A
        // page that opens with a trailer takes as first the last row of the group being closed.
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
    // The printer's orientation stays unless the setup names one, independently of where the paper
    // size came from.
    QPageLayout::Orientation orientation = fallback.orientation();
    if (setup.orientation == PageSetup::Orientation::Portrait)
        orientation = QPageLayout::Portrait;
    else if (setup.orientation == PageSetup::Orientation::Landscape)
        orientation = QPageLayout::Landscape;
    return QPageLayout(size, orientation, QMarginsF());
}

namespace {
const CompiledView &compiledViewOf(const DataView &view) {
    if (!view.view())
        throw RuntimeError(QStringLiteral("Impressão: o controle não tem objeto de dados"));
    return *view.view();
}
}  // namespace

int pageBodyHeight(const CompiledView &view, const QPageLayout &paper,
                   const BandRenderer &renderer) {
    const PageSetup &setup = view.definition.page;
    const UnitScale &scale = renderer.scale();
    // On A4 portrait, margins of 1000 each, a header of 2000 and a footer of 700 leave 29700 -
    // 1000 - 1000 - 2000 - 700 = 25000.
    return cm1000(paper.fullRect(QPageLayout::Millimeter).height()) - scale.y(setup.marginTop) -
           scale.y(setup.marginBottom) - renderer.height(view.header) -
           renderer.height(view.footer);
}

// Members are initialised in the order the class declares them: m_cv must precede the page layout
// read from it, and m_fonts must precede m_renderer, which is handed a reference to it.
ReportPages::ReportPages(const DataView &view, const LayoutContext &context)
    : m_cv(compiledViewOf(view)),
      m_pageLayout(pageLayoutOf(m_cv.definition.page, context)),
      m_renderer(view, context, m_fonts),
      m_demoMark(context.demoMark) {
    const PageSetup &setup = m_cv.definition.page;
    const QRectF paper = m_pageLayout.fullRect(QPageLayout::Millimeter);
    m_paperWidth = cm1000(paper.width());
    m_paperHeight = cm1000(paper.height());
    const UnitScale &scale = m_renderer.scale();
    m_left = scale.x(setup.marginLeft);
    m_headerTop = scale.y(setup.marginTop);
    m_bodyTop = m_headerTop + m_renderer.height(m_cv.header);
    const int body = pageBodyHeight(m_cv, m_pageLayout, m_renderer);
    // The body height already has the footer and bottom margin taken off, so a footer placed here
    // ends at the bottom margin, however little the page's bands fill.
    m_footerTop = m_bodyTop + body;

    m_slots = bandSequence(static_cast<int>(m_cv.groups.size()), view.rowCount(),
                           [&view](long row) { return view.groupBreakLevel(row); });
    m_heights.reserve(m_slots.size());
    // Heights stay parallel to m_slots: breakPages() returns indexes that serve for both, and
    // layout() moves down by the same heights the breaking used.
    for (const BandSlot &slot : m_slots)
        m_heights.push_back(m_renderer.height(bandOf(m_cv, slot)));
    m_starts = breakPages(m_heights, body);
}

void ReportPages::layout(int page, std::vector<PageItem> &items,
                         std::vector<OutlineEntry> &outline) {
    const int count = pageCount();
    // page must be from 0 to pageCount() - 1; the index is not checked.
    const std::size_t begin = m_starts[page];
    // The last page has no following start and runs to the end of the slots, so it holds the
    // summary.
    const std::size_t end = page + 1 < count ? m_starts[page + 1] : m_slots.size();
    const PageRows rows = rowsOf(m_slots, begin, end);
    // Goes in before the header because items are painted in order and the mark has to lie under
    // them.
    if (m_demoMark)
        items.push_back(
            PageItem::watermark(QRect(0, 0, m_paperWidth, m_paperHeight), demoMarkText()));
    m_renderer.render(m_cv.header, {rows.first, page + 1, count}, {m_left, m_headerTop}, items);
    int y = m_bodyTop;
    for (std::size_t i = begin; i < end; ++i) {
        // Remembers where this band's items begin, since items already holds those of earlier
        // bands and the title may use only this header's texts.
        const std::size_t first = items.size();
        m_renderer.render(bandOf(m_cv, m_slots[i]), {m_slots[i].row, page + 1, count}, {m_left, y},
                          items);
        if (m_slots[i].kind == BandSlot::Kind::GroupHeader) {
            // A header without texts, or with blank ones only, gives an empty title and gets no
            // entry.
            if (QString title = headingOf(items, first); !title.isEmpty())
                outline.push_back({m_slots[i].level, page, y, std::move(title)});
        }
        y += m_heights[i];
    }
    m_renderer.render(m_cv.footer, {rows.last, page + 1, count}, {m_left, m_footerTop}, items);
}

PageModel layoutReport(const DataView &view, const LayoutContext &context) {
    ReportPages pages(view, context);
    PageModel model;
    model.pageLayout = pages.pageLayout();
    model.paperWidth = pages.paperWidth();
    model.paperHeight = pages.paperHeight();
    // All pages are created up front because the loop fills them by index.
    model.pages.resize(static_cast<std::size_t>(pages.pageCount()));
    for (int p = 0; p < pages.pageCount(); ++p)
        pages.layout(p, model.pages[p].items, model.outline);
    // Copied only after the loop, since rendering is what adds fonts and missing bitmaps; taken
    // earlier, the table would lack fonts that items refer to.
    model.fonts = pages.fonts();
    model.missingBitmaps = pages.missingBitmaps().paths();
    return model;
}

}  // namespace fv
