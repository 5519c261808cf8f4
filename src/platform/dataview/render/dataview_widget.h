#pragma once

#include "platform/dataview/layout/band_renderer.h"
#include "platform/dataview/layout/band_sequence.h"
#include "platform/dataview/layout/page_model.h"
#include "platform/dataview/model/dataview.h"
#include "platform/dataview/render/item_painter.h"

#include <QAbstractScrollArea>
#include <QRect>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fv {

// The bands of a view laid end to end as one continuous list, without page breaks: for each
// row in sorted order the headers of the groups it opens, its detail and the trailers of the
// groups it closes, then the summary (bandSequence). Bands that print nothing are left out.
// Offsets are in the caller's length unit. As the height of a band depends on its kind and
// level alone, the index keeps one chunk per group break (one for the whole list without
// groups), not one entry per band: band i and its offsets are worked out from the chunk.
class ListBandIndex {
  public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // bandHeight gives the length of a band (0: it prints nothing).
    void rebuild(const DataView &view, const std::function<int(const CompiledBand &)> &bandHeight);
    // The same from bandSequence's arguments; slotHeight gives the length of a slot's band.
    void rebuild(int groupCount, long rowCount, const std::function<int(long row)> &breakLevel,
                 const std::function<int(const BandSlot &)> &slotHeight);
    void clear();

    std::size_t size() const { return m_size; }
    BandSlot slot(std::size_t i) const { return locate(i).slot; }
    qint64 top(std::size_t i) const { return locate(i).top; }
    qint64 bottom(std::size_t i) const;
    qint64 length() const { return m_length; }

    // The band that covers offset y; npos before the first or past the last band.
    std::size_t bandAt(qint64 y) const;
    // The detail band of row; npos when the row has none in the list.
    std::size_t detailOf(long row) const;

    // Calls f(first, count) for the bands in order, in runs of count bands of one kind and
    // level: a run of details covers rows first.row to first.row + count - 1.
    void forEachRun(const std::function<void(const BandSlot &first, std::size_t count)> &f) const;

  private:
    // Rows firstRow up to the next chunk's, the first opening the groups from level opens.
    struct Chunk {
        long firstRow = 1;
        int opens = 0;
        std::size_t firstBand = 0;
        qint64 top = 0;
    };
    struct Place {
        BandSlot slot;
        std::size_t index = npos;
        qint64 top = 0;
        int height = 0;
    };
    // A run of count bands, each height long, that begins at band index and offset top.
    struct Run {
        BandSlot first;
        std::size_t count = 0;
        int height = 0;
        std::size_t index = 0;
        qint64 top = 0;
    };
    // Calls f(run) for the runs of chunk c in order, bands that print nothing left out, until f
    // returns true; returns the run f stopped at, or the chunk's end as an empty run.
    Run walk(std::size_t c, const std::function<bool(const Run &)> &f) const;
    // The band of chunk c that holds band index i or, when i is npos, offset y.
    Place find(std::size_t c, std::size_t i, qint64 y) const;
    Place locate(std::size_t i) const;
    int heightOf(const BandSlot &slot) const;

    int m_groups = 0;
    long m_rows = 0;
    int m_detail = 0, m_summary = 0;
    std::vector<int> m_headers, m_trailers;  // by level
    std::vector<Chunk> m_chunks;
    std::size_t m_size = 0;
    qint64 m_length = 0;
};

