/*
 * Drives the preview widget as a user would, with keys, the page field, zoom and its buttons, and
 * reads back the page number, the sheet's size and the accessible names. Most tests start from the
 * same two laid-out documents, whose pages the preview numbers in one run from 1 to 4. The last
 * two give it no documents at all. Child widgets are found by object name or type, so renaming one
 * in the preview breaks these tests.
 */
#include "platform/dataview/render/print_preview.h"

#include "platform/dataview/layout/report_layout.h"

#include "layout/view_fixture.h"
#include "support/accessible_tree.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace fv {
namespace {

// Two rows at one page each, laid out twice, give four pages. The view and its registry end with
// this function, so the returned pages are used without them.
std::vector<PageModel> twoDocuments() {
    auto registry = test::fixtureRegistry({QStringLiteral("form.json")});
    DataView view(*registry);
    view.setDataObject(QStringLiteral("t_form"));
    for (const char *name : {"Ana", "Bruno"}) {
        const long row = view.insertRow(0);
        view.setItem(row, QStringLiteral("nome"), Value::string(QString::fromUtf8(name)));
    }
    std::vector<PageModel> documents;
    documents.push_back(layoutReport(view, LayoutContext()));
    documents.push_back(layoutReport(view, LayoutContext()));
    return documents;
}

QSpinBox *pageField(const PrintPreview &preview) {
    return preview.findChild<QSpinBox *>(QStringLiteral("pagina"));
}

// What the page field shows.
QString pageLabel(const PrintPreview &preview) {
    // QSpinBox's text() includes prefix and suffix, so the whole "Página 1 de 4" can be compared.
    return pageField(preview)->text();
}

TEST(PrintPreview, NavigatesEveryPageOfEveryDocument) {
    PrintPreview preview(twoDocuments());
    QSignalSpy changed(&preview, &PrintPreview::currentPageChanged);
    EXPECT_EQ(preview.pageCount(), 4);
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_EQ(pageLabel(preview), QStringLiteral("Página 1 de 4"));
    preview.nextPage();
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 3);
    // A page out of range goes to the nearest end: 99 to page 4, and 0 further down to page 1.
    preview.setCurrentPage(99);
    EXPECT_EQ(preview.currentPage(), 4);
    EXPECT_EQ(pageLabel(preview), QStringLiteral("Página 4 de 4"));
    preview.nextPage();  // stays on the last page
    EXPECT_EQ(preview.currentPage(), 4);
    preview.setCurrentPage(0);
    EXPECT_EQ(preview.currentPage(), 1);
    // Two steps forward, the jump to 4 and the return to 1 make four signals. The nextPage on the
    // last page changes nothing and sends none.
    EXPECT_EQ(changed.count(), 4);
}

TEST(PrintPreview, ThePageShownIsNamedByItsNumber) {
    PrintPreview preview(twoDocuments());
    preview.show();
    preview.setCurrentPage(3);
    static const QRegularExpression pageName(QStringLiteral("^Página \\d+ de \\d+$"));
    QStringList pages;  // the names of the interfaces that are no label
    // Labels are left out by their StaticText role. Page 3 is chosen because a name never updated
    // would still say 1.
    test::forEachAccessible(QAccessible::queryAccessibleInterface(&preview),
                            [&pages](QAccessibleInterface *a) {
                                if (a->role() != QAccessible::StaticText &&
                                    pageName.match(a->text(QAccessible::Name)).hasMatch())
                                    pages.append(a->text(QAccessible::Name));
                            });
    // The sheet and the page field.
    EXPECT_EQ(pages,
              (QStringList{QStringLiteral("Página 3 de 4"), QStringLiteral("Página 3 de 4")}));
}

TEST(PrintPreview, ZoomScalesTheSheetWithinLimits) {
    PrintPreview preview(twoDocuments());
    preview.resize(800, 600);
    preview.show();
    QWidget *sheet = nullptr;
    // The sheet has no object name to search by; it is told by its fixed size, with equal minimum
    // and maximum, and by a width over 100 that leaves out small fixed widgets.
    for (QWidget *w : preview.findChildren<QWidget *>()) {
        if (w->minimumSize() == w->maximumSize() && w->minimumWidth() > 100)
            sheet = w;
    }
    ASSERT_TRUE(sheet);
    // At 96 dpi the expected width is 21 / 2.54 * 96, about 794 pixels.
    const int width = sheet->width();
    // A4 portrait, 21 cm, at the screen's resolution.
    EXPECT_NEAR(width, 21.0 / 2.54 * sheet->logicalDpiX(), 2);
    preview.setZoom(2.0);
    EXPECT_NEAR(sheet->width(), 2 * width, 2);
    // Zoom is held between 0.25 and 4. One step out divides by 1.25, so 4 becomes 3.2.
    preview.setZoom(100.0);
    EXPECT_DOUBLE_EQ(preview.zoom(), 4.0);
    preview.zoomOut();
    EXPECT_DOUBLE_EQ(preview.zoom(), 4.0 / 1.25);
    preview.setZoom(0.01);
    EXPECT_DOUBLE_EQ(preview.zoom(), 0.25);
}

