// The frame's commands as people use them: what cannot act is disabled, an empty list says why
// nothing printed, the shortcuts, Janela's list of sheets, Refazer consulta, find in the list,
// the status bar's fields and the print button of the preview.
#include "desktop/frame_fixture.h"
#include "platform/dataview/render/dataview_widget.h"
#include "platform/dataview/render/print_preview.h"
#include "platform/host/desktop/menu_binder.h"
#include "platform/host/desktop/prompt_dialog.h"
#include "platform/host/desktop/sheet_window.h"
#include "platform/host/desktop/status_panel.h"
#include "platform/host/u_dwi.h"
#include "platform/host/u_serv_univ.h"
#include "platform/host/w_sheet_man_universal.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace fv {
namespace {

using test::answerBox;
using test::answerPrompt;
using test::FrameTest;
using test::openFromMenu;

// The path of the print-report item in a sheet's menu. The same path finds its menu entry through
// action() and its toolbar button through button(), two objects whose states can differ.
const QString kPrintReport = QStringLiteral("m_funcoes1.m_imprimerelatrio");

// The sheet's main list, by reference. The sheet must not be null: a test that may have failed to
// open one checks that first.
u_dwi &listOf(const w_sheet_man_universal *sheet) {
    return *sheet->iu_serv_univ->mainControl();
}

// The at-date screen with its selection cancelled: an empty list.
w_sheet_man_universal *openEmptyAtDate(MainFrame &frame) {
    // The queued answer has to outlive the opening of the screen. It does, as the return value is
    // worked out before the local object is destroyed.
    ModalAnswers cancel({[](QWidget *w) {
        auto *dialog = qobject_cast<ResponseDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    }});
    return test::openFromMenu(frame, QStringLiteral("w_con_responsabilidades"));
}

// Fills the find prompt and accepts it. The text is captured by value because the step runs only
// when the prompt opens.
ModalAnswers::Step answerFind(const QString &text) {
    return [text](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue(text);
        dialog->accept();
    };
}

TEST_F(FrameTest, CommandsThatCannotActAreDisabledAndTheMenusKeepTheirItems) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    // The frame's menu is a different binder from the sheet's. It is looked at again through this
    // pointer once a sheet is open, to see that arranging windows has become possible.
    MenuBinder *frameMenu = frame->frameMenu();
    // No sheet: nothing to print, close or arrange.
    for (const char *path : {"m_arq.m_imp", "m_arq.m_fechar", "m_janela.m_lado_a_lado"})
        EXPECT_FALSE(frameMenu->action(QLatin1String(path))->isEnabled()) << path;
    EXPECT_FALSE(frame->requeryAction()->isEnabled());
    EXPECT_TRUE(frameMenu->action(QStringLiteral("m_arq.m_sair"))->isEnabled());

    // The inactive holders: a query tool deletes and saves nothing, and this screen's
    // print-report command has no script. The items keep their visibility.
    openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    MenuBinder *sheetMenu = frame->sheetMenu();
    ASSERT_NE(sheetMenu, nullptr);
    // Enabled and visible are checked apart: a command that cannot act stays in its place, greyed,
    // rather than vanishing from the menu.
    for (const char *path : {"m_arq.m_exc", "m_arq.m_gra", "m_funcoes1.m_imprimerelatrio"}) {
        EXPECT_FALSE(sheetMenu->action(QLatin1String(path))->isEnabled()) << path;
        EXPECT_TRUE(sheetMenu->action(QLatin1String(path))->isVisible()) << path;
    }
    EXPECT_FALSE(sheetMenu->button(kPrintReport)->isEnabled());
    EXPECT_TRUE(sheetMenu->button(kPrintReport)->isVisible());
    EXPECT_TRUE(sheetMenu->action(QStringLiteral("m_arq.m_imp"))->isEnabled());
    // The submenu itself stays enabled although its print-report item is disabled, because that
    // item is still visible and the menu has something to show.
    EXPECT_TRUE(sheetMenu->action(QStringLiteral("m_funcoes1"))->isEnabled());
    EXPECT_TRUE(frameMenu->action(QStringLiteral("m_janela.m_lado_a_lado"))->isEnabled());
    EXPECT_TRUE(frame->requeryAction()->isEnabled());

