/*
 * Lays out a data view's bands as one scrolling list and paints that list between a fixed header
 * and footer, turning mouse and key input into row changes and signals. The index stores a chunk
 * per group break and works out a band's slot and offset on demand, with walk() as the one place
 * that fixes band order. A content change marks the layout stale, and refresh() rebuilds renderer,
 * index, page starts and scroll bars together. The const geometry helpers read the index as it
 * stands, so an entry point that may run after a change calls refresh() before using them. Index
 * offsets are unscrolled pixels from the list's top; bandY() turns them into viewport coordinates.
 */
#include "platform/dataview/render/dataview_widget.h"

#include "platform/dataview/layout/report_layout.h"
#include "platform/dataview/render/dataview_accessible.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace fv {

namespace {

// Screen pixels per cm1000 at 96 dpi logical, unzoomed.
constexpr double kPixelsPerCm1000 = 96.0 / 2540.0;
// Added to or taken from the zoom by the keys, which then round to a whole tenth.
constexpr double kZoomStep = 0.1;

// The right edge of the widest object of any band, in cm1000.
int rightEdge(const CompiledView &view, const UnitScale &scale) {
    // Starting from 0 means a view without objects, or with all of them left of the origin, has no
    // width.
    int right = 0;
    view.forEachBand([&](const QString &, const CompiledBand &band) {
        for (const CompiledObject &object : band.objects) {
            const ViewObject &def = *object.def;
            // A line may run from right to left, so its right edge is the larger of its two x
            // values; other objects end at x + width.
            const int edge =
                def.type == ViewObject::Type::Line ? std::max(def.x, def.x2) : def.x + def.width;
            right = std::max(right, scale.x(edge));
        }
    });
    return right;
}

}  // namespace

// Heights are asked for by kind and level, not by row, so the cost of measuring bands does not
// grow with the number of rows. Without a compiled view the index ends up empty.
void ListBandIndex::rebuild(const DataView &view,
                            const std::function<int(const CompiledBand &)> &bandHeight) {
    const CompiledView *compiled = view.view();
    if (!compiled) {
        clear();
        return;
    }
    rebuild(
        static_cast<int>(compiled->groups.size()), view.rowCount(),
        [&view](long row) { return view.groupBreakLevel(row); },
        [&](const BandSlot &slot) { return bandHeight(bandOf(*compiled, slot)); });
}

// Works in two passes: the first finds where chunks begin, the second walks them to fill in their
// band numbers and offsets. Take 5 rows, one group breaking at row 4, and heights header 20,
// detail 10, trailer 5, summary 8. Chunk 0 holds a header, three details and a trailer, 5 bands
// over 55. Chunk 1 then starts at band 5, offset 55, and adds 5 bands over 53, so size is 10 and
// length 108.
void ListBandIndex::rebuild(int groupCount, long rowCount,
                            const std::function<int(long row)> &breakLevel,
                            const std::function<int(const BandSlot &)> &slotHeight) {
    clear();
    m_groups = groupCount;
    m_rows = rowCount;
    m_detail = slotHeight({BandSlot::Kind::Detail, 0, 1});
    m_summary = slotHeight({BandSlot::Kind::Summary, 0, rowCount});
    for (int level = 0; level < groupCount; ++level) {
        m_headers.push_back(slotHeight({BandSlot::Kind::GroupHeader, level, 1}));
        m_trailers.push_back(slotHeight({BandSlot::Kind::GroupTrailer, level, 1}));
    }
    // A list without rows still gets one chunk, so that its summary is listed; opening from level
    // groupCount means it opens no group.
    m_chunks.push_back({1, rowCount > 0 ? 0 : groupCount});
    if (groupCount > 0) {
        for (long row = 2; row <= rowCount; ++row) {
            // Break levels count from 1 and 0 means no break, while chunk levels count from 0. A
            // break at level 2 gives opens 1: the outermost group runs on and the ones inside it
            // start again.
            if (const int level = breakLevel(row); level > 0)
                m_chunks.push_back({row, level - 1});
        }
    }
    // The chunks must be walked in order, as each walk starts from the firstBand and top that the
    // walk before it stored.
    for (std::size_t c = 0; c < m_chunks.size(); ++c) {
        // A callback that never stops makes walk() return the chunk's end, which is where the next
        // chunk begins.
        const Run end = walk(c, [](const Run &) { return false; });
        if (c + 1 < m_chunks.size()) {
            m_chunks[c + 1].firstBand = end.index;
            m_chunks[c + 1].top = end.top;
        } else {
            m_size = end.index;
            m_length = end.top;
        }
    }
}

