/*
 * Checks report layout end to end: fixture definitions are loaded into a registry, a DataView
 * takes a data object and rows, and layoutReport turns it into a PageModel whose pages hold
 * positioned items. The tests then pick items out by their text or by the left edge of their box,
 * and compare places, page breaks and texts with figures worked out by hand from the band heights.
 * Widths are measured again with a TextMeasurer built on the model's own fonts, so the checks
 * don't depend on fixed glyph sizes. A view needs its data object before it gets rows or is laid
 * out, and the item pointers the helpers return are good only while the model lives.
 */
#include "platform/dataview/layout/report_layout.h"
#include "platform/dataview/layout/shown_text.h"
#include "platform/dataview/layout/text_measurer.h"
#include "platform/runtime_error.h"

#include "view_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <optional>

namespace fv {
namespace {

using test::fixtureRegistry;

// A unit is a thousandth of a centimetre: this margin is 1.5 cm, and A4 paper is 21000 by 29700.
// Expected positions are the margin plus the object's place in its band, so a fixture with other
// margins would shift all of them.
constexpr int kLeft = 1500;  // left margin of the fixtures, cm1000
constexpr int kTop = 1000;   // top margin

// The result points into page.items, so the page must outlive it and its items must not be changed
// meanwhile. Items keep the order in which the layout stored them.
std::vector<const PageItem *> textItems(const Page &page) {
    std::vector<const PageItem *> out;
    for (const PageItem &item : page.items) {
        if (item.kind == PageItem::Kind::Text)
            out.push_back(&item);
    }
    return out;
}

// Texts of the page whose object starts at x (within its band: x of the definition).
QStringList textsAt(const Page &page, int x) {
    // The match is on the left edge of the object's box, not on textX, so right-aligned and
    // centred texts are found by their defined x too. The band is not looked at: objects of
    // different bands with the same x all come back.
    QStringList out;
    for (const PageItem *item : textItems(page)) {
        if (item->x == kLeft + x)
            out.append(item->text);
    }
    return out;
}

// Only a whole, exact match counts: "RESPONSÁVEL: nome01" is not a "nome01".
int countText(const Page &page, const QString &text) {
    const auto items = textItems(page);
    return static_cast<int>(std::count_if(items.begin(), items.end(),
                                          [&](const PageItem *i) { return i->text == text; }));
}

// Gives the first match in item order, or null when there is none. A name such as nome01 stands on
// page 1 both in the header and in its detail, so a test that needs one particular item must
// choose a text that is unique on the page.
const PageItem *findText(const Page &page, const QString &text) {
    for (const PageItem *item : textItems(page)) {
        if (item->text == text)
            return item;
    }
    return nullptr;
}

// Pads to two digits, so row 7 gives "nome07" and row 14 "nome14".
QString nome(int row) {
    return QStringLiteral("nome%1").arg(row, 2, 10, QLatin1Char('0'));
}

// 40 rows in sorted order: group A with sub-groups X (rows 1-7) and Y (8-14), group B with
// X (15-40). Odd rows have no end date.
class GroupedLayout : public ::testing::Test {
  protected:
    // The fixed date keeps whatever depends on today the same on every run. No rows are added
    // here, so a test that doesn't call fill lays out an empty report.
    void SetUp() override {
        m_registry = fixtureRegistry({QStringLiteral("grouped.json")});
        m_view = std::make_unique<DataView>(*m_registry);
        m_view->setDataObject(QStringLiteral("t_grouped"));
        m_view->setToday(QDate(2024, 5, 17));
    }

    void fill(int rows) {
        for (int r = 1; r <= rows; ++r) {
            // insertRow returns the number of the new row, and the values are set through that
            // number rather than through r.
            const long row = m_view->insertRow(0);
            m_view->setItem(row, QStringLiteral("grp"), Value::string(r <= 14 ? "A" : "B"));
            m_view->setItem(row, QStringLiteral("sub"),
                            Value::string(r <= 7 || r > 14 ? "X" : "Y"));
            m_view->setItem(row, QStringLiteral("nome"), Value::string(nome(r)));
            // Even rows get a day from 1 to 28, which is valid in January whatever the row count:
            // row 2 gives 3 January, row 28 gives 1 January. Odd rows get no value at all, which
            // is what the complementary objects are tested with.
            if (r % 2 == 0)
                m_view->setItem(row, QStringLiteral("fim"),
                                Value::dateTime(QDate(2020, 1, r % 28 + 1)));
            m_view->setItem(row, QStringLiteral("num"), Value::integer(r * 1000));
        }
    }