    // The at-date screen hides its print-report entry: Funções would open empty.
    openEmptyAtDate(*frame);
    // Fetched again, since another sheet is active now and sheetMenu() answers for the active one.
    sheetMenu = frame->sheetMenu();
    EXPECT_FALSE(sheetMenu->action(QStringLiteral("m_funcoes1"))->isEnabled());
    EXPECT_TRUE(sheetMenu->button(kPrintReport)->isEnabled());  // its button prints
}

TEST_F(FrameTest, PrintReportOnAnEmptyListSaysWhyNothingPrinted) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    const w_sheet_man_universal *sheet = openEmptyAtDate(*frame);
    ASSERT_EQ(listOf(sheet).RowCount(), 0);
    // Triggered through the toolbar button, which stays enabled on this screen even with an empty
    // list. The command itself has to notice that there are no rows.
    frame->sheetMenu()->button(kPrintReport)->trigger();
    flush();
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              QStringLiteral("Nada foi impresso: a lista não tem registros."));
    // The message alone would not prove it, so the PDF folder must be empty as well.
    EXPECT_TRUE(pdfs().isEmpty());
}

TEST_F(FrameTest, TheShortcutsReachTheirCommands) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    // Qt delivers shortcuts to the active window, so no key press below would reach its command
    // before the frame is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // The opening order sets up the key presses that follow: the second sheet is on top, and each
    // step below depends on which sheet the one before it left active.
    w_sheet_man_universal *first = openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    w_sheet_man_universal *second =
        openFromMenu(*frame, QStringLiteral("w_con_responsavel_responsabilidade"));
    ASSERT_EQ(frame->session().sheets().active(), second);
    // Presses a key as the user would, on the widget with the focus, or on the frame when nothing
    // has it. The flush afterwards lets a closed sheet really go before the test looks at the list
    // of sheets.
    const auto keys = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        frame->activateWindow();  // back from a dialog, as the window manager does
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : frame.get(), static_cast<Qt::Key>(key), modifiers);
        flush();
    };

    // Ctrl+P prints the active sheet. The file is named after the second sheet's list, which shows
    // that the first one was not printed.
    keys(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(pdfs(), QStringList{QStringLiteral("d_con_responsavel_responsab-1.pdf")});

    // With two sheets open, one step from the second leads to the first.
    keys(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(frame->session().sheets().active(), first);

    // Ctrl+W closes the sheet that Ctrl+Tab brought forward, so the second remains. Ctrl+F4 then
    // closes that one and leaves none.
    keys(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(frame->session().sheets().sheets(), std::vector<w_sheet_man_universal *>{second});
    keys(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(frame->session().sheets().sheets().empty());

    // F5: the individual screen asks its number again, on the same sheet.
    {
        // One prompt for the opening and one for the requery: 2001 is answered by the menu command
        // and 2003 by F5. If F5 asked nothing, the second answer would still be pending.
        ModalAnswers answers(
            {answerPrompt(QStringLiteral("2001")), answerPrompt(QStringLiteral("2003"))});
        w_sheet_man_universal *individual =
            openFromMenu(*frame, QStringLiteral("w_con_individual"));
        ASSERT_NE(individual, nullptr);
        keys(Qt::Key_F5);
        EXPECT_EQ(answers.pending(), 0);
        EXPECT_EQ(frame->session().sheets().sheets(),
                  std::vector<w_sheet_man_universal *>{individual});
        // The title shows the number padded to eight digits, so 2003 appears as 00002003. Finding
        // it there proves that the sheet took the second answer and not the first.
        EXPECT_TRUE(individual->Title().contains(QStringLiteral("00002003")))
            << individual->Title().toStdString();
    }

    // Ctrl+F asks what to find.
    {
        ModalAnswers answers({[](QWidget *w) {
            auto *dialog = qobject_cast<QInputDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->reject();
        }});
        keys(Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(answers.pending(), 0);
    }
}

// A sheet with a control menu (the responsibilities at a date) as one without (the inactive).
TEST_F(FrameTest, CtrlWClosesASheetWithAControlMenuAsAnyOther) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    for (const QString &screen :
         {QStringLiteral("w_con_inativos"), QStringLiteral("w_con_responsabilidades")}) {
        {
            // Serves both screens of the loop. The inactive holders open without a dialog and
            // leave the step unused, which is why pending() is not checked here.
            ModalAnswers cancel({[](QWidget *w) { static_cast<QDialog *>(w)->reject(); }});
            openFromMenu(*frame, screen);
        }
        const w_sheet_man_universal *sheet = frame->session().sheets().active();
        ASSERT_NE(sheet, nullptr) << screen.toStdString();
        // After a dialog has closed the frame may not be the active window, and the shortcut needs
        // it to be.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : frame.get(), Qt::Key_W, Qt::ControlModifier);
        flush();
        // Each pass must end with no sheet open, so the second screen also starts from an empty
        // frame.
        EXPECT_TRUE(frame->session().sheets().sheets().empty()) << screen.toStdString();
    }
}

TEST_F(FrameTest, JanelaListsTheOpenSheetsAndBringsTheChosenOneForward) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    w_sheet_man_universal *first = openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    w_sheet_man_universal *second =
        openFromMenu(*frame, QStringLiteral("w_con_responsavel_responsabilidade"));
    QMenu *janela = frame->frameMenu()->submenu(QStringLiteral("m_janela"));
    ASSERT_NE(janela, nullptr);
    for (int shown = 0; shown < 2; ++shown) {  // listed anew each time, never twice
        // The signal is emitted by hand, as the menu is not really opened here. The entries for
        // the sheets are brought up to date when it arrives.
        Q_EMIT janela->aboutToShow();
        QStringList entries;
        QList<QAction *> sheets;
        for (QAction *a : janela->actions()) {
            // The sheets' entries are told from the menu's other commands by being checkable.
            if (a->isCheckable()) {
                entries.append(a->text());
                sheets.append(a);
            }
        }
        // The number in front is the sheet's place in opening order and also its access key: the
        // first gets "&1 " and the second "&2 ". A list that grew at each showing would have four
        // entries in the second pass.
        ASSERT_EQ(entries, (QStringList{QStringLiteral("&1 ") + first->Title(),
                                        QStringLiteral("&2 ") + second->Title()}));
        // The mark follows the active sheet, here the second, as it was opened last.
        EXPECT_FALSE(sheets[0]->isChecked());
        EXPECT_TRUE(sheets[1]->isChecked());
    }
    // The entry is looked up once more by its number, as the list collected above ended with its
    // loop. actions() returns a copy, so the loop does not walk the menu's own list while an entry
    // acts.
    for (QAction *a : janela->actions()) {
        if (a->isCheckable() && a->text().startsWith(QStringLiteral("&1 ")))
            a->trigger();
    }
    // Two records of the active sheet must agree: the session's and the window area's. The sheet
    // window sits inside its MDI subwindow, hence the parentWidget() in the comparison.
    EXPECT_EQ(frame->session().sheets().active(), first);
    EXPECT_EQ(static_cast<QWidget *>(frame->mdiArea()->activeSubWindow()),
              frame->sheetWindow(first)->parentWidget());
}

TEST_F(FrameTest, FindMakesTheNextRowThatShowsTheTextCurrent) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    const w_sheet_man_universal *sheet = openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    u_dwi &list = listOf(sheet);
    const QString column = QStringLiteral("vw_servd_nom_resum_servidor");
    // Row 5 is read below, so the list must reach that far.
    ASSERT_GT(list.RowCount(), 5);
    // The name of row 5, in lower case: found at its first row from the current row (1) on.
    const QString name = list.GetItemString(5, column);
    // Works out the answer independently of the search. An earlier row may contain the same name:
    // if row 3 did, the search would have to stop at 3 and not at 5. The loop ends at row 5 at the
    // latest.
    long expected = 1;
    while (!list.GetItemString(expected, column).contains(name))
        ++expected;
    {
        // Lower case on purpose, so that a match shows that the search disregards case.
        ModalAnswers answers({answerFind(name.toLower())});
        frame->findAction()->trigger();
        EXPECT_EQ(answers.pending(), 0);
    }
    EXPECT_EQ(list.GetRow(), expected);
    const DataViewWidget *widget = frame->sheetWindow(sheet)->controlWidget(QStringLiteral("dw_1"));
    // Maps the centre of the found row's rectangle back to a row, which checks that the widget has
    // scrolled to it and not merely that the current row has changed.
    EXPECT_EQ(widget->rowAt(widget->rowRect(expected).center()), expected);  // in sight

    // Without accents, from the next row on, round to the top: the next "GRAÇA".
    {
        ModalAnswers answers({answerFind(QStringLiteral("das gracas"))});
        frame->findAction()->trigger();
    }
    // Steps first and tests afterwards, so the current row is the last one to be considered. The
    // remainder makes the 1-based rows go round: with 10 rows, 9 leads to 10 and 10 leads to 1.
    // The demo list has to contain such a name for the loop to end.
    long graca = expected;
    do
        graca = graca % list.RowCount() + 1;
    while (!list.GetItemString(graca, column).contains(QStringLiteral("DAS GRAÇAS")));
    EXPECT_EQ(list.GetRow(), graca);

    {
        ModalAnswers answers({answerFind(QStringLiteral("ninguém com este nome"))});
        frame->findAction()->trigger();
    }
    // A search without a match leaves the current row where it was.
    EXPECT_EQ(list.GetRow(), graca);
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              QStringLiteral("\"ninguém com este nome\" não foi encontrado na lista."));
}