void ListBandIndex::clear() {
    m_groups = 0;
    m_rows = 0;
    m_detail = m_summary = 0;
    m_headers.clear();
    m_trailers.clear();
    m_chunks.clear();
    m_size = 0;
    m_length = 0;
}

int ListBandIndex::heightOf(const BandSlot &slot) const {
    switch (slot.kind) {
        case BandSlot::Kind::GroupHeader:
            return m_headers[slot.level];
        case BandSlot::Kind::GroupTrailer:
            return m_trailers[slot.level];
        case BandSlot::Kind::Summary:
            return m_summary;
        case BandSlot::Kind::Detail:
            break;
    }
    return m_detail;
}

// From the next chunk this reads just firstRow and opens, which are known before its offsets are,
// so rebuild() can already use it in its second pass.
ListBandIndex::Run ListBandIndex::walk(std::size_t c,
                                       const std::function<bool(const Run &)> &f) const {
    const Chunk &chunk = m_chunks[c];
    const bool lastChunk = c + 1 == m_chunks.size();
    const long lastRow = lastChunk ? m_rows : m_chunks[c + 1].firstRow - 1;
    // The first level whose group closes at lastRow: all at the end of the rows, none without.
    const int closes = !lastChunk ? m_chunks[c + 1].opens : m_rows > 0 ? 0 : m_groups;
    Run run{{}, 0, 0, chunk.firstBand, chunk.top};
    // Offers a run to f and moves past it if f declines. A band without height advances neither
    // index nor top, so band numbers count printing bands alone.
    auto stops = [&](const BandSlot &first, long count) {
        const int height = heightOf(first);
        if (height <= 0 || count <= 0)
            return false;
        run.first = first;
        run.count = static_cast<std::size_t>(count);
        run.height = height;
        if (f(run))
            return true;
        run.index += run.count;
        // Widened before multiplying, since the total length of a long list can exceed an int.
        run.top += static_cast<qint64>(height) * count;
        return false;
    };
    // Headers go from the outer group to the inner one, and the trailers below in the opposite
    // direction, so that groups nest.
    for (int level = chunk.opens; level < m_groups; ++level) {
        if (stops({BandSlot::Kind::GroupHeader, level, chunk.firstRow}, 1))
            return run;
    }
    if (stops({BandSlot::Kind::Detail, 0, chunk.firstRow}, lastRow - chunk.firstRow + 1))
        return run;
    // With 3 groups and a next chunk that opens from level 1, this lists the trailers of levels 2
    // and 1 and leaves group 0 open.
    for (int level = m_groups - 1; level >= closes; --level) {
        if (stops({BandSlot::Kind::GroupTrailer, level, lastRow}, 1))
            return run;
    }
    if (lastChunk && stops({BandSlot::Kind::Summary, 0, m_rows}, 1))
        return run;
    // A count of 0 tells the caller that f never stopped; index and top then lie just past the
    // chunk's last band.
    run.count = 0;
    return run;
}

// Finds the run that holds the band and gets the band within it by arithmetic. For a run of 3
// details from row 1, at index 1, top 20, height 10: band 3 is 2 bands in, so it is row 3 at
// offset 40, and offset 45 leads to the same band as (45 - 20) / 10 is 2. If no run matches, the
// place keeps index npos.
ListBandIndex::Place ListBandIndex::find(std::size_t c, std::size_t i, qint64 y) const {
    Place place;
    walk(c, [&](const Run &run) {
        const qint64 before =
            i != npos ? static_cast<qint64>(i - run.index) : (y - run.top) / run.height;
        // The target lies beyond this run. It cannot lie before it, because the chunk starts at or
        // before the target and its runs follow on without gaps.
        if (before >= static_cast<qint64>(run.count))
            return false;
        place.slot = run.first;
        // Just detail runs span several rows; a run of another kind is a single band whose slot is
        // already right.
        if (run.first.kind == BandSlot::Kind::Detail)
            place.slot.row += static_cast<long>(before);
        place.index = run.index + static_cast<std::size_t>(before);
        place.top = run.top + before * run.height;
        place.height = run.height;
        return true;
    });
    return place;
}