    // Lays out afresh on each call with the view and context as they stand, so a test can change
    // either between two calls and compare the models.
    PageModel layout() { return layoutReport(*m_view, m_context); }

    // The view is built on the registry, so the registry is declared first: members are destroyed
    // in reverse order and the view goes before it.
    std::unique_ptr<ViewRegistry> m_registry;
    std::unique_ptr<DataView> m_view;
    LayoutContext m_context;
};

TEST_F(GroupedLayout, BreaksPagesWithoutSplittingBands) {
    fill(40);
    const PageModel model = layout();
    EXPECT_EQ(model.pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(model.paperWidth, 29700);
    EXPECT_EQ(model.paperHeight, 21000);
    // Body 15000: rows 1-13 on page 1, 14-26 on page 2, 27-40 with the summary on page 3.
    ASSERT_EQ(model.pages.size(), 3u);
    // Page 1 takes A's header (1000), X's (500), rows 1-7 at 1000 each, Y's header (500) and rows
    // 8-13: exactly 15000, so row 14 moves on. Page 2 takes row 14, A's trailer (500), B's two
    // headers (1500) and rows 15-26, again 15000. The 14 rows left take 14000 on page 3, which
    // leaves 1000 for the last trailer and the summary.
    const QList<QStringList> expectedRows = {[] {
                                                 QStringList l;
                                                 for (int r = 1; r <= 13; ++r)
                                                     l << nome(r);
                                                 return l;
                                             }(),
                                             [] {
                                                 QStringList l;
                                                 for (int r = 14; r <= 26; ++r)
                                                     l << nome(r);
                                                 return l;
                                             }(),
                                             [] {
                                                 QStringList l;
                                                 for (int r = 27; r <= 40; ++r)
                                                     l << nome(r);
                                                 return l;
                                             }()};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(textsAt(model.pages[p], 2000), expectedRows[p]) << "page " << p + 1;
        // Checks every item, not just the details: nothing, header and footer included, may reach
        // into the top or bottom margin.
        for (const PageItem &item : model.pages[p].items) {
            EXPECT_GE(item.y, kTop);
            EXPECT_LE(item.y2, model.paperHeight - kTop);
        }
    }
    EXPECT_EQ(countText(model.pages[2], QStringLiteral("Total")), 1);
    EXPECT_EQ(countText(model.pages[0], QStringLiteral("Total")), 0);
}

TEST_F(GroupedLayout, GroupHeadersWhereValuesChangeOnEveryLevel) {
    fill(40);
    const PageModel model = layout();
    QStringList level1, level2, trailers;
    for (const Page &page : model.pages) {
        // textsAt looks at x alone, so the pattern keeps only texts that are exactly A or B and
        // drops anything else that starts at the same edge.
        level1 << textsAt(page, 100).filter(QRegularExpression(QStringLiteral("^[AB]$")));
        level2 << textsAt(page, 600);
        trailers << textsAt(page, 5000);
    }
    EXPECT_EQ(level1, (QStringList{"A", "B"}));
    // B's first sub-group is X again: the outer change opens the inner level too.
    EXPECT_EQ(level2, (QStringList{"X", "Y", "X"}));
    // A trailer shows its group's last row; the zero-height inner trailer prints nothing.
    EXPECT_EQ(trailers, (QStringList{nome(14), nome(40)}));
    for (const Page &page : model.pages)
        EXPECT_EQ(countText(page, QStringLiteral("nunca")), 0);
}

TEST_F(GroupedLayout, GroupHeaderSitsRightAboveItsFirstRow) {
    fill(40);
    const PageModel model = layout();
    const Page &page2 = model.pages[1];
    // The x is checked as well as the text, so that a "B" shown elsewhere on the page is not taken
    // for the group header's object.
    const PageItem *groupB = nullptr;
    for (const PageItem *item : textItems(page2)) {
        if (item->text == QLatin1String("B") && item->x == kLeft + 100)
            groupB = item;
    }
    const PageItem *row15 = findText(page2, nome(15));
    ASSERT_TRUE(groupB && row15);
    // Group header (1000, object at 100), inner header (500), then the detail (object at 100).
    EXPECT_EQ(row15->y - groupB->y, (1000 - 100) + 500 + 100);
}

TEST_F(GroupedLayout, OutlineNamesEveryGroupStartByItsHeaderAtItsPageAndPlace) {
    fill(40);
    const PageModel model = layout();
    // Holds just the compared fields of an outline entry. The defaulted operator compares all
    // four, so a wrong page, place, level or title each fails the test.
    struct Entry {
        int level, page, y;
        QString title;
        bool operator==(const Entry &) const = default;
    };
    std::vector<Entry> outline;
    for (const OutlineEntry &e : model.outline)
        outline.push_back({e.level, e.page, e.y, e.title});
    // The body starts at 4000 (top margin 1000, header 3000). Row 14 opens page 2, then A's
    // trailer (500), then B's headers.
    const std::vector<Entry> expected = {
        {0, 0, 4000, QStringLiteral("A A: nome01")},
        {1, 0, 5000, QStringLiteral("X")},
        {1, 0, 5000 + 500 + 7 * 1000, QStringLiteral("Y")},
        {0, 1, 4000 + 1000 + 500, QStringLiteral("B B: nome15")},
        {1, 1, 4000 + 1000 + 500 + 1000, QStringLiteral("X")},
    };
    // Must stop the test on a mismatch, as the loop below indexes both lists with one counter.
    ASSERT_EQ(outline.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Entry has no printer for the test library, so the message writes out the fields of the
        // entry that differs.
        EXPECT_TRUE(outline[i] == expected[i])
            << i << ": " << outline[i].level << " " << outline[i].page << " " << outline[i].y << " "
            << outline[i].title.toStdString();
    }
}

TEST_F(GroupedLayout, AReportWithoutRowsHasNoOutline) {
    EXPECT_TRUE(layout().outline.empty());
}

TEST_F(GroupedLayout, HeaderShowsFirstRowOfEachPage) {
    fill(40);
    const PageModel model = layout();
    // Page 2 opens with row 14, the last row of group A, so its header shows nome14 although group
    // B starts on the same page.
    const QStringList expected = {nome(1), nome(14), nome(27)};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(textsAt(model.pages[p], 21000), QStringList{expected[p]});  // a row column
        EXPECT_EQ(textsAt(model.pages[p], 15000),
                  QStringList{QStringLiteral("RESPONSÁVEL: ") + expected[p]});  // an expression
    }
}

TEST_F(GroupedLayout, GroupHeaderExpressionShowsTheFirstRowOfItsGroup) {
    fill(40);
    const PageModel model = layout();
    QStringList shown;
    for (const Page &page : model.pages)
        shown << textsAt(page, 4000);
    // Page 2 starts with row 14, yet B's header shows nome15: a group header's expression is
    // worked out on the first row of its group, not on the first row of the page as in the page
    // header.
    EXPECT_EQ(shown, (QStringList{"A: " + nome(1), "B: " + nome(15)}));
}

TEST_F(GroupedLayout, PageCounterOnEveryPage) {
    fill(40);
    const PageModel model = layout();
    for (int p = 0; p < 3; ++p) {
        // Page 1 already has to say "de 3", so the number of pages must be known before the texts
        // of the first page are final.
        const PageItem *counter =
            findText(model.pages[p], QStringLiteral("Página %1 de 3").arg(p + 1));
        ASSERT_TRUE(counter) << "page " << p + 1;
        // The footer stands at the bottom of the page.
        EXPECT_EQ(counter->y, model.paperHeight - kTop - 1000 + 200);
    }
}

// The demo mark: every page's first item, across the paper, the page's items as without it;
// no watermark without it.
TEST_F(GroupedLayout, TheDemoMarkIsTheFirstItemOfEveryPage) {
    fill(40);
    const PageModel plain = layout();
    m_context.demoMark = true;
    const PageModel marked = layout();
    ASSERT_EQ(marked.pages.size(), plain.pages.size());
    for (std::size_t p = 0; p < plain.pages.size(); ++p) {
        // The size is asserted first because the marked page is read at i + 1 below. That shift by
        // one is the whole difference allowed between the two layouts.
        const std::vector<PageItem> &items = marked.pages[p].items;
        ASSERT_EQ(items.size(), plain.pages[p].items.size() + 1) << "page " << p + 1;
        EXPECT_EQ(items.front().kind, PageItem::Kind::Watermark);
        EXPECT_EQ(items.front().text, QStringLiteral("DEMONSTRAÇÃO"));
        // The box starts at 0,0 and spans the whole paper, so unlike the bands it takes no account
        // of the margins.
        EXPECT_EQ(items.front().box(), QRect(0, 0, marked.paperWidth, marked.paperHeight));
        for (std::size_t i = 0; i < plain.pages[p].items.size(); ++i)
            EXPECT_EQ(items[i + 1].text, plain.pages[p].items[i].text);
        EXPECT_TRUE(std::none_of(
            plain.pages[p].items.begin(), plain.pages[p].items.end(),
            [](const PageItem &item) { return item.kind == PageItem::Kind::Watermark; }));
    }
}

TEST_F(GroupedLayout, ComplementaryObjectsShowOneInTheSamePlace) {
    fill(4);
    const PageModel model = layout();
    const Page &page = model.pages.at(0);
    // Rows 1 and 3 have no end date and show the text; rows 2 and 4 show theirs, 3 and 5 January.
    // Two texts for one row would mean that both objects of the pair were printed.
    EXPECT_EQ(textsAt(page, 9000),
              (QStringList{"Em gestão", "03/01/2020", "Em gestão", "05/01/2020"}));
}

TEST_F(GroupedLayout, RightAlignedColumnEndsAtItsRightEdge) {
    fill(1);
    PageModel model = layout();
    const PageItem *num = findText(model.pages.at(0), QStringLiteral("1000"));
    ASSERT_TRUE(num);
    TextMeasurer measure(model.fonts);
    EXPECT_EQ(num->x, kLeft + 14000);
    // x and x2 are the edges of the object's box and textX is where the glyphs begin. The sum may
    // miss the edge by one unit because widths are rounded to whole units.
    EXPECT_NEAR(num->textX + measure.width(num->font, num->text), num->x2, 1);
    EXPECT_GT(num->textX, num->x);
}

// A value wider than its object is cut at the object's right edge, whatever its alignment:
// what shows is the beginning of the value, inside the box.
TEST_F(GroupedLayout, ValueWiderThanItsObjectIsCutAtTheBoxEdge) {
    fill(1);
    struct Case {
        const char *column;
        Value value;
        int x;  // the object's left edge in its band
    };
    // The smallest 64-bit integer has 20 characters with its sign, too wide for its column. It
    // also shows that a right-aligned value loses its end, not its beginning.
    const Case cases[] = {
        {"nome", Value::string(QStringLiteral("Maria Auxiliadora de Nazaré Albuquerque")), 2000},
        {"num", Value::integer(std::numeric_limits<qint64>::min()), 14000},  // right-aligned
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        m_view->setItem(1, QString::fromLatin1(c.column), c.value);
        PageModel model = layout();
        const QStringList shown = textsAt(model.pages.at(0), c.x);
        ASSERT_EQ(shown.size(), 1);
        const QString whole = c.value.toText();
        // Both halves are needed: the shown text must be a true beginning of the value, and
        // shorter than it, or the case would pass without any cutting.
        EXPECT_TRUE(whole.startsWith(shown[0]) && shown[0].size() < whole.size())
            << shown[0].toStdString();
        const PageItem *item = findText(model.pages.at(0), shown[0]);
        TextMeasurer measure(model.fonts);
        const int width = measure.width(item->font, item->text);
        EXPECT_GE(item->textX, item->x);
        EXPECT_LE(item->textX + width, item->x2);
        // Nothing more of the value would fit.
        EXPECT_GT(measure.width(item->font, whole.left(shown[0].size() + 1)), item->x2 - item->x);
    }
}

// Ten megabytes of text: word over and over, a blank between.
QString tenMegabytes(const QString &word) {
    // The count of repeats is rounded down: "Nome" and its blank are 5 characters, so 2,000,000
    // repeats give 10,000,000, less the last blank, which is chopped off.
    QString text = (word + u' ').repeated(10'000'000 / (word.size() + 1));
    text.chop(1);
    return text;
}

TEST(ShownText, KeepsAValueUpToTheBoundAndCutsTheRestOff) {
    const QString name = QStringLiteral("Maria");
    // Equal data pointers show that a short value comes back sharing its buffer; comparing the
    // texts would not tell a copy apart.
    EXPECT_EQ(shownText(name).constData(), name.constData());  // not copied
    const QString atBound(kShownCharacters, u'a');
    EXPECT_EQ(shownText(atBound), atBound);
    const QString huge = tenMegabytes(QStringLiteral("Nome"));
    EXPECT_EQ(shownText(huge), huge.first(kShownCharacters));
    // A character beyond the BMP across the bound is left out whole.
    const QString pair = QString(kShownCharacters - 1, u'a') + QString::fromUcs4(U"\U0001D11E");
    EXPECT_EQ(shownText(pair), pair.first(kShownCharacters - 1));
}

// A value of ten megabytes lays out as what its boxes show of it: each object that shows it,
// as a column or through an expression, holds its beginning cut at the box's right edge, and
// the page keeps no more than that. The stored value stays whole.
TEST_F(GroupedLayout, ATenMegabyteValueLaysOutAsWhatItsBoxesShow) {
    fill(3);
    // Set on row 1, which is also the first row of the page and of its group, so the value reaches
    // the page header and the group header as well as the detail.
    const QString huge = tenMegabytes(QStringLiteral("Nome Silva"));
    m_view->setItem(1, QStringLiteral("nome"), Value::string(huge));
    const PageModel model = layout();
    const Page &page = model.pages.at(0);
    TextMeasurer measure(model.fonts);
    qsizetype kept = 0;
    for (const PageItem *item : textItems(page)) {
        kept += item->text.size();
        EXPECT_LE(item->textX + measure.width(item->font, item->text), item->x2)
            << item->text.left(40).toStdString();
    }
    // Sums all the text of the page, labels included, so an object that cut only what it draws but
    // kept the long string in its item would fail here.
    EXPECT_LT(kept, 2000);
    for (const int x : {2000, 21000}) {  // the detail's column and the header's
        const QStringList shown = textsAt(page, x);
        ASSERT_FALSE(shown.isEmpty()) << x;
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Nome Silva")) && huge.startsWith(shown[0]))
            << x << " " << shown[0].toStdString();
    }
    const QStringList responsible = textsAt(page, 15000);
    ASSERT_EQ(responsible.size(), 1);
    EXPECT_TRUE(responsible[0].startsWith(QStringLiteral("RESPONSÁVEL: Nome Silva")));
    // EXPECT_TRUE instead of EXPECT_EQ, which would print both huge strings on failure.
    EXPECT_TRUE(m_view->getItemString(1, QStringLiteral("nome")) == huge);
}

TEST_F(GroupedLayout, EmptyReportHasHeaderAndFooterAndBlankEcho) {
    const PageModel model = layout();
    // A report without rows still gets one page, and its counter reads 1 of 1.
    ASSERT_EQ(model.pages.size(), 1u);
    const Page &page = model.pages[0];
    EXPECT_TRUE(findText(page, QStringLiteral("Relatório")));
    EXPECT_TRUE(findText(page, QStringLiteral("NUVIS")));
    EXPECT_TRUE(findText(page, QStringLiteral("Página 1 de 1")));
    // Empty lists mean that the objects leave no text item behind, not that they leave items with
    // empty text.
    EXPECT_TRUE(textsAt(page, 21000).isEmpty());  // the row column in the header
    EXPECT_TRUE(textsAt(page, 15000).isEmpty());  // the row expression in the header
    EXPECT_TRUE(textsAt(page, 2000).isEmpty());
    EXPECT_EQ(countText(page, QStringLiteral("fim do grupo")), 0);
}

TEST_F(GroupedLayout, MissingBitmapDrawsNothing) {
    QTemporaryDir folder;
    m_context.bitmapFolder = folder.path();
    const PageModel model = layout();
    for (const PageItem &item : model.pages.at(0).items)
        EXPECT_NE(item.kind, PageItem::Kind::Image);
}

TEST_F(GroupedLayout, BitmapFromTheFolderInItsBox) {
    QTemporaryDir folder;
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(folder.filePath(QStringLiteral("logo.bmp")), "BMP"));
    m_context.bitmapFolder = folder.path();
    const PageModel model = layout();
    const auto &items = model.pages.at(0).items;
    const auto image = std::find_if(items.begin(), items.end(), [](const PageItem &i) {
        return i.kind == PageItem::Kind::Image;
    });
    ASSERT_NE(image, items.end());
    // An image item carries the full path of its file in text.
    EXPECT_EQ(image->text, folder.filePath(QStringLiteral("logo.bmp")));
    EXPECT_EQ(image->box(), QRect(kLeft + 100, kTop + 50, 1400, 1500));
}