// The frame says the demo database in its title and status bar, and nothing of it on any other
// database: here a copy of the demo file without its mark.
TEST_F(FrameTest, TheTitleAndStatusBarSayTheDemoDatabaseOnItAlone) {
    const QString copy = dir.filePath(QStringLiteral("copia.sqlite"));
    // Works on a copy because the demo file is shared by all tests of the suite and must keep its
    // mark.
    ASSERT_TRUE(QFile::copy(demoDb(), copy));
    {
        // Has a connection name of its own, apart from the connections the frame opens.
        const QString name = QStringLiteral("unmark");
        {
            // The database and query objects live in this inner block because removeDatabase()
            // must come after the last of them is gone. Qt otherwise warns that the connection is
            // still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(copy);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // The mark is the application id in the SQLite file's header, and 0 is the value of a
            // file that had none set. Nothing else in the copy changes, so the mark alone decides
            // what the title says.
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA application_id = 0")));
        }
        QSqlDatabase::removeDatabase(name);
    }
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Ferrovane - Banco de demonstração"));

    ConnectionSettings other;
    // The same frame connects a second time with the settings changed in the store, so the title
    // must also lose the demo text and not just start without it.
    other.file = copy;
    store.setConnection(other);
    ASSERT_TRUE(frame->connectDatabase());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Ferrovane"));
    EXPECT_EQ(frame->statusPanel()->connectionField()->text(),
              QStringLiteral("Conectado: arquivo SQLite %1").arg(copy));
}