// The last chunk that begins at or before i: chunks without bands share their first band with
// the next.
ListBandIndex::Place ListBandIndex::locate(std::size_t i) const {
    // The search finds the first chunk that begins after i, so the wanted one is a step back. The
    // first chunk begins at band 0, so with at least one chunk present that step stays in range.
    const auto it = std::upper_bound(
        m_chunks.begin(), m_chunks.end(), i,
        [](std::size_t band, const Chunk &chunk) { return band < chunk.firstBand; });
    return find(static_cast<std::size_t>(it - m_chunks.begin()) - 1, i, 0);
}

qint64 ListBandIndex::bottom(std::size_t i) const {
    const Place place = locate(i);
    return place.top + place.height;
}

std::size_t ListBandIndex::bandAt(qint64 y) const {
    // This also covers an empty index, whose length is 0, so the search below runs with a chunk to
    // find. Offsets are half open: a y equal to a band's bottom belongs to the next band.
    if (y < 0 || y >= length())
        return npos;
    const auto it =
        std::upper_bound(m_chunks.begin(), m_chunks.end(), y,
                         [](qint64 offset, const Chunk &chunk) { return offset < chunk.top; });
    return find(static_cast<std::size_t>(it - m_chunks.begin()) - 1, npos, y).index;
}

std::size_t ListBandIndex::detailOf(long row) const {
    // Details without height are left out of the list, so no row has a band then.
    if (m_detail <= 0 || row < 1 || row > m_rows)
        return npos;
    const auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), row,
                                     [](long r, const Chunk &chunk) { return r < chunk.firstRow; });
    const std::size_t c = static_cast<std::size_t>(it - m_chunks.begin()) - 1;
    // The chunk holds at least this row and details have height, so the walk does stop at the
    // details. In a chunk from row 4 whose details begin at band 6, row 5 is band 6 + (5 - 4) = 7.
    const Run details =
        walk(c, [](const Run &run) { return run.first.kind == BandSlot::Kind::Detail; });
    return details.index + static_cast<std::size_t>(row - m_chunks[c].firstRow);
}

void ListBandIndex::forEachRun(
    const std::function<void(const BandSlot &first, std::size_t count)> &f) const {
    for (std::size_t c = 0; c < m_chunks.size(); ++c) {
        walk(c, [&](const Run &run) {
            f(run.first, run.count);
            return false;
        });
    }
}

DataViewWidget::DataViewWidget(DataView &view, LayoutContext context, QWidget *parent)
    : QAbstractScrollArea(parent), m_view(view), m_context(std::move(context)) {
    // A static initialiser runs once per process, so the factory is installed with the first
    // widget and not again for later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(&dataViewAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the viewport before painting, so paintEvent() has to fill all of it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_view, &DataView::contentChanged, this, &DataViewWidget::onContentChanged);
    connect(&m_view, &DataView::rowFocusChanged, this, &DataViewWidget::onRowFocusChanged);
    connect(&m_view, &DataView::selectionChanged, this, [this] {
        if (!m_view.redraw())
            return;
        viewport()->update();  // the rows and their bands stay: nothing to rebuild
        notifyListSelection(*this);
    });
    rebuild();
}

DataViewWidget::~DataViewWidget() = default;

void DataViewWidget::setLayoutContext(LayoutContext context) {
    m_context = std::move(context);
    // rebuild() keeps a renderer as long as the view is the same, so it must be dropped here for
    // the new context to take effect.
    m_renderer.reset();
    rebuild();
    viewport()->update();
}

void DataViewWidget::onContentChanged() {
    // Marked even while redraw is off, so that the next refresh() picks the change up; several
    // changes made meanwhile cost one rebuild.
    m_stale = true;
    if (!m_view.redraw())
        return;
    rebuild();
    viewport()->update();
}

void DataViewWidget::onRowFocusChanged() {
    if (!m_view.redraw())
        return;
    // scrollToRow() reads the index as it is, so a pending change has to be laid out first.
    refresh();
    scrollToRow(m_view.getRow());
    viewport()->update();
    notifyCurrentRow(*this);
}