// The full path looked up, once for the report however many pages show the logo; a folder not
// set is the working directory.
TEST_F(GroupedLayout, AMissingBitmapIsNamedOnceWhateverThePages) {
    fill(60);
    QTemporaryDir folder;
    m_context.bitmapFolder = folder.path();
    const QString logo = QDir(folder.path()).filePath(QStringLiteral("logo.bmp"));
    const PageModel model = layout();
    ASSERT_GT(model.pages.size(), 1u);
    EXPECT_EQ(model.missingBitmaps, QStringList{logo});

    m_context.bitmapFolder.clear();
    // The expected path is the one in the working directory, so the test needs that directory to
    // hold no logo.bmp.
    EXPECT_EQ(layout().missingBitmaps,
              QStringList{QDir::current().absoluteFilePath(QStringLiteral("logo.bmp"))});

    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The file appears only now, at the path reported missing before. The next layout must find
    // it, so a failed lookup may not be remembered from one layout to the next.
    ASSERT_TRUE(image.save(logo, "BMP"));
    m_context.bitmapFolder = folder.path();
    EXPECT_TRUE(layout().missingBitmaps.isEmpty());
}

TEST_F(GroupedLayout, LinesKeepTheirPenInCm1000) {
    const PageModel model = layout();
    std::vector<PageItem> lines;
    for (const PageItem &item : model.pages.at(0).items) {
        if (item.kind == PageItem::Kind::Line)
            lines.push_back(item);
    }
    ASSERT_EQ(lines.size(), 2u);
    // The rule runs from margin to margin: 29700 less twice 1500 is 26700.
    EXPECT_EQ(lines[0].line(), QLine(kLeft, kTop + 2800, kLeft + 26700, kTop + 2800));
    EXPECT_EQ(lines[0].pen, 53);
    EXPECT_EQ(lines[1].pen, 0);
}

