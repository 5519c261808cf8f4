/*
 * Shows a DataViewWidget over a view built from JSON and checks what clicks, keys, scrolling and
 * painting do, reading the results from the view's current row, from signals and from the pixels
 * of the grabbed viewport. The fixture loads the list, fill gives it rows, showWidget puts it on
 * screen, and bandImage draws a band with the print renderer so that screen and paper can be
 * compared pixel by pixel. rowRect answers in viewport coordinates, so its result moves with the
 * scroll bars and has to be asked for again after scrolling. The last two tests check
 * ListBandIndex, which maps offsets and rows to bands, without a widget.
 */
#include "platform/dataview/render/dataview_widget.h"
#include "platform/dataview/layout/report_layout.h"
#include "support/qt_application.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace fv {
namespace {

// A list grouped by grp: group header 500, detail 500, no trailer, summary 500, header 1000,
// footer 500 with the page counters (cm1000). Its objects end at x 7500, so the list is
// narrower than the widget. Printed on A4 landscape (21000 high, margins 1500), a page's body
// holds 33 bands of 500.
constexpr char kListView[] = R"json({
  "format": 1, "name": "t_list", "units": "cm1000",
  "page": { "paper": "A4", "orientation": "landscape",
            "margins": { "left": 1500, "right": 1500, "top": 1500, "bottom": 1500 } },
  "arguments": [],
  "sql": "SELECT GRP, COD, NOME FROM dbo.T",
  "columns": [
    { "name": "grp", "dbname": "T.GRP", "type": "char(4)"
},
    { "name": "cod", "dbname": "T.COD", "type": "char(8)" },
    { "name": "nome", "dbname": "T.NOME", "type": "char(20)" }
  ],
  "groups": [
    { "by": [ "grp" ],
      "header": { "height": 500, "objects": [
        { "type": "column", "name": "g_grp", "column": "grp", "x": 100, "y": 50, "width": 2000, "height": 400 } ] },
      "trailer": { "height": 0, "objects": [] } }
  ],
  "header": { "height": 1000, "objects": [
    { "type": "text", "x": 100, "y": 100, "width": 2000, "height": 400, "text": "Matrícula" },
    { "type": "column", "name": "h_grp", "column": "grp", "x": 2500, "y": 100, "width": 2000, "height": 400 } ] },
  "detail": { "height": 500, "objects": [
    { "type": "column", "name": "cod", "column": "cod", "x": 100, "y": 50, "width": 2000, "height": 400 },
    { "type": "column", "name": "nome", "column": "nome", "x": 2500, "y": 50, "width": 5000, "height": 400 } ] },
  "footer": { "height": 500, "objects": [
    { "type": "text", "x": 100, "y": 50, "width": 2000, "height": 400, "text": "NUVIS" },
    { "type": "compute", "name": "pagina", "x": 2500, "y": 50, "width": 3000, "height": 400,
      "expression": "'Página ' + page() + ' de ' + pageCount()" } ] },
  "summary": {
    "height" : 500, "objects" : [
        {"type" : "text", "x" : 100, "y" : 50, "width" : 2000, "height" : 400, "text" : "Total"}
    ]
}
})json";

// An inch is 2540 units of cm1000 and 96 pixels, so one unit is about 0.0378 pixel.
constexpr double kPixelsPerCm1000 = 96.0 / 2540.0;  // 96 dpi logical
// Heights are rounded to whole pixels: 1000 units give 37.8, so the header takes 38 pixels, and
// the footer's 500 give 18.9, so 19. Tests that scroll a row to just under the header subtract
// this value, so it has to agree with the widget's own rounding.
const int kHeaderPixels = qRound(1000 * kPixelsPerCm1000);
const int kFooterPixels = qRound(500 * kPixelsPerCm1000);
constexpr int kMargin = DataViewWidget::kContentMargin;