void DataViewWidget::rebuild() {
    const CompiledView *view = m_view.view();
    if (!m_renderer || view != m_renderedView) {
        // The old renderer goes before the font table it was given is replaced. The count of
        // bitmaps told starts again with it, as it is a position in the renderer's own list.
        m_renderer.reset();
        m_fonts = FontTable();
        m_renderer = std::make_unique<BandRenderer>(m_view, m_context, m_fonts);
        m_missingTold = 0;
        m_renderedView = view;
    }
    m_contentWidth = view ? toPixels(rightEdge(*view, m_renderer->scale())) : 0;
    m_index.rebuild(m_view, [this](const CompiledBand &band) { return bandPixels(band); });
    // Needs the finished index, since page starts are band numbers in it.
    breakPrintedPages();
    // Cleared before the notification at the end, so that a listener calling listBands() gets this
    // layout and does not start another rebuild.
    m_stale = false;
    ++m_generation;
    updateScrollBars();
    notifyListReset(*this);
}

// The bands of the list broken into pages as layoutReport breaks them: the body of a printed
// page lies between the header under the top margin and the footer above the bottom margin.
void DataViewWidget::breakPrintedPages() {
    m_pageStarts.clear();
    if (!m_renderedView)
        return;
    const CompiledView &view = *m_renderedView;
    const int body =
        pageBodyHeight(view, pageLayoutOf(view.definition.page, m_context), *m_renderer);
    PageBreaker pages(body);
    m_index.forEachRun([&](const BandSlot &first, std::size_t count) {
        // Measured in the renderer's units and not in pixels, so neither zoom nor pixel rounding
        // of heights shifts a page break.
        pages.add(m_renderer->height(bandOf(view, first)), count);
    });
    m_pageStarts = pages.starts();
}

void DataViewWidget::refresh() {
    if (m_stale)
        rebuild();
}

const ListBandIndex &DataViewWidget::listBands() {
    refresh();
    return m_index;
}

QRect DataViewWidget::bandPlace(std::size_t band, int x, int width) const {
    if (!m_renderer)
        return QRect();
    // The header does not scroll vertically, so its place is fixed; a band's place follows the
    // scroll bar.
    const QRect across = band == ListBandIndex::npos
                             ? QRect(0, 0, viewport()->width(), headerPixels())
                             : bandRect(band);
    const UnitScale &scale = m_renderer->scale();
    return QRect(contentLeft() + toPixels(scale.x(x)), across.y(), toPixels(scale.x(width)),
                 across.height());
}

void DataViewWidget::updateScrollBars() {
    const int body = bodyRect().height();
    const int detail = m_renderedView ? bandPixels(m_renderedView->detail) : 0;
    QScrollBar *vertical = verticalScrollBar();
    // The last position puts the list's end at the bottom of the body: length 108 in a body of 60
    // scrolls up to 48. A list that fits gets the range 0 to 0.
    vertical->setRange(0, static_cast<int>(std::max<qint64>(0, m_index.length() - body)));
    vertical->setPageStep(std::max(1, body));
    vertical->setSingleStep(std::max(1, detail));
    const int width = viewport()->width();
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, kContentMargin + m_contentWidth - width));
    horizontal->setPageStep(std::max(1, width));
    horizontal->setSingleStep(std::max(1, width / 20));
}

int DataViewWidget::contentWidth() {
    refresh();
    return kContentMargin + m_contentWidth;
}

int DataViewWidget::contentLeft() const {
    return kContentMargin - horizontalScrollBar()->value();
}

double DataViewWidget::pixelsPerCm1000() const {
    return m_zoom * kPixelsPerCm1000;
}

// At zoom 1, 2540 units become 96 pixels; at zoom 1.5 they become 144.
int DataViewWidget::toPixels(int cm1000) const {
    return static_cast<int>(std::lround(cm1000 * pixelsPerCm1000()));
}

void DataViewWidget::setZoom(double zoom) {
    // Clamping before the comparison lets a further step at either limit return without a rebuild
    // or a signal.
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    // Pixel heights change with the zoom while the scroll value does not, so the current row is
    // brought back into sight after the rebuild.
    const long row = m_view.getRow();
    rebuild();
    scrollToRow(row);
    viewport()->update();
    Q_EMIT zoomChanged(m_zoom);
}