TEST(PrintPreview, PageDownAndPageUpTurnThePagesWhereverTheFocusIs) {
    PrintPreview preview(twoDocuments());
    preview.resize(800, 600);
    preview.show();
    // A widget gets the keyboard focus only in an active window, so the test waits for that before
    // it sets the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    QScrollArea *scroll = preview.findChild<QScrollArea *>();
    scroll->setFocus();
    // A scroll area uses these keys itself to scroll, so the preview must take them first. Two
    // presses go from 1 to 3, and Page Up sent to the viewport goes back to 2.
    QTest::keyClick(scroll, Qt::Key_PageDown);
    QTest::keyClick(scroll, Qt::Key_PageDown);
    EXPECT_EQ(preview.currentPage(), 3);
    QTest::keyClick(scroll->viewport(), Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), 2);
}

// Home and End go to the first and the last page from the sheet; in the page field they move
// in its text, where a number typed and confirmed is the page shown.
TEST(PrintPreview, HomeEndAndThePageFieldGoToThePageAsked) {
    PrintPreview preview(twoDocuments());
    preview.resize(800, 600);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    QScrollArea *scroll = preview.findChild<QScrollArea *>();
    scroll->setFocus();
    QTest::keyClick(scroll, Qt::Key_End);
    EXPECT_EQ(preview.currentPage(), 4);
    EXPECT_EQ(pageLabel(preview), QStringLiteral("Página 4 de 4"));
    QTest::keyClick(scroll, Qt::Key_Home);
    EXPECT_EQ(preview.currentPage(), 1);

    QSpinBox *field = pageField(preview);
    field->setFocus();
    // selectAll takes only the number, not the text around it, so the typed 3 replaces it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("3"));
    EXPECT_EQ(preview.currentPage(), 1);  // not before it is confirmed
    // In the field End moves the cursor. Taken as the preview's own key it would jump to page 4.
    QTest::keyClick(field, Qt::Key_End);
    EXPECT_EQ(preview.currentPage(), 1);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(preview.currentPage(), 3);
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Página 3 de 4"));
    // The field must go on following the page after it has been typed in.
    preview.nextPage();
    EXPECT_EQ(pageLabel(preview), QStringLiteral("Página 4 de 4"));
}

TEST(PrintPreview, FitToPageShowsTheWholeSheetAndPrintAsksTheHost) {
    PrintPreview preview(twoDocuments());
    preview.resize(800, 600);
    preview.show();
    preview.findChild<QToolButton *>(QStringLiteral("pagina_inteira"))->click();
    const QWidget *viewport = preview.findChild<QScrollArea *>()->viewport();
    QWidget *sheet = preview.findChild<QScrollArea *>()->widget();
    EXPECT_LE(sheet->height(), viewport->height());
    EXPECT_LE(sheet->width(), viewport->width());
    // Together with the limits above, this asks for the largest sheet that fits, not just a small
    // one.
    EXPECT_GT(sheet->height(), viewport->height() * 9 / 10);  // A4 portrait: the height decides
    // At 96 dpi an A4 sheet is about 1123 pixels high at zoom 1, well over the 600 of the window.
    EXPECT_LT(preview.zoom(), 1.0);

    QSignalSpy print(&preview, &PrintPreview::printRequested);
    preview.findChild<QToolButton *>(QStringLiteral("imprimir"))->click();
    EXPECT_EQ(print.count(), 1);
}

TEST(PrintPreview, NoPagesShowsAnEmptySheet) {
    PrintPreview preview({});
    EXPECT_EQ(preview.pageCount(), 0);
    // Page 0 stands for no page, and nextPage must not leave it.
    EXPECT_EQ(preview.currentPage(), 0);
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(pageLabel(preview), QStringLiteral("Página 0 de 0"));
}

// Global because Qt's message handler is a plain function pointer: the lambda that fills it cannot
// capture anything.
QStringList g_warnings;

TEST(PrintPreview, NoPagesRaisesNoSizeWarning) {
    g_warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                g_warnings << text;
        });
    {
        // The inner block destroys the preview while the handler is still in place, so warnings
        // given on the way out are caught too.
        PrintPreview preview({});
        EXPECT_EQ(preview.findChild<QScrollArea *>()->widget()->maximumSize(), QSize(0, 0));
    }
    // Put back before the check, so that later tests do not write into this list.
    qInstallMessageHandler(previous);
    // Only warnings that mention "size" count; others, such as those of the platform, do not fail
    // the test.
    EXPECT_TRUE(g_warnings.filter(QStringLiteral("size")).isEmpty())
        << g_warnings.join(u'\n').toStdString();
}

}  // namespace
}  // namespace fv