// Holds a registry with the list loaded and a view on it that has no rows yet. Each test calls
// fill or inserts its own rows, then makes the widget; the widget works on m_view by reference, so
// later changes to the view reach it directly.
class DataViewWidgetTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test goes on with a view whose
    // definition did not load.
    void SetUp() override {
        ASSERT_TRUE(succeeded(m_registry.loadJson(kListView, QStringLiteral("t_list.json"))));
        ASSERT_TRUE(succeeded(m_registry.validateLinks()));
        m_view.setDataObject(QStringLiteral("t_list"));
    }

    // rows rows, five to a group; row r holds code r.
    void fill(long rows) {
        // Redraw stays off while the rows go in, so a widget already showing the view would take
        // up the list once, at the end, and not after every insert.
        m_view.setRedraw(false);
        // Row r is written right after the r-th insert, which counts on insertRow(0) adding at the
        // end.
        for (long r = 1; r <= rows; ++r) {
            m_view.insertRow(0);
            // Integer division makes the groups: rows 1 to 5 get G0, rows 6 to 10 get G1, and row
            // 21 gets 20 / 5, G4. Rows 1, 6, 11 and so on therefore open a group and have its
            // header right above them.
            m_view.setItem(r, QStringLiteral("grp"),
                           Value::string(QStringLiteral("G%1").arg((r - 1) / 5)));
            m_view.setItem(r, QStringLiteral("cod"), Value::string(QString::number(r)));
            m_view.setItem(r, QStringLiteral("nome"),
                           Value::string(QStringLiteral("Servidor %1").arg(r)));
        }
        // Tests start from a known current row. Those that look at frames or count row changes
        // rely on row 1 being current unless they set another.
        m_view.setRow(1);
        m_view.setRedraw(true);
    }

    // The size fixes how many bands fit: under a 38 pixel header and over a 19 pixel footer, 300
    // pixels leave room for about twelve bands of 19. The exposure check is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<DataViewWidget> showWidget() {
        auto widget = std::make_unique<DataViewWidget>(m_view);
        widget->resize(400, 300);
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        return widget;
    }

    // Grabs the viewport alone, so pixel positions in the image are the same coordinates that
    // rowRect returns and rowAt takes.
    QImage paint(DataViewWidget &widget) { return widget.viewport()->grab().toImage(); }

    // band as the renderer that prints draws it for row, on white, at the screen's scale.
    QImage bandImage(const CompiledBand &band, long row, QSize size, int page = 1,
                     int pageCount = 1) {
        // Callers convert the grabbed image to this same format before comparing, since image
        // equality also depends on the format.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        // One font table serves both steps: the renderer gets it while making the items and the
        // painter while drawing them, so it has to outlive both.
        FontTable fonts;
        const LayoutContext context;
        BandRenderer renderer(m_view, context, fonts);
        std::vector<PageItem> items;
        // The band is rendered at the origin, so the image holds the band alone, with no content
        // margin. Callers cut the margin off the screen image or shift the copy to match.
        renderer.render(band, BandInstance{row, page, pageCount}, QPoint(0, 0), items);
        QPainter painter(&image);
        ItemPainter(painter, fonts, kPixelsPerCm1000).paint(items);
        return image;
    }

    // A point of row's band right of every object: only the background shows there.
    static QPoint blankPointOf(DataViewWidget &widget, long row) {
        // Objects end at 7500 units, about 283 pixels, well left of a point 10 pixels from the
        // right edge of a widget 400 wide. In a narrower widget the point could fall on text.
        return QPoint(widget.viewport()->width() - 10, widget.rowRect(row).center().y());
    }

    // Mouse events go to the viewport, not to the widget, because a scroll area receives them
    // there and positions are in its coordinates.
    void click(DataViewWidget &widget, QPoint pos) {
        QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, pos);
    }

    // What a double click delivers: press, release, double click, release.
    void doubleClick(DataViewWidget &widget, QPoint pos) {
        // The first press already makes the row current, so the double click that follows arrives
        // on a row that is current. Sending the whole sequence lets tests see whether the row
        // change fires a second time.
        QTest::mousePress(widget.viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseRelease(widget.viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(widget.viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseRelease(widget.viewport(), Qt::LeftButton, {}, pos);
    }

    // Clicks at each place leave the current row (2) alone and fire no row change.
    void expectClicksChangeNothing(DataViewWidget &widget,
                                   std::initializer_list<std::pair<const char *, QPoint>> places) {
        // The spy starts here, after the caller has set row 2, so the caller's own setRow is not
        // counted.
        QSignalSpy focus(&m_view, &DataView::rowFocusChanged);
        for (const auto &[where, pos] : places) {
            EXPECT_EQ(widget.rowAt(pos), 0) << where;
            click(widget, pos);
            EXPECT_EQ(m_view.getRow(), 2) << where;
        }
        // Checked after the loop, so it covers the clicks at all the places together. It also
        // catches a change that was fired and then undone, which the getRow checks would miss.
        EXPECT_EQ(focus.count(), 0);
    }

    // The registry is declared before the view that refers to it, so it is built first and
    // destroyed last. Swapping the two would hand the view a registry not yet constructed.
    ViewRegistry m_registry;
    DataView m_view{m_registry};
};

TEST_F(DataViewWidgetTest, ClickOnADetailRowMakesItCurrentOnce) {
    fill(20);
    auto widget = showWidget();
    // Created after fill and showWidget, so the row change made by fill's setRow(1) is not
    // counted. The click moves from row 1 to row 3, a real change that must be told once, not at
    // both press and release.
    QSignalSpy focus(&m_view, &DataView::rowFocusChanged);

    click(*widget, widget->rowRect(3).center());

    EXPECT_EQ(m_view.getRow(), 3);
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.at(0).at(0).value<long>(), 3);
}

TEST_F(DataViewWidgetTest, DoubleClickMakesTheRowCurrentAndEmitsIt) {
    fill(20);
    auto widget = showWidget();
    QSignalSpy focus(&m_view, &DataView::rowFocusChanged);
    QSignalSpy doubled(widget.get(), &DataViewWidget::doubleClicked);

    doubleClick(*widget, widget->rowRect(4).center());

    EXPECT_EQ(m_view.getRow(), 4);
    // Two presses and a double click land on row 4, yet only the first changes the current row, so
    // one signal is expected.
    EXPECT_EQ(focus.count(), 1);
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled.at(0).at(0).value<long>(), 4);
}

TEST_F(DataViewWidgetTest, DoubleClickWithoutAPressMakesTheRowCurrent) {
    fill(20);
    auto widget = showWidget();
    QSignalSpy doubled(widget.get(), &DataViewWidget::doubleClicked);

    // Only the double click event is sent. The row must become current from that event itself,
    // because no press came before it to select row 6.
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, widget->rowRect(6).center());

    EXPECT_EQ(m_view.getRow(), 6);
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled.at(0).at(0).value<long>(), 6);
}

