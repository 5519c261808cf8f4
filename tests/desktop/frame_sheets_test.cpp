// The frame's sheets as windows: kept through new settings, lists that follow their sheet's size,
// tiling and cascading inside the frame, a second sheet off the first, the frame's own size and
// place kept between runs.
#include "desktop/frame_fixture.h"
#include "platform/dataview/render/dataview_widget.h"
#include "platform/dataview/render/print_preview.h"
#include "platform/host/desktop/menu_binder.h"
#include "platform/host/desktop/prompt_dialog.h"
#include "platform/host/desktop/response_dialog.h"
#include "platform/host/desktop/settings_dialog.h"
#include "platform/host/desktop/sheet_window.h"
#include "platform/host/desktop/status_panel.h"
#include "platform/host/w_sheet_man_universal.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace fv {
namespace {

using test::answerBox;
using test::FrameTest;
using test::openFromMenu;

// A sheet's window is the content of its MDI sub-window, so the parent is the window that gets
// moved and resized.
QMdiSubWindow *subWindowOf(MainFrame &frame, const w_sheet_man_universal *sheet) {
    return qobject_cast<QMdiSubWindow *>(frame.sheetWindow(sheet)->parentWidget());
}

// Gives the widget that draws the list, not the sheet's data control; its size and scroll bars are
// what these tests look at.
DataViewWidget *listOf(MainFrame &frame, const w_sheet_man_universal *sheet) {
    return frame.sheetWindow(sheet)->controlWidget(QStringLiteral("dw_1"));
}

// Answers the settings dialog: change edits it, then OK.
ModalAnswers::Step acceptSettings(std::function<void(SettingsDialog &)> change = {}) {
    // An empty function counts as false, so without an argument the dialog is confirmed just as it
    // opened.
    return [change](QWidget *w) {
        auto *dialog = qobject_cast<SettingsDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        if (change)
            change(*dialog);
        dialog->accept();
    };
}

// Opens the sheets that ask nothing: the inactive holders (count - 1 times) and the holders of
// every responsibility.
std::vector<w_sheet_man_universal *> openSheets(MainFrame &frame, int count) {
    // For a count of 3 this opens the inactive holders twice and the responsibilities once. The
    // returned order is the opening order, so back() is the active sheet.
    std::vector<w_sheet_man_universal *> sheets;
    for (int i = 0; i + 1 < count; ++i)
        sheets.push_back(test::openFromMenu(frame, QStringLiteral("w_con_inativos")));
    sheets.push_back(
        test::openFromMenu(frame, QStringLiteral("w_con_responsavel_responsabilidade")));
    return sheets;
}

TEST_F(FrameTest, SettingsOkKeepsEveryOpenSheetAndAppliesWhatChanged) {
    // Each round has a frame of its own but shares the store, so the second starts with the PDF
    // folder the first one saved. SCOPED_TRACE adds the count to a failure message.
    for (const int count : {2, 3}) {
        SCOPED_TRACE(count);
        const std::unique_ptr<MainFrame> frame = makeFrame();
        ASSERT_TRUE(frame->connectDatabase());
        const std::vector<w_sheet_man_universal *> sheets = openSheets(*frame, count);
        // Kept for comparison after the dialog has been confirmed.
        const long rows = listOf(*frame, sheets.back())->dataView().rowCount();

        // Unchanged: nothing closes, nothing is retrieved again, no new connection is made.
        {
            ModalAnswers answers({acceptSettings()});
            frame->editSettings();
            EXPECT_EQ(answers.pending(), 0);
        }
        // Lets deferred deletions happen first, so that a sheet closed by the dialog could not
        // still pass as open.
        flush();
        // The vectors hold pointers, so equality means the same sheet objects in the same order,
        // not ones opened again.
        EXPECT_EQ(frame->session().sheets().sheets(), sheets);
        EXPECT_EQ(frame->mdiArea()->subWindowList().size(), count);
        EXPECT_EQ(frame->session().sheets().active(), sheets.back());
        ASSERT_NE(frame->sheetMenu(), nullptr);
        EXPECT_EQ(frame->sheetMenu()->action(QStringLiteral("m_arq.m_imp"))->isEnabled(), true);
        EXPECT_EQ(listOf(*frame, sheets.back())->dataView().rowCount(), rows);
        EXPECT_TRUE(frame->session().sqlca().isConnected());

        // A new PDF folder: the sheets stay and the next print goes there.
        const QString folder = dir.filePath(QStringLiteral("outra-%1").arg(count));
        QDir().mkpath(folder);
        {
            // The lambda takes folder by reference, which is fine because the dialog is answered
            // within this block.
            ModalAnswers answers(
                {acceptSettings([&](SettingsDialog &d) { d.pdfFolderEdit()->setText(folder); })});
            frame->editSettings();
        }
        EXPECT_EQ(frame->session().sheets().sheets(), sheets);
        frame->sheetMenu()->action(QStringLiteral("m_arq.m_imp"))->trigger();
        // The count is part of the folder's name, so each round prints into an empty folder and
        // exactly one file is expected.
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
        // The new folder has reached the store as well, not just the running frame.
        EXPECT_EQ(store.host().pdfFolder, folder);
    }  // the frame goes with its sheets open
}

TEST_F(FrameTest, ANewConnectionInTheSettingsReconnectsAndKeepsTheSheets) {
    // A copy holds the same data under another path, so the connection changes while the contents
    // stay the same.
    const QString copy = dir.filePath(QStringLiteral("copia.sqlite"));
    ASSERT_TRUE(QFile::copy(demoDb(), copy));
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    const std::vector<w_sheet_man_universal *> sheets = openSheets(*frame, 2);

    ModalAnswers answers({acceptSettings([&](SettingsDialog &d) { d.fileEdit()->setText(copy); })});
    frame->editSettings();
    EXPECT_EQ(answers.pending(), 0);
    flush();
    EXPECT_EQ(frame->session().sheets().sheets(), sheets);
    EXPECT_TRUE(frame->session().sqlca().isConnected());
    // The path in the status bar proves that the frame moved to the copy; being connected would
    // also be true of the old file.
    EXPECT_TRUE(frame->statusPanel()->connectionField()->text().contains(copy))
        << frame->statusPanel()->connectionField()->text().toStdString();
}

TEST_F(FrameTest, TheListFollowsTheSheetsSizeAndScrollsBothWaysWhenSmaller) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    // The individual screen's sheet is resizable; 00002001 has several forms.
    ModalAnswers answers({[](QWidget *w) {
        auto *prompt = qobject_cast<PromptDialog *>(w);
        ASSERT_NE(prompt, nullptr);
        prompt->edit()->setText(QStringLiteral("2001"));
        prompt->accept();
    }});
    w_sheet_man_universal *sheet = openFromMenu(*frame, QStringLiteral("w_con_individual"));
    ASSERT_NE(sheet, nullptr);
    // A sheet of fixed size would not exercise any of what follows.
    ASSERT_TRUE(sheet->window.resizable);
    DataViewWidget *list = listOf(*frame, sheet);
    ASSERT_GT(list->dataView().rowCount(), 1);
    QMdiSubWindow *window = subWindowOf(*frame, sheet);
    // The size the list has when the sheet opens, against which the growth is measured.
    const QSize design = list->size();