int DataViewWidget::bandPixels(const CompiledBand &band) const {
    return toPixels(m_renderer->height(band));
}

int DataViewWidget::headerPixels() const {
    return m_renderedView ? bandPixels(m_renderedView->header) : 0;
}

int DataViewWidget::footerPixels() const {
    return m_renderedView ? bandPixels(m_renderedView->footer) : 0;
}

QRect DataViewWidget::bodyRect() const {
    const int top = headerPixels();
    const int height = viewport()->height() - top - footerPixels();
    // Header and footer together may be taller than the viewport; the body is then empty, not
    // negative.
    return QRect(0, top, viewport()->width(), std::max(0, height));
}

int DataViewWidget::bandY(std::size_t i) const {
    return headerPixels() + static_cast<int>(m_index.top(i)) - verticalScrollBar()->value();
}

// With bands at 20-30, 30-40, 40-50, 50-55 and 55-75, a scroll value of 25 and a body of 40, the
// visible span is 25 to 65. The first band is cut at the top and the last at the bottom, leaving
// the three between them.
std::pair<std::size_t, std::size_t> DataViewWidget::bandsInSight() const {
    const qint64 top = verticalScrollBar()->value();
    const qint64 bottom = top + bodyRect().height();
    const std::size_t cut = m_index.bandAt(top);
    if (cut == ListBandIndex::npos)
        return {0, 0};
    std::size_t first = m_index.top(cut) < top ? cut + 1 : cut;
    std::size_t end = first;
    while (end < m_index.size() && m_index.bottom(end) <= bottom)
        ++end;
    if (end == first) {  // no band is whole in sight: the first one, cut
        first = cut;
        end = cut + 1;
    }
    return {first, end};
}

long DataViewWidget::rowAt(QPoint pos) const {
    const QRect body = bodyRect();
    if (!body.contains(pos))
        return 0;
    const std::size_t i = m_index.bandAt(pos.y() - body.top() + verticalScrollBar()->value());
    // A band that is cut, and so not painted, does not count as hit: a click on the blank strip it
    // leaves returns 0.
    const auto [first, end] = bandsInSight();
    if (i == ListBandIndex::npos || i < first || i >= end ||
        m_index.slot(i).kind != BandSlot::Kind::Detail)
        return 0;
    return m_index.slot(i).row;
}

QRect DataViewWidget::bandRect(std::size_t i) const {
    return QRect(0, bandY(i), viewport()->width(),
                 static_cast<int>(m_index.bottom(i) - m_index.top(i)));
}

QRect DataViewWidget::rowRect(long row) const {
    const std::size_t i = m_index.detailOf(row);
    return i == ListBandIndex::npos ? QRect() : bandRect(i);
}

long DataViewWidget::firstVisibleRow() const {
    const auto [first, end] = bandsInSight();
    return first < end ? m_index.slot(first).row : 0;
}

int DataViewWidget::printedPageInSight() const {
    const auto [first, end] = bandsInSight();
    if (m_pageStarts.empty() || first >= end)
        return m_pageStarts.empty() ? 0 : 1;
    return printedPageOf(first);
}

// Counts the pages that start at or before the band: with starts 0, 12 and 25, band 11 is on page
// 1 and band 12 on page 2.
int DataViewWidget::printedPageOf(std::size_t band) const {
    return static_cast<int>(std::upper_bound(m_pageStarts.begin(), m_pageStarts.end(), band) -
                            m_pageStarts.begin());
}

void DataViewWidget::scrollToRow(long row) {
    const std::size_t i = m_index.detailOf(row);
    if (i == ListBandIndex::npos)
        return;
    QScrollBar *vertical = verticalScrollBar();
    const qint64 body = bodyRect().height();
    const qint64 top = m_index.top(i), bottom = m_index.bottom(i);
    // A row taller than the body is aligned at its top, as it cannot fit whole. A row below the
    // body moves up just until its bottom fits: bottom 85 in a body of 40 gives 45. A row already
    // whole in sight causes no scrolling.
    if (top < vertical->value() || bottom - top > body)
        vertical->setValue(static_cast<int>(top));
    else if (bottom > vertical->value() + body)
        vertical->setValue(static_cast<int>(bottom - body));
}