// On a 1024 px screen a long file path in the connection field leaves the message its room.
TEST_F(FrameTest, TheConnectionFieldLeavesTheMessageTwoThirdsOfTheBar) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    StatusPanel *status = frame->statusPanel();
    // The folder name has 18 characters and is repeated 8 times, which gives 144 for that part
    // alone, far more than a third of the bar can show.
    const QString described = QStringLiteral("arquivo SQLite /home/%1/ferrovane.db")
                                  .arg(QStringLiteral("pasta-muito-longa/").repeated(8));
    status->setConnection(described);
    frame->resize(1000, 700);
    frame->show();
    // The sizes are compared after the layout has run, and that happens while events are
    // processed.
    QCoreApplication::processEvents();
    const QStatusBar *bar = frame->statusBar();
    // A whole-number third: a bar 1000 px wide allows the field 333 px.
    EXPECT_LE(status->connectionField()->width(), bar->width() / 3);
    // The field is narrowed on the screen only. Its text stays complete and the tooltip repeats
    // it, so the user can still read the whole path.
    EXPECT_EQ(status->connectionField()->text(), QStringLiteral("Conectado: %1").arg(described));
    EXPECT_EQ(status->connectionField()->toolTip(), status->connectionField()->text());
}

TEST_F(FrameTest, TheStatusBarKeepsTheConnectionAndTheRowsAndTellsWhereAPdfWent) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    StatusPanel *status = frame->statusPanel();
    // Read before connectDatabase(), while the frame is shown without a connection.
    EXPECT_EQ(status->connectionField()->text(),
              QStringLiteral("Sem conexão com o banco de dados"));
    ASSERT_TRUE(frame->connectDatabase());
    EXPECT_EQ(status->connectionField()->text(),
              QStringLiteral("Conectado: Banco de demonstração (arquivo SQLite %1)").arg(demoDb()));
    // A temporary message hides a status bar's normal widgets but not its permanent ones, and the
    // connection field has to behave as one of the latter.
    frame->statusBar()->showMessage(QStringLiteral("uma dica de menu"));
    EXPECT_TRUE(status->connectionField()->isVisible());  // a passing message leaves it

    const w_sheet_man_universal *sheet = openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    EXPECT_EQ(status->rowsField()->text(),
              QStringLiteral("%1 registros").arg(listOf(sheet).RowCount()));
    EXPECT_TRUE(status->rowsField()->isVisible());

    frame->sheetMenu()->action(QStringLiteral("m_arq.m_imp"))->trigger();
    ASSERT_EQ(pdfs().size(), 1);
    // Made absolute to compare with the path in the notice and with the link.
    const QString file = QDir(store.host().pdfFolder).absoluteFilePath(pdfs().first());
    QLabel *notice = status->pdfNotice();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains(QDir::toNativeSeparators(file)))
        << notice->text().toStdString();
    // The click on the notice's link is imitated by emitting linkActivated. The panel must pass it
    // on once through openRequested, with the file's URL as the first argument.
    QSignalSpy open(status, &StatusPanel::openRequested);
    Q_EMIT notice->linkActivated(QUrl::fromLocalFile(file).toString());
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toUrl().toLocalFile(), file);
    // The notice also carries the URL of the folder the PDF is in, percent-encoded as it must be
    // inside a link.
    EXPECT_TRUE(notice->text().contains(
        QUrl::fromLocalFile(QFileInfo(file).absolutePath()).toString(QUrl::FullyEncoded)));

    // The row count belongs to the open sheet, so its field goes once the sheet is closed and
    // deleted, hence the flush before the check.
    frame->sheetMenu()->action(QStringLiteral("m_arq.m_fechar"))->trigger();
    flush();
    EXPECT_FALSE(status->rowsField()->isVisible());
}