    window->showMaximized();
    flush();
    const QSize area = frame->mdiArea()->viewport()->size();
    // The bounds are loose to leave room for the sub-window's border and title bar: in an area
    // 1000 pixels wide the list must be wider than 900. The multiplication comes first, so integer
    // division loses less than a pixel.
    EXPECT_GT(list->width(), area.width() * 9 / 10);
    EXPECT_GT(list->height(), area.height() * 8 / 10);
    EXPECT_GT(list->width(), design.width());

    // Leaves the maximised state before the new size is set.
    window->showNormal();
    window->resize(320, 240);
    flush();
    EXPECT_LT(list->width(), 320);
    EXPECT_TRUE(list->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    // A maximum above 0 means there is something to scroll to, which a visible bar alone does not
    // show.
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
}

TEST_F(FrameTest, TilingAndCascadingKeepTheSheetsInsideTheFrame) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    const std::vector<w_sheet_man_universal *> sheets = openSheets(*frame, 4);
    // Taken once the sheets are open, so that only the arranging can change them.
    const QSize frameSize = frame->size();
    const QRect area = frame->mdiArea()->viewport()->rect();

    frame->frameMenu()->action(QStringLiteral("m_janela.m_lado_a_lado"))->trigger();
    flush();
    EXPECT_EQ(frame->size(), frameSize);
    EXPECT_EQ(frame->mdiArea()->viewport()->rect(), area);
    QList<QRect> tiles;
    for (const w_sheet_man_universal *sheet : sheets) {
        // A sub-window's geometry is in the coordinates of the area's viewport, the same as those
        // of area, so the rectangles compare directly.
        const QRect tile = subWindowOf(*frame, sheet)->geometry();
        EXPECT_TRUE(area.contains(tile))
            << tile.x() << "," << tile.y() << " " << tile.width() << "x" << tile.height();
        // Each tile is held against the ones before it, so with four sheets all six pairs are
        // covered.
        for (const QRect &other : tiles)
            EXPECT_FALSE(tile.intersects(other));
        tiles.append(tile);
        // A tile is smaller than the inactive list: it scrolls.
        EXPECT_GT(listOf(*frame, sheet)->horizontalScrollBar()->maximum(), 0);
    }

    frame->frameMenu()->action(QStringLiteral("m_janela.m_cascata"))->trigger();
    flush();
    EXPECT_EQ(frame->size(), frameSize);
    QList<QPoint> corners;
    // Cascaded sheets may overlap, so only their corners have to differ: no sheet may sit exactly
    // at another's place.
    for (const w_sheet_man_universal *sheet : sheets) {
        const QRect place = subWindowOf(*frame, sheet)->geometry();
        EXPECT_TRUE(area.contains(place));
        EXPECT_FALSE(corners.contains(place.topLeft()));
        corners.append(place.topLeft());
    }
}

