/*
 * Drives the dialog that shows where a process is now and lists its movements, through real
 * widgets over rows loaded for each test. Most tests open it directly with a process record and a
 * scripted host that records prints and status messages, then read its widgets or that record. The
 * last one goes through the desktop host instead, which finds the dialog in its registry, runs it
 * modally and hands the answer back in a message.
 */
#include "platform/host/desktop/w_con_carga_atual_proc_dialog.h"

#include "desktop/qt_application.h"
#include "platform/dataview/render/dataview_widget.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/scripted_host.h"
#include "support/process_movements.h"
#include "support/shipped_views_fixture.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace fv {
namespace {

// The dialog gets this date instead of the clock's, so the "(hoje)" expected beside 14/06/2024
// holds on whatever day the tests run.
const QDate kToday(2024, 6, 14);

class ConCargaAtualProcDialogTest : public test::ShippedViewsFixture {
  protected:
    void SetUp() override { loadRows(test::processMovementRows()); }

    // Returns the dialog once its window is exposed, since isVisible, the screen measures and the
    // simulated input need a shown window. The check is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value. The dialog keeps a pointer to the fixture's printer, so
    // it must not outlive the fixture.
    std::unique_ptr<w_con_carga_atual_proc_dialog> open(const s_parms &parm,
                                                        LayoutContext lists = {}) {
        auto dialog = std::make_unique<w_con_carga_atual_proc_dialog>(
            parm, DialogEnvironment{views, db->sqlca(), kToday, &printer, std::move(lists)});
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    test::OfficeLocale locale;
    ScriptedHost printer{HostScript{}, HostSettings{}};  // records the prints
};

TEST_F(ConCargaAtualProcDialogTest, ShowsTheProcessItsLocationAndItsMovements) {
    const auto dialog = open(test::processRecord(QStringLiteral("QAVI"), 2015, 123));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Localização Atual do Processo"));
    // The number is padded to five digits, 123 giving 00123, and the year follows it.
    EXPECT_EQ(dialog->heading()->text(), QStringLiteral("Processo E-26/008/00123/2015"));
    EXPECT_TRUE(dialog->location()->isVisible());
    EXPECT_FALSE(dialog->notice()->isVisible());
    EXPECT_EQ(dialog->unit()->text(), QStringLiteral("AUDIN - AUDITORIA INTERNA"));
    EXPECT_EQ(dialog->since()->text(), QStringLiteral("14/06/2024 09:30:00 (hoje)"));
    EXPECT_EQ(dialog->dispatch()->text(), QStringLiteral("DESPACHO 0533/2024 - PARA ARQUIVAMENTO"));
    ASSERT_TRUE(dialog->list()->isVisible());
    const DataView &list = dialog->list()->dataView();
    EXPECT_EQ(list.rowCount(), 3);
    // Row 1 holds movement 3 of the three, so the list does not begin with the first movement.
    EXPECT_EQ(list.getItemNumber(1, QStringLiteral("seq_movimentacao")), 3);
    EXPECT_TRUE(dialog->printButton()->isEnabled());
}

// The window fits its screen with the list whole across, its last column and the footer's page
// number in sight without scrolling: smaller than designed on a screen narrower than the list.
TEST_F(ConCargaAtualProcDialogTest, TheMovementsListShowsWholeAcrossInsideTheScreen) {
    const auto dialog = open(test::processRecord(QStringLiteral("QAVI"), 2015, 123));
    // Lets pending layout and resize events run before the sizes are read.
    QCoreApplication::processEvents();
    const QRect screen = dialog->screen()->availableGeometry();
    EXPECT_LE(dialog->width(), screen.width());
    EXPECT_LE(dialog->height(), screen.height());
    DataViewWidget *list = dialog->list();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(list->contentWidth(), list->viewport()->width());
    // The screen here is narrower than the list as designed.
    EXPECT_LT(list->zoom(), 1.0);
    // The lower bound keeps the zoom from shrinking the list more than it must: in a viewport 1000
    // wide, the content has to be wider than 900.
    EXPECT_GT(list->contentWidth(), list->viewport()->width() * 9 / 10);
}

TEST_F(ConCargaAtualProcDialogTest, AProcessWithoutMovementsSaysSoAndPrintsNothing) {
    const auto dialog = open(test::processRecord(QStringLiteral("QAVI"), 2015, 999));
    EXPECT_EQ(dialog->heading()->text(), QStringLiteral("Processo E-26/008/00999/2015"));
    // The notice takes the place of the location and the list, so exactly one side of this pair
    // may be visible.
    EXPECT_FALSE(dialog->location()->isVisible());
    EXPECT_TRUE(dialog->notice()->isVisible());
    EXPECT_EQ(
        dialog->notice()->text(),
        QStringLiteral("Nenhuma movimentação registrada para o processo E-26/008/00999/2015."));
    EXPECT_FALSE(dialog->list()->isVisible());
    EXPECT_FALSE(dialog->printButton()->isEnabled());
}

TEST_F(ConCargaAtualProcDialogTest, ImprimirPrintsTheMovementsListThroughTheHost) {
    const auto dialog = open(test::processRecord(QStringLiteral("QAVI"), 2015, 123));
    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    const QList<PrintEntry> prints = printer.record().entries<PrintEntry>();
    // Stops the test here if nothing was recorded, because at(0) on an empty list is out of range.
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints.at(0).mode, PrintEntry::Mode::Record);
    ASSERT_EQ(prints.at(0).views.size(), 1);
    EXPECT_EQ(prints.at(0).views.at(0).view, QStringLiteral("d_carga_atual_proc"));
    EXPECT_EQ(prints.at(0).views.at(0).rows, 3);
    EXPECT_TRUE(dialog->isVisible()) << "printing keeps the window open";
}

TEST_F(ConCargaAtualProcDialogTest, TheListLooksItsLogoUpInTheHostsBitmapFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LayoutContext lists;
    // The folder is new and holds no bitmap, so the lookup fails and the status message reveals
    // the full path that was tried.
    lists.bitmapFolder = folder.path();
    const auto dialog = open(test::processRecord(QStringLiteral("QAVI"), 2015, 123), lists);
    // repaint paints at once, without waiting for the event loop, so the message is recorded
    // before the next line reads it. Exactly one is expected, even if the list was already painted
    // when the window was shown.
    dialog->list()->repaint();
    const QList<StatusEntry> told = printer.record().entries<StatusEntry>();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(
        told.at(0).text.contains(QDir(folder.path()).filePath(QStringLiteral("Velmlogo.bmp"))))
        << told.at(0).text.toStdString();
}

TEST_F(ConCargaAtualProcDialogTest, FecharConfirmsEscAndTheTitleBarCancel) {
    s_parms passed = test::processRecord(QStringLiteral("QAVI"), 2015, 123);
    // A marker in the record shows that the dialog hands back what it was given, not a fresh
    // record with only the flag set.
    passed.string_arg[2] = QStringLiteral("kept");
    struct Case {
        const char *how;
        // A plain function pointer is enough, as the lambdas below capture nothing and get the
        // dialog as their argument.
        void (*close)(w_con_carga_atual_proc_dialog &);
        bool cancelado;
    };
    const Case cases[] = {
        {"Fechar",
         [](w_con_carga_atual_proc_dialog &d) {
             QTest::mouseClick(d.closeButton(), Qt::LeftButton);
         },
         false},
        {"Esc", [](w_con_carga_atual_proc_dialog &d) { QTest::keyClick(&d, Qt::Key_Escape); },
         true},
        {"title bar", [](w_con_carga_atual_proc_dialog &d) { d.close(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        const auto dialog = open(passed);
        c.close(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        // Only cancelado may differ from the record passed in: false after the Fechar button, true
        // after Esc or the title bar.
        s_parms expected = passed;
        expected.cancelado = c.cancelado;
        EXPECT_EQ(dialog->returned(), expected);
    }
}

TEST_F(ConCargaAtualProcDialogTest, TheDesktopHostOpensItFromItsRegistry) {
    HostSettings settings;
    DesktopHost host(views, db->sqlca(), settings, shippedResponseDialogs({}));
    MessageObject message;
    QString heading;
    // The answer has to be in place before OpenWithParm, which does not return until the modal
    // dialog is closed. It copies the heading out while the dialog still exists, then closes it
    // with the button.
    ModalAnswers answers({[&](QWidget *modal) {
        auto *dialog = qobject_cast<w_con_carga_atual_proc_dialog *>(modal);
        // A failed ASSERT leaves only this lambda, not the test, so the checks after OpenWithParm
        // would still run.
        ASSERT_NE(dialog, nullptr);
        heading = dialog->heading()->text();
        EXPECT_TRUE(dialog->printButton()->isEnabled()) << "the host prints for it";
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    }});
    host.OpenWithParm(QStringLiteral("w_con_carga_atual_proc"),
                      test::processRecord(QStringLiteral(""), 2013, 2345), message);
    // No answer left over means the modal dialog did appear and was answered; without this the
    // lambda's checks could be skipped unnoticed.
    EXPECT_EQ(answers.pending(), 0);
    EXPECT_EQ(heading, QStringLiteral("Processo 02345/2013"));
    // The record has to be valid before get reads it; closing with the button then leaves
    // cancelado false, as in the direct test.
    ASSERT_TRUE(message.PowerObjectParm.isValid());
    EXPECT_FALSE(message.PowerObjectParm.get().cancelado);
}

}  // namespace
}  // namespace fv