TEST_F(DataViewWidgetTest, DoubleClickOutsideTheRowsEmitsRowZeroAndKeepsTheCurrentRow) {
    fill(20);
    auto widget = showWidget();
    m_view.setRow(2);
    QSignalSpy doubled(widget.get(), &DataViewWidget::doubleClicked);

    // The point lies 5 pixels down, inside the 38 pixel header. Row 0 means no row: the signal is
    // still emitted, so a receiver has to check for 0 before using the argument.
    doubleClick(*widget, QPoint(10, 5));  // the header band

    EXPECT_EQ(m_view.getRow(), 2);
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled.at(0).at(0).value<long>(), 0);
}

TEST_F(DataViewWidgetTest, ClickOnHeaderFooterOrGroupHeaderChangesNothing) {
    fill(40);
    auto widget = showWidget();
    m_view.setRow(2);
    const int bottom = widget->viewport()->height() - 1;
    // The list has to be longer than the viewport, or the footer point would have no row beneath
    // it and the check would prove nothing. Row 40 has 39 rows and 8 group headers before it, far
    // more than 300 pixels hold.
    ASSERT_GT(widget->rowRect(40).top(), bottom) << "rows go on under the footer";
    // Row 6 opens group G1, so three pixels above its top lies that group's header, not row 5. The
    // footer point is two pixels above the last line, within the footer's 19.
    expectClicksChangeNothing(*widget,
                              {{"header", QPoint(10, 5)},
                               {"footer", QPoint(10, bottom - 2)},
                               {"group header", widget->rowRect(6).topLeft() - QPoint(0, 3)}});
}

TEST_F(DataViewWidgetTest, ClickBelowTheRowsChangesNothing) {
    fill(3);
    auto widget = showWidget();
    m_view.setRow(2);
    // The summary follows row 3 directly and is 19 pixels high, so 3 pixels below the row lies in
    // it and 40 pixels below lies past the end of the list.
    expectClicksChangeNothing(
        *widget, {{"summary", widget->rowRect(3).bottomLeft() + QPoint(10, 3)},
                  {"below the list", widget->rowRect(3).bottomLeft() + QPoint(10, 40)}});
}

TEST_F(DataViewWidgetTest, KeysMoveTheCurrentRowAndClampAtTheEnds) {
    constexpr long kRows = 60;
    fill(kRows);
    auto widget = showWidget();
    // The cases cover a plain step, both ends, and page moves that would overshoot: Page Down from
    // row 59 has only one row left and must stop at 60, and Page Up from 2 must stop at 1.
    const struct {
        long start;
        Qt::Key key;
        long expected;
    } cases[] = {
        {1, Qt::Key_Down, 2},
        {5, Qt::Key_Up, 4},
        {1, Qt::Key_Up, 1},
        {kRows, Qt::Key_Down, kRows},
        {1, Qt::Key_End, kRows},
        {kRows, Qt::Key_Home, 1},
        {kRows - 1, Qt::Key_PageDown, kRows},
        {2, Qt::Key_PageUp, 1},
    };
    for (const auto &c : cases) {
        // Each case sets its own start, so it does not depend on where the case before it ended.
        m_view.setRow(c.start);
        // Keys go to the widget, unlike the mouse events, which go to its viewport.
        QTest::keyClick(widget.get(), c.key);
        EXPECT_EQ(m_view.getRow(), c.expected) << "from " << c.start << " key " << c.key;
        // In sight: the row is what lies under its own band's centre.
        EXPECT_EQ(widget->rowAt(widget->rowRect(c.expected).center()), c.expected)
            << "from " << c.start << " key " << c.key;
    }
}

TEST_F(DataViewWidgetTest, AKeyAtTheEndBringsTheCurrentRowBackInSight) {
    fill(60);
    auto widget = showWidget();
    m_view.setRow(1);
    widget->verticalScrollBar()->setValue(widget->verticalScrollBar()->maximum());
    // rowRect still gives a place for a row scrolled out of sight, while rowAt answers 0 there.
    // Comparing the two is how these tests ask whether a row can be seen.
    ASSERT_EQ(widget->rowAt(widget->rowRect(1).center()), 0);

    // Up on row 1 cannot change the row, so no row change is there to trigger scrolling. The key
    // itself has to bring the row back into view.
    QTest::keyClick(widget.get(), Qt::Key_Up);

    EXPECT_EQ(m_view.getRow(), 1);
    EXPECT_EQ(widget->rowAt(widget->rowRect(1).center()), 1);
}

TEST_F(DataViewWidgetTest, PageDownMovesByTheRowsInSight) {
    fill(60);
    auto widget = showWidget();
    m_view.setRow(1);

    QTest::keyClick(widget.get(), Qt::Key_PageDown);

    const long row = m_view.getRow();
    // The limits are loose because group headers take some of the room: about twelve bands fit, of
    // which two or three are headers, and the exact count depends on the viewport's height. More
    // than 5 shows a page was moved, less than 20 that no unseen rows were skipped.
    EXPECT_GT(row, 5);
    EXPECT_LT(row, 20);
    EXPECT_EQ(widget->rowAt(widget->rowRect(row).center()), row);
}