// A sheet larger than a small frame's area takes the area it has with its toolbar shown: the
// area scrolls neither way, the list alone does.
TEST_F(FrameTest, ASheetLargerThanTheAreaFitsItWithItsToolbarShown) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    frame->resize(640, 420);
    ASSERT_TRUE(frame->connectDatabase());
    w_sheet_man_universal *sheet = openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    ASSERT_NE(sheet, nullptr);
    flush();
    const QMdiArea *area = frame->mdiArea();
    EXPECT_TRUE(area->viewport()->rect().contains(subWindowOf(*frame, sheet)->geometry()));
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_TRUE(listOf(*frame, sheet)->horizontalScrollBar()->isVisible());
}

TEST_F(FrameTest, ASecondSheetOfTheSameScreenOpensOffTheFirst) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    frame->resize(1280, 800);  // room for both at their design size
    ASSERT_TRUE(frame->connectDatabase());
    const std::vector<w_sheet_man_universal *> sheets = openSheets(*frame, 3);
    const QPoint first = subWindowOf(*frame, sheets[0])->pos();
    const QPoint second = subWindowOf(*frame, sheets[1])->pos();
    EXPECT_GT(second.x(), first.x());
    EXPECT_GT(second.y(), first.y());
    EXPECT_EQ(subWindowOf(*frame, sheets[0])->size(), subWindowOf(*frame, sheets[1])->size());
}

// On a first start the frame, and the preview, open inside the screen's available area.
TEST_F(FrameTest, TheFirstSizesFitTheScreen) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    const QRect available = frame->screen()->availableGeometry();
    ASSERT_LT(available.width(), 1280);  // the test screen is smaller than the frame's wish
    EXPECT_LE(frame->frameGeometry().width(), available.width());
    EXPECT_LE(frame->frameGeometry().height(), available.height());
    openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    frame->previewAction()->trigger();
    const QWidget *preview = frame->findChild<PrintPreview *>()->window();
    EXPECT_LE(preview->frameGeometry().width(), available.width());
    EXPECT_LE(preview->frameGeometry().height(), available.height());
}

TEST_F(FrameTest, TheFrameKeepsItsSizeAndPlaceBetweenRuns) {
    QRect kept;
    {
        // The inner block closes and destroys the first frame before the second is made. The two
        // share only the fixture's store, so the geometry has to travel through it.
        const std::unique_ptr<MainFrame> frame = makeFrame();
        frame->setGeometry(QRect(70, 90, 1010, 650));
        flush();
        // Read back after the flush and not taken from the numbers above, since the window system
        // may adjust them.
        kept = frame->geometry();
        frame->close();
    }
    const std::unique_ptr<MainFrame> again = makeFrame();
    flush();
    EXPECT_EQ(again->geometry().size(), kept.size());
    EXPECT_EQ(again->geometry().topLeft(), kept.topLeft());
}

// A list that had the keyboard focus does not take its sheet back to the front when the frame
// is active again after a dialog of a newer sheet: its cancelled selection, then a find that
// finds nothing. The sheet opened last stays active, for the host and on the screen.
TEST_F(FrameTest, TheSheetOpenedLastStaysInFrontAfterItsDialogs) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    w_sheet_man_universal *inativos = openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    QTest::mouseClick(listOf(*frame, inativos), Qt::LeftButton, {}, QPoint(40, 140));
    ASSERT_TRUE(listOf(*frame, inativos)->hasFocus());
    openFromMenu(*frame, QStringLiteral("w_con_responsavel_responsabilidade"));

    // The window manager gives the frame back its activation once the dialog is gone.
    auto expectInFront = [&](const w_sheet_man_universal *sheet, const char *after) {
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        flush();
        EXPECT_EQ(frame->session().sheets().active(), sheet) << after;
        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), subWindowOf(*frame, sheet)) << after;
        EXPECT_TRUE(subWindowOf(*frame, sheet)->isAncestorOf(QApplication::focusWidget())) << after;
    };
    w_sheet_man_universal *atDate = nullptr;
    {
        ModalAnswers cancel({[](QWidget *w) {
            auto *dialog = qobject_cast<ResponseDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->reject();
        }});
        atDate = openFromMenu(*frame, QStringLiteral("w_con_responsabilidades"));
        EXPECT_EQ(cancel.pending(), 0);
    }
    expectInFront(atDate, "a cancelled selection");
    {
        ModalAnswers find({[](QWidget *w) {
            auto *dialog = qobject_cast<QInputDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->setTextValue(QStringLiteral("nada assim"));
            dialog->accept();
        }});
        frame->findAction()->trigger();
        EXPECT_EQ(find.pending(), 0);
    }
    expectInFront(atDate, "a find that found nothing");
}

}  // namespace
}  // namespace fv