TEST_F(GroupedLayout, ControlWithoutDataObjectIsARuntimeError) {
    // The registry is filled, but this view never had setDataObject called, so there is no
    // definition to lay out.
    DataView empty(*m_registry);
    EXPECT_THROW(layoutReport(empty, m_context), RuntimeError);
}

class FormLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        m_registry = fixtureRegistry({QStringLiteral("form.json")});
        m_view = std::make_unique<DataView>(*m_registry);
        m_view->setDataObject(QStringLiteral("t_form"));
        for (const char *name : {"Ana", "Bruno", "Carla"}) {
            const long row = m_view->insertRow(0);
            m_view->setItem(row, QStringLiteral("nome"), Value::string(QString::fromUtf8(name)));
        }
    }
    // The reference comes from the view's compiled definition, so it must not be kept beyond
    // m_view or a change of its data object.
    const ViewObject &statement() const {
        return *m_view->view()->object(QStringLiteral("t_declaracao"))->def;
    }
    // Where the statement's box starts on the first page, and the lines laid out there.
    int statementTop() const { return kTop + 2354 + statement().y; }
    // One wrapped object gives one text item per line, all with the box's left edge. The y test
    // drops texts above the statement at the same x. Only the first page is searched.
    std::vector<const PageItem *> statementLines(const PageModel &model) const {
        std::vector<const PageItem *> lines;
        for (const PageItem *item : textItems(model.pages.at(0))) {
            if (item->x == kLeft + statement().x && item->y >= statementTop())
                lines.push_back(item);
        }
        return lines;
    }

    std::unique_ptr<ViewRegistry> m_registry;
    std::unique_ptr<DataView> m_view;
};