TEST_F(DataViewWidgetTest, SelectedRowsArePaintedInTheHighlightColoursAndTheCurrentRowFramed) {
    fill(10);
    auto widget = showWidget();
    m_view.setRow(1);
    // Row 3 is selected but not current, row 1 current but not selected, row 4 neither, so the two
    // ways of marking a row can be told apart.
    m_view.selectRow(3, true);
    // A dark theme's highlight, then a high-contrast one.
    for (const auto &[highlight, text] : {std::pair{QColor(0, 0, 128), QColor(Qt::white)},
                                          std::pair{QColor(Qt::yellow), QColor(Qt::black)}}) {
        // The colours come from the widget's palette, so both pairs must show up without any
        // change to the view or its rows.
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Highlight, highlight);
        palette.setColor(QPalette::HighlightedText, text);
        widget->setPalette(palette);

        const QImage image = paint(*widget);

        EXPECT_EQ(image.pixel(blankPointOf(*widget, 3)), highlight.rgb());
        const QRect selected = widget->rowRect(3);
        int inked = 0;  // the row's texts in (near) the highlighted text colour
        for (int y = selected.top(); y <= selected.bottom(); ++y) {
            for (int x = selected.left(); x < selected.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Adds 1 when the three channel differences sum to less than 96, which allows for
                // smoothed letter edges. The background stays far outside that: dark blue is 637
                // away from white and yellow is 510 away from black, so only text can count.
                inked += std::abs(c.red() - text.red()) + std::abs(c.green() - text.green()) +
                             std::abs(c.blue() - text.blue()) <
                         96;
            }
        }
        EXPECT_GT(inked, 0);
        EXPECT_EQ(image.pixel(blankPointOf(*widget, 4)), qRgb(255, 255, 255));
        // Being current alone does not colour a row; its background stays white and only the frame
        // marks it.
        EXPECT_EQ(image.pixel(blankPointOf(*widget, 1)), qRgb(255, 255, 255));
        const QRect current = widget->rowRect(1);
        int framed = 0;
        // The frame is dotted, so some of the first 20 pixels along the top edge are light.
        // Counting dark ones avoids relying on where the dots fall.
        for (int x = current.left(); x < current.left() + 20; ++x)
            framed += qGray(image.pixel(x, current.top())) < 128;
        EXPECT_GT(framed, 0) << "focus frame on the current row";
    }

    // Row 3 loses its highlight although it is not named: deselecting with row 0 is not limited to
    // a single row.
    m_view.selectRow(0, false);
    EXPECT_EQ(paint(*widget).pixel(blankPointOf(*widget, 3)), qRgb(255, 255, 255));
}