TEST_F(FrameTest, ThePreviewsPrintButtonPrintsTheSheetItShows) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    frame->previewAction()->trigger();
    // The preview is found among the frame's children, and the first sheet is the one it was made
    // for.
    PrintPreview *preview = frame->findChild<PrintPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_LT(preview->zoom(), 1.0);  // opens fitting the page
    // A second sheet becomes active after the preview has opened. Without it, a button that
    // printed the active sheet would pass the test just as well.
    openFromMenu(*frame, QStringLiteral("w_con_responsavel_responsabilidade"));

    // The button is found by its object name. The file's name tells which sheet was printed: the
    // previewed one, not the active one.
    preview->findChild<QToolButton *>(QStringLiteral("imprimir"))->click();
    EXPECT_EQ(pdfs(), QStringList{QStringLiteral("d_con_inativos-1.pdf")});
}

// A print without the logo: the PDF's notice takes in the missing image, one text over nothing
// else; the next message takes the notice's place, and closing the sheet takes the message.
TEST_F(FrameTest, TheStatusBarShowsOneNoticeAtATimeAndForgetsThoseOfAClosedSheet) {
    // An empty folder in place of the one with the logos, so the report finds no image.
    QTemporaryDir noLogos;
    // Starts from a copy of the stored settings, which keeps the PDF folder, and is stored before
    // the frame is made.
    HostSettings host = store.host();
    host.bitmapFolder = noLogos.path();
    store.setHost(host);
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    StatusPanel *status = frame->statusPanel();
    QStatusBar *bar = frame->statusBar();
    openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    const QString missing = QStringLiteral("Imagem não encontrada: ");

    frame->sheetMenu()->action(QStringLiteral("m_arq.m_imp"))->trigger();
    ASSERT_EQ(pdfs().size(), 1);
    EXPECT_TRUE(status->pdfNotice()->isVisible());
    EXPECT_TRUE(status->pdfNotice()->text().contains(pdfs().first()));
    EXPECT_TRUE(status->pdfNotice()->text().contains(missing))
        << status->pdfNotice()->text().toStdString();
    // The missing image is told inside the notice, so the bar must not show a message of its own
    // over it.
    EXPECT_TRUE(bar->currentMessage().isEmpty());

    {
        // A search that finds nothing is a simple way to produce another message. It has to
        // replace the notice, not appear beside it.
        ModalAnswers answers({answerFind(QStringLiteral("ninguém com este nome"))});
        frame->findAction()->trigger();
    }
    EXPECT_TRUE(bar->currentMessage().endsWith(QStringLiteral("não foi encontrado na lista.")));
    EXPECT_FALSE(status->pdfNotice()->isVisible());

    // Closing the sheet must clear the message that came from it, and the PDF's notice must not
    // come back once the message is gone.
    frame->sheetMenu()->action(QStringLiteral("m_arq.m_fechar"))->trigger();
    flush();
    EXPECT_TRUE(bar->currentMessage().isEmpty());
    EXPECT_FALSE(status->pdfNotice()->isVisible());
}