TEST_F(FormLayout, TallDetailGivesOneRowPerPage) {
    const PageModel model = layoutReport(*m_view, LayoutContext());
    EXPECT_EQ(model.pageLayout.orientation(), QPageLayout::Portrait);
    ASSERT_EQ(model.pages.size(), 3u);
    const QStringList names = {"Ana", "Bruno", "Carla"};
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(findText(model.pages[p], names[p]));
        EXPECT_TRUE(findText(model.pages[p], QStringLiteral("%1 de 3").arg(p + 1)));
        EXPECT_TRUE(findText(model.pages[p], QStringLiteral("Serviço Público Estadual")));
    }
}

TEST_F(FormLayout, LongStatementWrapsInsideItsWidth) {
    PageModel model = layoutReport(*m_view, LayoutContext());
    const ViewObject &def = statement();
    const std::vector<const PageItem *> lines = statementLines(model);
    ASSERT_EQ(lines.size(), 2u);
    TextMeasurer measure(model.fonts);
    QStringList words;
    for (const PageItem *line : lines) {
        EXPECT_LE(measure.width(line->font, line->text), def.width);
        words << line->text;
    }
    EXPECT_GT(lines[1]->y, lines[0]->y);
    // Wrapping swallows the blank at the break, so joining the lines with one blank must give back
    // the defined text exactly.
    EXPECT_EQ(words.join(u' '), def.text);  // broken at a single blank, nothing lost
}