// The on-screen list of a DataView: the header band at the top, the footer band at the bottom
// and between them, scrolling, the list of every band instance in sorted order (ListBandIndex),
// all drawn by the same band renderer that prints. Only the bands wholly in sight are drawn, so
// that no band is cut by the header or drawn under the footer; a body lower than its first band
// shows that band cut. Header and footer show the first row in sight; their page() and
// pageCount() are those of the printed report (the context's paper): the printed page that holds
// that row, of the report's pages; a band of the list counts the printed page that holds it (a
// form's page number in its detail band). Selected rows are drawn in the palette's highlight
// colours, the current row inside a dotted focus frame.
//
// A click on a detail row makes it the current row (DataView::setRow); a click elsewhere
// changes nothing. A double click does the same, then emits doubleClicked (row 0 outside the
// rows: the platform's event fires there too). Up, Down, Page Up, Page Down, Home and End move the
// current row and keep it in sight; Enter emits doubleClicked for the current row; the Menu key,
// Shift+F10 and a right click emit commandsRequested; Tab leaves the list. Assistive technology
// sees the list as a table (dataview_accessible.h). The widget repaints on DataView::contentChanged
// and selectionChanged while DataView::redraw() is on; fill many rows with redraw off, as each
// change of the rows rebuilds the index (a selection does not).
//
// The DataView must outlive the widget.
class DataViewWidget : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit DataViewWidget(DataView &view, LayoutContext context = {}, QWidget *parent = nullptr);
    ~DataViewWidget() override;

    DataView &dataView() const { return m_view; }
    // Paper, bitmaps: the layout the list follows; the list is laid out again.
    void setLayoutContext(LayoutContext context);

    // The row whose detail band is under pos (viewport coordinates); 0 when none is.
    long rowAt(QPoint pos) const;
    // The detail band of row in viewport coordinates, across the viewport; may lie outside the
    // visible part; empty when the row has no detail band.
    QRect rowRect(long row) const;
    // The row that header and footer show: the row of the first band wholly in sight (the first
    // band at least partly in sight when none is whole); 0 when none.
    long firstVisibleRow() const;
    // The printed pages of the list, and the printed page (from 1) that holds firstVisibleRow().
    int printedPageCount() const { return static_cast<int>(m_pageStarts.size()); }
    int printedPageInSight() const;
    // Scrolls the least that brings the detail band of row wholly into sight.
    void scrollToRow(long row);

    // The bands listed, laid out anew when stale, and how many times they were laid out: what
    // the accessible table reads.
    const ListBandIndex &listBands();
    quint64 layoutGeneration() const { return m_generation; }
    // Where band i of the list (ListBandIndex::npos: the header band) shows the view's objects
    // between x and x + width (the view's units), in viewport coordinates.
    QRect bandPlace(std::size_t band, int x, int width) const;

    // The pixels the content takes across at the list's zoom, its margin included.
    int contentWidth();
    // Pixels between the list's left edge and its content, which the current row's dotted frame
    // leaves clear.
    static constexpr int kContentMargin = 4;
    // The list's scale on screen (1: as designed at 96 dpi), kept between kMinZoom and kMaxZoom;
    // Ctrl++ and Ctrl+- step it by a tenth, Ctrl+0 sets it back to 1. The printed report and its
    // pages keep their size.
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 3.0;
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // What Enter does: doubleClicked for the current row.
    void activateCurrentRow();
    // What the Menu key does: commandsRequested under the current row.
    void requestCommands();

  Q_SIGNALS:
    // A double click; row is the detail row under the pointer, 0 outside the rows.
    void doubleClicked(long row);
    // Bitmap files the list looked up to paint and did not find (full paths), each told once
    // while the list shows the same view in the same layout; they are left blank.
    void bitmapsMissing(const QStringList &paths);
    // The zoom changed (setZoom, the keys).
    void zoomChanged(double zoom);
    // The user asked for the commands of the list at globalPos (the sheet's menu).
    void commandsRequested(QPoint globalPos);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void onContentChanged();
    void onRowFocusChanged();
    void rebuild();
    void refresh();  // rebuilds when stale
    void updateScrollBars();
    int bandPixels(const CompiledBand &band) const;
    // Where the content's left edge is in the viewport, the list scrolled across.
    int contentLeft() const;
    double pixelsPerCm1000() const;
    int toPixels(int cm1000) const;
    void breakPrintedPages();
    int printedPageOf(std::size_t band) const;  // from 1; band indexes the list
    // The bands drawn: [first, end) of the index.
    std::pair<std::size_t, std::size_t> bandsInSight() const;
    int headerPixels() const;
    int footerPixels() const;
    QRect bodyRect() const;
    // Viewport y of the top of band i of the list, and the band across the viewport.
    int bandY(std::size_t i) const;
    QRect bandRect(std::size_t i) const;
    void moveCurrentRow(long row);
    void paintBand(ItemPainter &items, const CompiledBand &band, const BandInstance &instance,
                   int y);
    void paintList(QPainter &painter, ItemPainter &items);

    DataView &m_view;
    LayoutContext m_context;
    const CompiledView *m_renderedView = nullptr;  // the view the renderer was made for
    FontTable m_fonts;
    std::unique_ptr<BandRenderer> m_renderer;
    ListBandIndex m_index;
    std::vector<std::size_t> m_pageStarts;  // the first band of every printed page
    int m_contentWidth = 0;                 // pixels: the right edge of the widest object
    bool m_stale = true;                    // the index does not reflect the view's content
    quint64 m_generation = 0;               // rebuilds so far
    double m_zoom = 1.0;
    qsizetype m_missingTold = 0;    // the renderer's missing bitmaps already told
    std::vector<PageItem> m_items;  // one band's items, reused from band to band
};

}  // namespace fv