// The current row's dotted frame runs along the list's left edge, a margin off the row's
// content, which is the band as printed.
TEST_F(DataViewWidgetTest, TheCurrentRowsFrameLeavesItsContentClear) {
    fill(10);
    auto widget = showWidget();
    m_view.setRow(2);
    const QImage image = paint(*widget).convertToFormat(QImage::Format_RGB32);
    const QRect row = widget->rowRect(2);
    int framed = 0;
    for (int y = row.top() + 1; y < row.bottom(); ++y) {  // inside the frame's top and bottom
        // Column 0 holds the frame's left edge. It is dotted, so at least one dark pixel is asked
        // for, not all of them, while columns 1 up to the margin must be pure white.
        framed += qGray(image.pixel(0, y)) < 128;
        for (int x = 1; x < kMargin; ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    }
    EXPECT_GT(framed, 0);
    // Two lines less than the row's height, because its first and last lines belong to the frame,
    // which the printed band does not have.
    const QSize inside(200, row.height() - 2);
    // The expected band is drawn at full height and its first line cut off afterwards, so both
    // images start one line into the band. Drawing it at the shorter height would not give the
    // same part.
    EXPECT_EQ(image.copy(kMargin, row.top() + 1, inside.width(), inside.height()),
              bandImage(m_view.view()->detail, 2, QSize(inside.width(), row.height()))
                  .copy(0, 1, inside.width(), inside.height()));
}

// A value of ten megabytes paints as its beginning inside its object's box: no ink right of the
// box.
TEST_F(DataViewWidgetTest, ATenMegabyteValuePaintsInsideItsBox) {
    fill(3);
    // Eleven characters repeated 909,091 times make 10,000,001. The value is set before the widget
    // is made, so the first paint already meets it.
    m_view.setItem(1, QStringLiteral("nome"),
                   Value::string(QStringLiteral("Nome Silva ").repeated(909'091)));
    auto widget = showWidget();

    const QImage image = paint(*widget);

    // Screen fonts are hinted to whole pixels, a little wider than the printed measure the
    // text is cut by: its last letter may reach a few pixels past the box.
    constexpr int kHinting = 8;
    const QRect row = widget->rowRect(1);
    // The box runs from 2500 to 7500 units, 94 to 283 pixels after rounding.
    const int boxLeft = qRound(2500 * kPixelsPerCm1000);
    const int boxRight = qRound(7500 * kPixelsPerCm1000);
    int inside = 0;
    // Row 1 is current, so the scan keeps clear of the row's top and bottom lines, and of the last
    // two columns, where dark frame dots would be taken for ink.
    for (int y = row.top() + 2; y < row.bottom() - 1; ++y) {
        for (int x = boxLeft; x < boxRight; ++x)
            inside += qGray(image.pixel(x, y)) < 128;
        for (int x = boxRight + kHinting; x < image.width() - 2; ++x)
            ASSERT_GE(qGray(image.pixel(x, y)), 128) << x << "," << y;
    }
    // Without this the test would also pass if the long value were not painted at all.
    EXPECT_GT(inside, 0);
}

TEST_F(DataViewWidgetTest, ScrollingToTheEndShowsTheLastRow) {
    constexpr long kRows = 200;
    fill(kRows);
    auto widget = showWidget();
    // Selecting the last row gives it a background colour that can be recognised in the image
    // further down.
    m_view.selectRow(kRows, true);

    widget->verticalScrollBar()->setValue(widget->verticalScrollBar()->maximum());

    const QRect last = widget->rowRect(kRows);
    // Lying inside the viewport is not enough, since the footer covers its lowest lines; the rowAt
    // check that follows shows the row is not hidden under it.
    EXPECT_TRUE(widget->viewport()->rect().contains(last));
    EXPECT_EQ(widget->rowAt(last.center()), kRows);
    EXPECT_EQ(paint(*widget).pixel(blankPointOf(*widget, kRows)),
              widget->palette().color(QPalette::Highlight).rgb());
    EXPECT_GT(widget->firstVisibleRow(), kRows - 20);  // what the header shows follows
}

TEST_F(DataViewWidgetTest, HeaderAndFooterStayInPlaceAndShowTheFirstRowInSight) {
    fill(60);
    auto widget = showWidget();
    const int width = widget->viewport()->width();
    const int height = widget->viewport()->height();
    QScrollBar *vertical = widget->verticalScrollBar();
    // The list is at the top here, so row 21's place less the header's height is the scroll value
    // that puts the row right under the header. Its group header then lies hidden above it.
    vertical->setValue(widget->rowRect(21).top() - kHeaderPixels);  // row 21 opens group G4
    ASSERT_EQ(widget->firstVisibleRow(), 21);

    const QImage image = paint(*widget).convertToFormat(QImage::Format_RGB32);

    const CompiledView &view = *m_view.view();
    const QImage header = image.copy(kMargin, 0, width - kMargin, kHeaderPixels);
    // The header shows the group of the first row in sight: G4 for row 21. The comparison with row
    // 1, which would show G0, proves that the two can differ and that the check is not empty.
    EXPECT_EQ(header, bandImage(view.header, 21, header.size()));
    EXPECT_NE(header, bandImage(view.header, 1, header.size()));
    // 60 rows in 12 groups and the summary are 73 bands: three printed pages, row 21 on the
    // first.
    const QImage footer =
        image.copy(kMargin, height - kFooterPixels, width - kMargin, kFooterPixels);
    // Five group headers and 21 rows make row 21 the 26th band, within the 33 of page 1, so the
    // footer reads page 1 of 3. The second comparison makes sure the page count really shows.
    EXPECT_EQ(footer, bandImage(view.footer, 21, footer.size(), 1, 3));
    EXPECT_NE(footer, bandImage(view.footer, 21, footer.size(), 1, 1));
}

TEST_F(DataViewWidgetTest, ThePagesInSightAreThoseOfThePrintedReport) {
    fill(200);
    auto widget = showWidget();
    // The print layout is the reference: the widget's count of pages is compared with what
    // layoutReport makes of the same view and an equal context.
    const PageModel printed = layoutReport(m_view, LayoutContext{});
    EXPECT_EQ(widget->printedPageCount(), static_cast<int>(printed.pages.size()));
    // 200 rows, 40 group headers and the summary are 241 bands; at 33 a page that takes at least
    // eight pages. The check makes sure there are enough pages for the cases below.
    EXPECT_GT(widget->printedPageCount(), 5);

    // Page 1 holds 33 bands: five groups of a header and five rows, the sixth group's header,
    // rows 26 and 27. Row 28 opens page 2, the header of group 12 (rows 56 to 60) page 3.
    QScrollBar *vertical = widget->verticalScrollBar();
    // The rows sit on both sides of each page break. Page 2 takes rows 28 to 30 and five whole
    // groups of six bands, 33 in all, and so ends with row 55.
    const struct {
        long row;
        int page;
    } cases[] = {{1, 1}, {27, 1}, {28, 2}, {55, 2}, {56, 3}};
    for (const auto &c : cases) {
        // rowRect is relative to the present scroll position, so the current value is added to get
        // the row's place in the list. Leaving it out would work for the first case only.
        vertical->setValue(vertical->value() + widget->rowRect(c.row).top() - kHeaderPixels);
        ASSERT_EQ(widget->firstVisibleRow(), c.row);
        EXPECT_EQ(widget->printedPageInSight(), c.page) << "row " << c.row;
    }
}

// A form: one row a page (A4 portrait, a body of 27700), its page counters in the detail band.
constexpr char kFormView[] = R"json({
  "format": 1, "name": "t_form", "units": "cm1000",
  "page": { "paper": "A4", "orientation": "portrait",
            "margins": { "left": 1000, "right": 1000, "top": 1000, "bottom": 1000 } },
  "arguments": [],
  "sql": "SELECT COD FROM dbo.T",
  "columns": [ { "name": "cod", "dbname": "T.COD", "type": "char(8)" } ],
  "detail": { "height": 20000, "objects": [
    { "type": "compute", "name": "pagina", "x": 100, "y": 100, "width": 3000, "height": 400,
      "expression": "page() + ' de ' + pageCount()" } ] }
})json";

// A row's band shows the printed page that holds it, of the printed pages, as the preview does.
TEST_F(DataViewWidgetTest, ABandOfTheListCountsThePrintedPageThatHoldsIt) {
    ASSERT_TRUE(succeeded(m_registry.loadJson(kFormView, QStringLiteral("t_form.json"))));
    m_view.setDataObject(QStringLiteral("t_form"));
    // Each row is 20000 high and two would need 40000 of a 27700 body, so three rows make three
    // pages.
    for (int r = 0; r < 3; ++r)
        m_view.insertRow(0);
    // Keeps the focus frame on row 1, so it does not appear in the strips compared for rows 2 and
    // 3.
    m_view.setRow(1);
    auto widget = showWidget();
    ASSERT_EQ(widget->printedPageCount(), 3);
    const CompiledBand &detail = m_view.view()->detail;
    for (long row : {2L, 3L}) {
        // This form has no header band, so nothing is subtracted and the row's top lands at 0.
        widget->verticalScrollBar()->setValue(widget->verticalScrollBar()->value() +
                                              widget->rowRect(row).top());
        ASSERT_EQ(widget->rowRect(row).top(), 0) << "row " << row;
        // The page counter spans 100 to 500 units down, about 4 to 19 pixels, so a strip 30 pixels
        // high holds it whole.
        const QImage strip =
            paint(*widget).convertToFormat(QImage::Format_RGB32).copy(kMargin, 0, 300, 30);
        // Row and page are the same number here, so row 2 must read 2 of 3. Page 1 of 1, the
        // defaults of bandImage, must give a different picture.
        EXPECT_EQ(strip, bandImage(detail, row, strip.size(), static_cast<int>(row), 3))
            << "row " << row;
        EXPECT_NE(strip, bandImage(detail, row, strip.size(), 1, 1)) << "row " << row;
    }
}

TEST_F(DataViewWidgetTest, ABandCutByTheHeaderIsNotDrawn) {
    fill(60);
    auto widget = showWidget();
    // Scrolls six pixels past the place where row 2 would sit right under the header, so its first
    // six lines are covered and about 13 remain below.
    widget->verticalScrollBar()->setValue(widget->rowRect(2).top() - kHeaderPixels + 6);
    EXPECT_EQ(widget->firstVisibleRow(), 3);

    const QImage image = paint(*widget).convertToFormat(QImage::Format_RGB32);
    // The strip between the header and row 3, where the rest of row 2 would be. It must stay white
    // and answer to no row, so what cannot be seen whole cannot be clicked either.
    const QRect cut(0, kHeaderPixels, widget->viewport()->width(),
                    widget->rowRect(3).top() - kHeaderPixels);
    ASSERT_FALSE(cut.isEmpty());
    for (int y = cut.top(); y <= cut.bottom(); ++y) {
        for (int x = cut.left(); x <= cut.right(); ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    }
    EXPECT_EQ(widget->rowAt(cut.center()), 0);
}

TEST_F(DataViewWidgetTest, HorizontalScrollBarShiftsTheBandsAcross) {
    fill(10);
    auto widget = showWidget();
    widget->resize(200, 300);
    // Lets the resize take effect before the viewport's width and the scroll range are read.
    QApplication::processEvents();
    const int width = widget->viewport()->width();
    QScrollBar *horizontal = widget->horizontalScrollBar();
    // The objects end at x 7500: the list is wider than the viewport.
    EXPECT_EQ(horizontal->maximum(), kMargin + qRound(7500 * kPixelsPerCm1000) - width);
    // Taken before the shift, to show afterwards that scrolling sideways leaves the row's
    // rectangle as it was.
    const QRect row2 = widget->rowRect(2);

    constexpr int kShift = 60;
    horizontal->setValue(kShift);

    const QImage image = paint(*widget).convertToFormat(QImage::Format_RGB32);
    const QImage header = image.copy(0, 0, width, kHeaderPixels);
    // The band is drawn wider than the viewport by the shift, so the copy, which starts 60 less
    // the margin into it, stays inside the image. Beyond its edge a copy would be filled with
    // blank pixels and not match.
    const QSize wide(width + kShift, kHeaderPixels);
    EXPECT_EQ(
        header,
        bandImage(m_view.view()->header, 1, wide).copy(kShift - kMargin, 0, width, kHeaderPixels));
    EXPECT_NE(header, bandImage(m_view.view()->header, 1, header.size()));
    EXPECT_EQ(widget->rowRect(2), row2);  // rows keep their place down the list
    EXPECT_EQ(widget->rowAt(row2.center()), 2);
}

TEST_F(DataViewWidgetTest, RedrawOffDefersTheListUntilRedrawIsOn) {
    fill(5);
    auto widget = showWidget();
    // Compared with the range while redraw is off and after it is on again. No events are
    // processed in between, so the widget must update its range during setRedraw(true) itself.
    const int before = widget->verticalScrollBar()->maximum();

    m_view.setRedraw(false);
    for (int i = 0; i < 100; ++i)
        m_view.insertRow(0);
    EXPECT_EQ(widget->verticalScrollBar()->maximum(), before);

    m_view.setRedraw(true);
    EXPECT_GT(widget->verticalScrollBar()->maximum(), before);
}

TEST_F(DataViewWidgetTest, FollowsTheDataObjectOfTheView) {
    // A view of its own, because the fixture's already has its data object. The widget is declared
    // after the view it refers to and so is destroyed first.
    DataView view(m_registry);
    DataViewWidget widget(view);
    widget.resize(400, 300);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_EQ(paint(widget).pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(widget.rowAt(QPoint(10, 50)), 0);

    // The widget is already on screen with an empty view; it must take up the new layout and the
    // new row without being told directly.
    view.setDataObject(QStringLiteral("t_list"));
    view.insertRow(0);

    EXPECT_EQ(widget.rowAt(widget.rowRect(1).center()), 1);
}

// A list with a logo in its header.
constexpr char kLogoView[] = R"json({
  "format": 1, "name": "t_logo", "units": "cm1000",
  "page": { "paper": "A4", "orientation": "landscape",
            "margins": { "left": 1500, "right": 1500, "top": 1500, "bottom": 1500 } },
  "arguments": [],
  "sql": "SELECT COD FROM dbo.T",
  "columns": [ { "name": "cod", "dbname": "T.COD", "type": "char(8)" } ],
  "header": { "height": 1000, "objects": [
    { "type": "bitmap", "x": 100, "y": 100, "width": 800, "height": 800, "file": "Velmlogo.bmp" } ] },
  "detail": { "height": 500, "objects": [
    { "type": "column", "name": "cod", "column": "cod", "x": 100, "y": 50, "width": 2000, "height": 400 } ] }
})json";

// A bitmap not in the folder is told once while the list shows the same layout, however often
// it paints, and again when the list is laid out anew; a bitmap found is not told.
TEST_F(DataViewWidgetTest, AMissingBitmapIsToldOnceForEachLayoutShown) {
    ASSERT_TRUE(succeeded(m_registry.loadJson(kLogoView, QStringLiteral("t_logo.json"))));
    m_view.setDataObject(QStringLiteral("t_logo"));
    m_view.insertRow(0);
    QTemporaryDir bitmaps;
    // The bitmap folder exists but is empty, so the logo cannot be found until the test saves it
    // there.
    LayoutContext context;
    context.bitmapFolder = bitmaps.path();
    DataViewWidget widget(m_view, context);
    QSignalSpy told(&widget, &DataViewWidget::bitmapsMissing);
    widget.resize(400, 300);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    paint(widget);
    // A new row alone does not lead to a second report, though the list is painted again.
    m_view.insertRow(0);
    paint(widget);
    const QString logo = QDir(bitmaps.path()).filePath(QStringLiteral("Velmlogo.bmp"));
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toStringList(), QStringList{logo});

    // The context has the same contents as before; setting it is enough to count as a new layout,
    // so the missing file is told again.
    widget.setLayoutContext(context);
    paint(widget);
    EXPECT_EQ(told.count(), 2);

    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The file now exists under the very path that was reported. Setting the context again makes
    // the widget look afresh, and the count staying at 2 shows that nothing is missing.
    ASSERT_TRUE(image.save(logo, "BMP"));
    widget.setLayoutContext(context);
    paint(widget);
    EXPECT_EQ(told.count(), 2);
}

// The index of the list in the view's own units: group header, detail and summary 500 each,
// the trailer 0 (left out).
TEST_F(DataViewWidgetTest, BandIndexFindsBandsByOffsetAndRows) {
    m_view.setRedraw(false);
    for (const char *grp : {"A", "A", "B"}) {
        const long row = m_view.insertRow(0);
        m_view.setItem(row, QStringLiteral("grp"), Value::string(QString::fromLatin1(grp)));
    }
    ListBandIndex index;
    // The height function returns the definition's own units, not pixels, so the offsets below are
    // plain multiples of 500.
    index.rebuild(m_view, [](const CompiledBand &band) { return band.def->height; });

    // Group header 1, detail 1, detail 2, group header 3, detail 3, summary.
    ASSERT_EQ(index.size(), 6u);
    EXPECT_EQ(index.length(), 3000);
    // A band holds its top offset but not its bottom: 499 is still in band 0 and 500 is in band 1.
    // Offsets before the list, or at its length of 3000, belong to no band.
    const struct {
        qint64 y;
        std::size_t band;
    } offsets[] = {{-1, ListBandIndex::npos},  {0, 0}, {499, 0}, {500, 1}, {1500, 3}, {2999, 5},
                   {3000, ListBandIndex::npos}};
    for (const auto &c : offsets)
        EXPECT_EQ(index.bandAt(c.y), c.band) << "y " << c.y;
    EXPECT_EQ(index.slot(3).kind, BandSlot::Kind::GroupHeader);
    // A group header carries the first row of its group, so the second one has row 3.
    EXPECT_EQ(index.slot(3).row, 3);
    EXPECT_EQ(index.slot(5).kind, BandSlot::Kind::Summary);
    // Row 3 is band 4, not 3, because the second group's header comes before it. Row 0 and the row
    // past the end have no band.
    const struct {
        long row;
        std::size_t band;
    } details[] = {{0, ListBandIndex::npos}, {1, 1}, {2, 2}, {3, 4}, {4, ListBandIndex::npos}};
    for (const auto &c : details)
        EXPECT_EQ(index.detailOf(c.row), c.band) << "row " << c.row;
}

// The index answers as the band sequence with the bands that print nothing left out, its
// offsets the sums of the lengths before: two levels, breaks of either, bands of no length.
TEST(ListBandIndexTest, AgreesWithTheBandSequence) {
    using Kind = BandSlot::Kind;
    // A height of 0 stands for a band that prints nothing. breaks has one entry fewer than there
    // are rows, since the first row has none before it to differ from.
    const struct {
        const char *name;
        int groups;
        long rows;
        std::vector<int> breaks;  // breakLevel of rows 2..rows
        int header0, header1, detail, trailer0, trailer1, summary;
    } cases[] = {
        {"NoRows", 2, 0, {}, 5, 6, 7, 8, 9, 10},
        {"NoRowsNoSummary", 1, 0, {}, 5, 0, 7, 8, 0, 0},
        {"NoGroups", 0, 6, {0, 0, 0, 0, 0}, 0, 0, 7, 0, 0, 3},
        {"TwoLevels", 2, 7, {0, 2, 0, 1, 2, 0}, 5, 6, 7, 8, 9, 10},
        {"NoDetails", 2, 5, {2, 0, 1, 2}, 5, 6, 0, 8, 9, 10},
        {"OnlyTrailers", 2, 5, {1, 1, 2, 0}, 0, 0, 0, 8, 9, 0},
        {"NothingPrinted", 1, 4, {1, 0, 1}, 0, 0, 0, 0, 0, 0},
        {"EveryRowBreaks", 1, 5, {1, 1, 1, 1}, 5, 0, 7, 0, 0, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto breakLevel = [&](long row) {
            // Row 2 is entry 0. The checked access throws if the index asks for row 1 or for a row
            // past the end, so such a call fails the test.
            return c.breaks.at(static_cast<std::size_t>(row - 2));
        };
        const auto height = [&](const BandSlot &slot) {
            switch (slot.kind) {
                case Kind::GroupHeader:
                    return slot.level == 0 ? c.header0 : c.header1;
                case Kind::GroupTrailer:
                    return slot.level == 0 ? c.trailer0 : c.trailer1;
                case Kind::Summary:
                    return c.summary;
                case Kind::Detail:
                    // Details leave the switch and get their height from the return after it, so
                    // every kind yields a value.
                    break;
            }
            return c.detail;
        };
        std::vector<BandSlot> expected;
        // Running sums, with one entry more than there are bands: tops[i] is where band i starts
        // and tops[i + 1] where it ends. NoGroups has six details of 7 and a summary of 3, which
        // gives 0, 7, 14 up to 42, then 45, the whole length.
        std::vector<qint64> tops{0};
        for (const BandSlot &slot : bandSequence(c.groups, c.rows, breakLevel)) {
            if (height(slot) > 0) {
                expected.push_back(slot);
                tops.push_back(tops.back() + height(slot));
            }
        }
        ListBandIndex index;
        index.rebuild(c.groups, c.rows, breakLevel, height);

        // Has to hold before the loop, which asks the index for a slot at each expected position.
        ASSERT_EQ(index.size(), expected.size());
        EXPECT_EQ(index.length(), tops.back());
        // Two entries more than the rows, so that row 0 and the row after the last can be looked
        // up too; they keep npos, as do rows whose detail has no height.
        std::vector<std::size_t> details(static_cast<std::size_t>(c.rows) + 2, ListBandIndex::npos);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const BandSlot slot = index.slot(i);
            EXPECT_EQ(slot.kind, expected[i].kind) << "band " << i;
            EXPECT_EQ(slot.level, expected[i].level) << "band " << i;
            EXPECT_EQ(slot.row, expected[i].row) << "band " << i;
            EXPECT_EQ(index.top(i), tops[i]) << "band " << i;
            EXPECT_EQ(index.bottom(i), tops[i + 1]) << "band " << i;
            // The first and the last unit of each band are probed, where an error of one would
            // show.
            EXPECT_EQ(index.bandAt(tops[i]), i) << "band " << i;
            EXPECT_EQ(index.bandAt(tops[i + 1] - 1), i) << "band " << i;
            if (expected[i].kind == Kind::Detail)
                details[static_cast<std::size_t>(expected[i].row)] = i;
        }
        EXPECT_EQ(index.bandAt(-1), ListBandIndex::npos);
        // The total length is already outside the list. With nothing printed it is 0, so even
        // offset 0 finds no band.
        EXPECT_EQ(index.bandAt(tops.back()), ListBandIndex::npos);
        for (long row = 0; row <= c.rows + 1; ++row)
            EXPECT_EQ(index.detailOf(row), details[static_cast<std::size_t>(row)]) << "row " << row;

        std::vector<BandSlot> runs;
        // A run is a first slot and a count; its bands share the kind, and the row goes up by one
        // from each to the next. Expanding the runs must give back the expected sequence in order,
        // with none missing or repeated.
        index.forEachRun([&](const BandSlot &first, std::size_t count) {
            for (std::size_t k = 0; k < count; ++k) {
                BandSlot slot = first;
                slot.row += static_cast<long>(k);
                runs.push_back(slot);
            }
        });
        ASSERT_EQ(runs.size(), expected.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].kind, expected[i].kind) << "run band " << i;
            EXPECT_EQ(runs[i].row, expected[i].row) << "run band " << i;
        }
    }
}

}  // namespace
}  // namespace fv