// A wrapped text shows the lines that fit wholly in its object's height; the rest would run
// into what stands below it.
TEST_F(FormLayout, WrappedTextShowsOnlyTheLinesThatFitInItsHeight) {
    const ViewObject &def = statement();
    m_view->setObjectText(QStringLiteral("t_declaracao"), def.text + u' ' + def.text);
    PageModel model = layoutReport(*m_view, LayoutContext());
    const int top = statementTop();
    const std::vector<const PageItem *> lines = statementLines(model);
    TextMeasurer measure(model.fonts);
    const std::uint16_t font = lines.at(0)->font;
    // Makes sure that the doubled text really needs more lines than the box holds; otherwise
    // nothing would be left out and the test would prove nothing.
    ASSERT_GE(measure.wrap(font, def.text + u' ' + def.text, def.width).size(), 3);
    // Whole-number division drops a line that would fit only in part.
    const int fitting = def.height / measure.lineSpacing(font);
    ASSERT_EQ(fitting, 2);
    EXPECT_EQ(static_cast<int>(lines.size()), fitting);
    for (const PageItem *line : lines)
        EXPECT_LE(line->y2, top + def.height);
}

// Ten megabytes in a wrapped text show as the lines that fit in its box.
TEST_F(FormLayout, ATenMegabyteWrappedTextShowsTheLinesThatFit) {
    const ViewObject &def = statement();
    const QString huge = tenMegabytes(QStringLiteral("declaração"));
    m_view->setObjectText(QStringLiteral("t_declaracao"), huge);
    PageModel model = layoutReport(*m_view, LayoutContext());
    const int top = statementTop();
    const std::vector<const PageItem *> lines = statementLines(model);
    ASSERT_EQ(lines.size(), 2u);
    TextMeasurer measure(model.fonts);
    QStringList words;
    for (const PageItem *line : lines) {
        EXPECT_LE(measure.width(line->font, line->text), def.width);
        EXPECT_LE(line->y2, top + def.height);
        words << line->text;
    }
    // Joined with single blanks, the two lines must be the very beginning of the value, so no word
    // is skipped or broken at the line end.
    EXPECT_TRUE(huge.startsWith(words.join(u' ')));
}