void DataViewWidget::moveCurrentRow(long row) {
    const long rows = m_view.rowCount();
    // Without rows the clamp below would have an upper bound under its lower one, which std::clamp
    // does not allow.
    if (rows == 0)
        return;
    row = std::clamp(row, 1L, rows);
    m_view.setRow(row);
    // Scrolls here as well, because onRowFocusChanged() leaves the scroll position alone while
    // redraw is off.
    scrollToRow(row);
}

void DataViewWidget::paintEvent(QPaintEvent *) {
    refresh();
    QPainter painter(viewport());
    const bool window = m_renderedView && m_renderedView->definition.page.windowBackground;
    painter.fillRect(viewport()->rect(), window ? palette().color(QPalette::Window) : Qt::white);
    if (!m_renderedView)
        return;
    ItemPainter items(painter, m_fonts, pixelsPerCm1000());
    paintList(painter, items);

    // Header and footer share one instance, so both describe the same row and printed page.
    const BandInstance shown{firstVisibleRow(), printedPageInSight(), printedPageCount()};
    const int width = viewport()->width();
    const int header = headerPixels();
    painter.setClipRect(QRect(0, 0, width, header));
    paintBand(items, m_renderedView->header, shown, 0);
    // In a very low viewport the footer is clipped where the header ends, while its own position
    // stays tied to the bottom edge.
    const int footerTop = std::max(header, viewport()->height() - footerPixels());
    painter.setClipRect(QRect(0, footerTop, width, viewport()->height() - footerTop));
    paintBand(items, m_renderedView->footer, shown, viewport()->height() - footerPixels());

    const QStringList &missing = m_renderer->missingBitmaps().paths();
    // The list of missing paths is read from where the last report ended: with 2 told and 5 known,
    // the last 3 are emitted. The mark moves before the signal, so a repaint set off by a receiver
    // does not tell them twice.
    if (missing.size() > m_missingTold) {
        const QStringList fresh = missing.mid(m_missingTold);
        m_missingTold = missing.size();
        Q_EMIT bitmapsMissing(fresh);
    }
}

void DataViewWidget::paintList(QPainter &painter, ItemPainter &items) {
    const QRect body = bodyRect();
    const auto [first, end] = bandsInSight();
    if (body.isEmpty() || first >= end)
        return;
    // Whole bands are not clipped: an accent above the first row's letters stays in sight.
    const qint64 top = verticalScrollBar()->value();
    // A cut band appears just when no band fits whole; it is clipped to the body to keep it off
    // the header and footer.
    const bool cut = m_index.top(first) < top || m_index.bottom(first) > top + body.height();
    painter.setClipRect(cut ? body : viewport()->rect());
    // Selected rows in the palette's highlight colours, so that the system's theme (a high
    // contrast one) shows them; the current row inside a dotted frame.
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightedText = palette().color(QPalette::HighlightedText);
    for (std::size_t i = first; i < end; ++i) {
        // slot() returns by value; binding it to a const reference keeps that temporary alive for
        // this pass of the loop.
        const BandSlot &slot = m_index.slot(i);
        const bool selected = slot.kind == BandSlot::Kind::Detail && m_view.isSelected(slot.row);
        if (selected) {
            painter.fillRect(bandRect(i), highlight);
            items.setInk(highlightedText);
        }
        paintBand(items, bandOf(*m_renderedView, slot),
                  {slot.row, printedPageOf(i), printedPageCount()}, bandY(i));
        // Set back after each band, so the highlight ink does not carry over to the next row or to
        // the header and footer painted later.
        items.setInk(Qt::black);
        if (slot.kind == BandSlot::Kind::Detail && slot.row == m_view.getRow()) {
            painter.save();
            painter.setPen(QPen(selected ? highlightedText : Qt::black, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            // A one pixel outline drawn on a rectangle reaches one pixel past its right and bottom
            // edges, so the size is reduced to keep the frame inside the row.
            painter.drawRect(bandRect(i).adjusted(0, 0, -1, -1));
            painter.restore();  // back to the pen the item painter set
        }
    }
}

void DataViewWidget::paintBand(ItemPainter &items, const CompiledBand &band,
                               const BandInstance &instance, int y) {
    // The band is rendered at the origin in layout units and moved into place when painted. The
    // offset is therefore converted from pixels back to those units: at zoom 1, a y of 96 becomes
    // 2540.
    m_items.clear();
    m_renderer->render(band, instance, QPoint(0, 0), m_items);
    items.paint(m_items, QPointF(contentLeft() / pixelsPerCm1000(), y / pixelsPerCm1000()));
}

void DataViewWidget::resizeEvent(QResizeEvent *) {
    refresh();
    // Page steps and ranges depend on the viewport's size, so they are set again even when
    // refresh() had nothing to rebuild.
    updateScrollBars();
}

void DataViewWidget::scrollContentsBy(int, int) {
    viewport()->update();  // header and footer stay; the whole viewport is drawn again
}

void DataViewWidget::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // The click must be matched against current rows, as rowAt() does not refresh by itself.
    refresh();
    if (const long row = rowAt(event->position().toPoint()); row > 0)
        m_view.setRow(row);
}

void DataViewWidget::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    refresh();
    const long row = rowAt(event->position().toPoint());
    if (row > 0)
        m_view.setRow(row);
    // Emitted after the row has been set, so receivers find the clicked row current.
    Q_EMIT doubleClicked(row);
}