// The access keys of a menu's items, in lower case, one for each item that has one.
QStringList keysOf(const QMenu &menu) {
    QStringList keys;
    for (const QAction *action : menu.actions()) {
        // "&&" stands for a plain ampersand in a menu text and marks no key, so it is taken out
        // first. "&Exportar" gives "e", while "A && B" gives nothing.
        const QString text = QString(action->text()).replace(QStringLiteral("&&"), QString());
        // An ampersand at the very end has no letter after it and counts as no key. Separators
        // have no text and are passed over in the same way.
        if (const qsizetype at = text.indexOf(u'&'); at >= 0 && at + 1 < text.size())
            keys.append(text.mid(at + 1, 1).toLower());
    }
    return keys;
}

// Alt+A and a letter reach one command: no two items of Arquivo share their access key, in the
// frame's menu or in a sheet's, hidden or disabled ones included.
TEST_F(FrameTest, EachArquivoItemHasAnAccessKeyOfItsOwn) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    const QMenu *frameArquivo = frame->frameMenu()->submenu(QStringLiteral("m_arq"));
    openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    const QMenu *sheetArquivo = frame->sheetMenu()->submenu(QStringLiteral("m_arq"));
    for (const QMenu *menu : {frameArquivo, sheetArquivo}) {
        ASSERT_NE(menu, nullptr);
        const QStringList keys = keysOf(*menu);
        // A set drops repeated keys, so the sizes differ as soon as two items share one: e, f, e
        // makes a set of 2 from a list of 3. The failure message prints the keys.
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size())
            << keys.join(u' ').toStdString();
        EXPECT_TRUE(keys.contains(QStringLiteral("e")));  // Exportar...
    }
}

// Alt+C and a letter open one query: every Consultas item has a key, no two the same.
TEST_F(FrameTest, EachQueryHasAnAccessKeyOfItsOwn) {
    // The queries are in the frame's menu from the start, so no connection is needed here.
    const std::unique_ptr<MainFrame> frame = makeFrame();
    const QMenu *queries = frame->frameMenu()->submenu(QStringLiteral("m_consultas"));
    ASSERT_NE(queries, nullptr);
    const QStringList keys = keysOf(*queries);
    // As many keys as items means that no item lacks one. The next check adds that no two are
    // equal.
    EXPECT_EQ(keys.size(), queries->actions().size());
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size())
        << keys.join(u' ').toStdString();
}

}  // namespace
}  // namespace fv