TEST_F(FormLayout, BordersAndFrames) {
    const PageModel model = layoutReport(*m_view, LayoutContext());
    const Page &page = model.pages.at(0);
    const int detailTop = kTop + 2354;
    const QLine underline(kLeft, detailTop + 400, kLeft + 3000, detailTop + 400);
    const QRect nameBox(kLeft + 3000, detailTop, 8000, 400);
    const QRect stampBox(kLeft + 12000, kTop, 5700, 2200);
    bool hasUnderline = false, hasBox = false, hasStamp = false;
    for (const PageItem &item : page.items) {
        // && binds tighter than |=, so each flag turns true once a single item meets all its
        // conditions. Other lines and boxes on the page don't matter.
        hasUnderline |= item.kind == PageItem::Kind::Line && item.line() == underline;
        hasBox |= item.kind == PageItem::Kind::Rect && item.box() == nameBox;
        hasStamp |= item.kind == PageItem::Kind::Rect && item.box() == stampBox && item.pen == 26;
    }
    EXPECT_TRUE(hasUnderline);
    EXPECT_TRUE(hasBox);
    EXPECT_TRUE(hasStamp);
}

TEST_F(FormLayout, CentredTextIsCentredInItsBox) {
    PageModel model = layoutReport(*m_view, LayoutContext());
    const PageItem *stamp = findText(model.pages.at(0), QStringLiteral("Serviço Público Estadual"));
    ASSERT_TRUE(stamp);
    TextMeasurer measure(model.fonts);
    const int width = measure.width(stamp->font, stamp->text);
    // The space left of the text must equal the space right of it; one unit of difference is
    // allowed because an odd remainder can't be halved.
    EXPECT_NEAR(stamp->textX - stamp->x, stamp->x2 - (stamp->textX + width), 1);
}