void DataViewWidget::activateCurrentRow() {
    Q_EMIT doubleClicked(m_view.getRow());
}

void DataViewWidget::requestCommands() {
    refresh();
    const QRect row = rowRect(m_view.getRow());
    // The point is the row's lower left corner, or the viewport's top left corner when the row has
    // no band or is scrolled out of sight.
    const QPoint at = row.isEmpty() || !viewport()->rect().intersects(row)
                          ? QPoint(0, 0)
                          : QPoint(row.left(), std::max(0, row.bottom()));
    Q_EMIT commandsRequested(viewport()->mapToGlobal(at));
}

void DataViewWidget::contextMenuEvent(QContextMenuEvent *event) {
    // A request from the keyboard has no meaningful pointer position, so it is placed at the
    // current row.
    if (event->reason() == QContextMenuEvent::Mouse)
        Q_EMIT commandsRequested(event->globalPos());
    else
        requestCommands();
}

void DataViewWidget::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    notifyCurrentRow(*this);  // the reader says the row the keys move from
}

void DataViewWidget::keyPressEvent(QKeyEvent *event) {
    refresh();
    const long current = m_view.getRow();
    const int detail = m_renderedView ? bandPixels(m_renderedView->detail) : 0;
    // A page is the number of details that fit in the body, ignoring group bands, and at least 1:
    // a body of 300 with details of 18 moves 16 rows.
    const long page = detail > 0 ? std::max(1, bodyRect().height() / detail) : 1;
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
            case Qt::Key_Plus:
            case Qt::Key_Equal:  // the plus key without Shift
                // Rounding to a tenth keeps binary fractions from adding up over repeated steps,
                // so stepping back to 1 gives exactly 1.
                setZoom(std::round((m_zoom + kZoomStep) * 10) / 10);
                return;
            case Qt::Key_Minus:
                setZoom(std::round((m_zoom - kZoomStep) * 10) / 10);
                return;
            case Qt::Key_0:
                setZoom(1.0);
                return;
            // Other Ctrl combinations go on to the plain keys below, so Ctrl+Home acts like Home.
            default:
                break;
        }
    }
    switch (event->key()) {
        case Qt::Key_Up:
            moveCurrentRow(current - 1);
            break;
        case Qt::Key_Down:
            moveCurrentRow(current + 1);
            break;
        case Qt::Key_PageUp:
            moveCurrentRow(current - page);
            break;
        case Qt::Key_PageDown:
            moveCurrentRow(current + page);
            break;
        case Qt::Key_Home:
            moveCurrentRow(1);
            break;
        case Qt::Key_End:
            moveCurrentRow(m_view.rowCount());
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            activateCurrentRow();
            break;
        case Qt::Key_Menu:
            requestCommands();
            break;
        case Qt::Key_F10:
            // An exact comparison: F10 with Shift and a further modifier is passed to the base
            // class.
            if (event->modifiers() == Qt::ShiftModifier)
                requestCommands();
            else
                QAbstractScrollArea::keyPressEvent(event);
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

}  // namespace fv