TEST_F(FormLayout, MarkTextsSetAtRunTimeOnEveryPage) {
    // The model is a temporary, so the pointer findText returns may only be tested within this
    // statement, not stored.
    EXPECT_TRUE(findText(layoutReport(*m_view, LayoutContext()).pages.at(0), QStringLiteral("( ")));
    m_view->setObjectText(QStringLiteral("t_msg_irpf_s"), QStringLiteral("X"));
    const PageModel model = layoutReport(*m_view, LayoutContext());
    // Exactly one per page: the text set once on the view must replace the mark on each of the
    // three pages, not just the first.
    for (const Page &page : model.pages)
        EXPECT_EQ(countText(page, QStringLiteral("X")), 1);
}

TEST(PbuLayout, InactiveHoldersWidthFitsPortraitAndLandscape) {
    auto registry = fixtureRegistry({QStringLiteral("pbu.json")});
    DataView view(*registry);
    view.setDataObject(QStringLiteral("t_pbu"));
    for (auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        LayoutContext context;
        // The orientation comes from the context's default here, so the same definition is laid
        // out both ways.
        context.defaultPageLayout = QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF());
        const PageModel model = layoutReport(view, context);
        EXPECT_EQ(model.pageLayout.orientation(), orientation);
        const auto &items = model.pages.at(0).items;
        ASSERT_EQ(items.size(), 1u);
        const PageItem &rule = items[0];
        const UnitScale scale(Units::PBU);
        EXPECT_EQ(rule.x, scale.x(110));
        EXPECT_EQ(rule.y, scale.y(97 + 264));
        // Adds the left offset on the right side too: the line must stop at least that far from
        // the paper's edge, even on the narrower portrait page.
        EXPECT_LE(rule.x2 + scale.x(110), model.paperWidth);
    }
}

class NestedLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        m_registry =
            fixtureRegistry({QStringLiteral("nested_unit.json"), QStringLiteral("nested.json")});
        m_view = std::make_unique<DataView>(*m_registry);
        m_view->setDataObject(QStringLiteral("t_nested"));
        m_object = m_view->view()->object(QStringLiteral("r_unidade"));
        // A failed assertion in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them.
        ASSERT_TRUE(m_object);
        m_nested = m_view->nestedReport(*m_object);
        ASSERT_TRUE(m_nested);
    }
    std::unique_ptr<ViewRegistry> m_registry;
    std::unique_ptr<DataView> m_view;
    // Both pointers are obtained from m_view and are not deleted here; they must not be used once
    // the view is gone or has another data object.
    const CompiledObject *m_object = nullptr;
    DataView *m_nested = nullptr;
};

TEST_F(NestedLayout, PrintsItsRowsInPlaceAndClipsToTheBox) {
    for (const char *sigla : {"DRH - Recursos Humanos", "segunda", "terceira"}) {
        // Rows go into the nested view itself; the outer view gets none, and its layout prints the
        // nested rows in place.
        const long row = m_nested->insertRow(0);
        m_nested->setItem(row, QStringLiteral("sigla"), Value::string(QString::fromUtf8(sigla)));
    }
    const PageModel model = layoutReport(*m_view, LayoutContext());
    const Page &page = model.pages.at(0);
    const PageItem *first = findText(page, QStringLiteral("DRH - Recursos Humanos"));
    ASSERT_TRUE(first);
    // The offsets add up: the outer margin, the nested object's x in its band, then the text's x
    // inside the nested report.
    EXPECT_EQ(first->x, kLeft + 9000 + 100);
    EXPECT_EQ(first->y, 1500 + 1000);
    // Detail bands of 500 in a box 640 high: only the first fits.
    EXPECT_FALSE(findText(page, QStringLiteral("segunda")));
}

TEST_F(NestedLayout, EmptyNestedReportPrintsNothing) {
    const PageModel model = layoutReport(*m_view, LayoutContext());
    // The whole page is checked, so an empty nested report may not leave even a heading or a blank
    // text behind.
    EXPECT_TRUE(textItems(model.pages.at(0)).empty());
}

}  // namespace
}  // namespace fv
