/*
 * Drives a MainFrame through its menus and buttons, then checks what the sheets, menu bar,
 * toolbar, status bar, PDF output and preview show. Each test builds its own frame with
 * makeFrame(), and settings it needs go into the store before that call. connectDatabase() comes
 * before a screen is opened, except where the missing connection is the point. Modal dialogs are
 * answered from inside the call that opens them: a ModalAnswers holding the steps in dialog order
 * is built first, and pending() == 0 afterwards shows that the expected dialogs came. flush() lets
 * queued events run before a test looks at the result of a close.
 */
#include "desktop/frame_fixture.h"
#include "desktop/menu_bar_support.h"
#include "platform/dataview/render/dataview_widget.h"
#include "platform/dataview/render/item_painter.h"
#include "platform/dataview/render/print_preview.h"
#include "platform/host/desktop/login_dialog.h"
#include "platform/host/desktop/menu_binder.h"
#include "platform/host/desktop/prompt_dialog.h"
#include "platform/host/desktop/sheet_window.h"
#include "platform/host/u_dwi.h"
#include "platform/host/u_serv_univ.h"
#include "platform/host/w_sheet_man_universal.h"
#include "support/pdf_image.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace fv {
namespace {

using test::answerBox;
using test::FrameTest;
using test::kPrintReport;
using test::openFromMenu;
using test::shownTitles;

// Menu bar titles with no sheet open. The lists are compared whole, so the order and the & of each
// mnemonic count as well as the words.
const QStringList kFrameTitles{QStringLiteral("&Arquivo"), QStringLiteral("&Consultas"),
                               QStringLiteral("&Janela"), QStringLiteral("&Opções"),
                               QStringLiteral("Aju&da")};
// Menu bar titles with a sheet active: the same five, with Funções in second place.
const QStringList kSheetTitles{QStringLiteral("&Arquivo"),   QStringLiteral("F&unções"),
                               QStringLiteral("&Consultas"), QStringLiteral("&Janela"),
                               QStringLiteral("&Opções"),    QStringLiteral("Aju&da")};

// Follows one opening from the menu entry to the session's active sheet, its window, its controls
// and the menus that window brings.
TEST_F(FrameTest, OpensTheScreenFromTheMenuAndFillsTheList) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    frame->resize(1280, 800);  // larger than the test screen, to hold the sheet's design size
    ASSERT_TRUE(frame->connectDatabase());

    // Entries are looked up by their dotted path. The last part here is also the screen's class
    // name, which ClassName() gives back below.
    QAction *open = frame->frameMenu()->action(QStringLiteral("m_consultas.w_con_inativos"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("Consulta de &Inativos com Responsabilidade"));
    open->trigger();

    // No flush() is needed: trigger() runs the opening before it returns, so the sheet is already
    // active.
    w_sheet_man_universal *sheet = frame->session().sheets().active();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->ClassName(), QStringLiteral("w_con_inativos"));
    SheetWindow *window = frame->sheetWindow(sheet);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Consulta de Inativos com Responsabilidade"));
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);

    DataViewWidget *list = window->controlWidget(QStringLiteral("dw_1"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_GT(list->dataView().rowCount(), 0);
    EXPECT_EQ(list->dataView().dataObject(), QStringLiteral("d_con_inativos"));
    // The sheet opens at its design size; the list keeps its design place's left and top and
    // fills the sheet with the same margins on the right and at the bottom.
    EXPECT_EQ(window->size(), pbuToPixels(0, 0, 3740, 1769).size());
    const QPoint corner = pbuToPixels(46, 29, 0, 0).topLeft();
    // The corner is taken off twice, once for each side. With a corner of (10, 7), a window of 800
    // by 400 would need a list of 780 by 386 at (10, 7).
    EXPECT_EQ(list->geometry(),
              QRect(corner, window->size() - QSize(2 * corner.x(), 2 * corner.y())));
    // The second control must exist and be hidden, so a missing control fails here and does not
    // pass for a hidden one.
    DataViewWidget *report = window->controlWidget(QStringLiteral("dw_2"));
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->isVisible());

    // Menus after ue_ajusta_menu: the frame's delete and save entries and the sheet's buttons
    // are gone; the print-report command stays on this screen. The frame shows the sheet menu,
    // with print preview in its Arquivo, and the sheet window no menu of its own.
    MenuBinder *frameMenu = frame->frameMenu();
    EXPECT_FALSE(frameMenu->action(QStringLiteral("m_arq.m_exc"))->isVisible());
    EXPECT_FALSE(frameMenu->action(QStringLiteral("m_arq.m_gra"))->isVisible());
    MenuBinder *sheetMenu = frame->sheetMenu();
    ASSERT_NE(sheetMenu, nullptr);
    EXPECT_EQ(shownTitles(*frame->menuBar()), kSheetTitles);
    // findChildren() searches at every depth, so an empty result rules out a bar nested inside a
    // control too.
    EXPECT_TRUE(window->findChildren<QMenuBar *>().isEmpty());
    EXPECT_TRUE(window->findChildren<QToolBar *>().isEmpty());
    QStringList arquivo;
    for (QAction *a : sheetMenu->submenu(QStringLiteral("m_arq"))->actions())
        arquivo.append(a->text());
    EXPECT_TRUE(arquivo.contains(QStringLiteral("&Visualizar impressão")));
    EXPECT_FALSE(sheetMenu->button(QStringLiteral("m_arq.m_exc"))->isVisible());
    EXPECT_FALSE(sheetMenu->button(QStringLiteral("m_arq.m_gra"))->isVisible());
    EXPECT_TRUE(sheetMenu->action(kPrintReport)->isVisible());
    // Changes the item in the sheet's own menu, not the QAction. The action must follow at once,
    // with no flush() and no new lookup of the menu.
    sheet->MenuID()->item(kPrintReport).setVisible(false);
    EXPECT_FALSE(sheetMenu->action(kPrintReport)->isVisible());
}

// The frame's menu bar and toolbar follow the active sheet: its menu and buttons, live, and the
// frame menu alone when no sheet is left.
TEST_F(FrameTest, TheMenuBarAndToolbarAreThoseOfTheActiveSheet) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    QToolBar *toolbar = frame->toolBar();
    // sheetMenu() is null while no sheet is open, which is why it is asserted before use after the
    // first opening.
    EXPECT_EQ(frame->sheetMenu(), nullptr);
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_EQ(shownTitles(*frame->menuBar()), kFrameTitles);

    // w_con_responsabilidades: its selection cancelled, it opens empty, under its menu entry's
    // title from the start. It hides the print-report entry but keeps the button.
    QString titleAsked;
    {
        ModalAnswers cancel({[&](QWidget *w) {
            auto *dialog = qobject_cast<ResponseDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            // Read while the dialog is still up: the sheet being opened is already the last in the
            // session's list, so its title must be set before the selection is answered.
            titleAsked = frame->session().sheets().sheets().back()->Title();
            dialog->reject();
        }});
        frame->frameMenu()
            ->action(QStringLiteral("m_consultas.w_con_responsabilidades"))
            ->trigger();
        EXPECT_EQ(cancel.pending(), 0);
    }
    w_sheet_man_universal *responsabilidades = frame->session().sheets().active();
    ASSERT_NE(responsabilidades, nullptr);
    EXPECT_EQ(responsabilidades->ClassName(), QStringLiteral("w_con_responsabilidades"));
    EXPECT_EQ(titleAsked, QStringLiteral("Consulta de Responsabilidade"));
    EXPECT_EQ(frame->sheetWindow(responsabilidades)->windowTitle(),
              QStringLiteral("Consulta de Responsabilidade"));
    ASSERT_NE(frame->sheetMenu(), nullptr);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_EQ(shownTitles(*frame->menuBar()), kSheetTitles);
    // The frame's own Arquivo gives way to the sheet's; with both shown the bar would have the
    // title twice.
    EXPECT_FALSE(frame->frameMenu()->action(QStringLiteral("m_arq"))->isVisible());
    QAction *printButton = frame->sheetMenu()->button(kPrintReport);
    ASSERT_NE(printButton, nullptr);
    EXPECT_TRUE(toolbar->actions().contains(printButton));
    EXPECT_TRUE(printButton->isVisible());
    EXPECT_EQ(printButton->text(), QStringLiteral("Imprimir Relatório"));
    // One menu item has two separate visibilities, the entry and the button: here the entry is
    // hidden while the button shows.
    EXPECT_FALSE(frame->sheetMenu()->action(kPrintReport)->isVisible());
    // Changes the button's visibility alone, through the sheet's menu. printButton is the same
    // QAction as before, so the change has to reach it live.
    responsabilidades->MenuID()->item(kPrintReport).setToolbarItemVisible(false);
    EXPECT_FALSE(printButton->isVisible());

    // A second sheet: its own menu and buttons replace the first one's.
    frame->frameMenu()->action(QStringLiteral("m_consultas.w_con_inativos"))->trigger();
    w_sheet_man_universal *inativos = frame->session().sheets().active();
    ASSERT_NE(inativos, responsabilidades);
    ASSERT_NE(frame->sheetMenu(), nullptr);
    // QToolBar::actions() lists hidden actions too, so this counts the buttons present, not those
    // seen. Buttons left over from the first sheet would push it above 5.
    EXPECT_EQ(toolbar->actions().size(), 5);
    // printButton belongs to the first sheet, which is still open behind this one; the pointer is
    // not used once that sheet is closed.
    EXPECT_FALSE(toolbar->actions().contains(printButton));
    EXPECT_TRUE(frame->sheetMenu()->button(kPrintReport)->isVisible());
    EXPECT_EQ(shownTitles(*frame->menuBar()), kSheetTitles);

    // Back to the first through its sub-window, as the user would.
    frame->mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow *>(frame->sheetWindow(responsabilidades)->parentWidget()));
    // Activating the Qt sub-window must also move the session's active sheet, since the menu and
    // the toolbar are checked against that one.
    ASSERT_EQ(frame->session().sheets().active(), responsabilidades);
    // The button hidden earlier is still hidden: that choice stays with the sheet and survives
    // switching away and back.
    EXPECT_FALSE(frame->sheetMenu()->button(kPrintReport)->isVisible());
    EXPECT_EQ(toolbar->actions().size(), 5);

    // Closed from the menu the frame shows: the other sheet's menu comes back, then none.
    frame->sheetMenu()->action(QStringLiteral("m_arq.m_fechar"))->trigger();
    flush();
    ASSERT_EQ(frame->session().sheets().active(), inativos);
    EXPECT_TRUE(frame->sheetMenu()->button(kPrintReport)->isVisible());
    // sheetMenu() is asked for again because it now belongs to the remaining sheet; a pointer kept
    // from before the first close would be that of the closed one.
    frame->sheetMenu()->action(QStringLiteral("m_arq.m_fechar"))->trigger();
    flush();
    EXPECT_TRUE(frame->session().sheets().sheets().empty());
    EXPECT_EQ(frame->sheetMenu(), nullptr);
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_TRUE(toolbar->actions().isEmpty());
    EXPECT_EQ(shownTitles(*frame->menuBar()), kFrameTitles);
    EXPECT_TRUE(frame->frameMenu()->action(QStringLiteral("m_arq"))->isVisible());
}

// Takes one sheet through its whole life: print to a PDF, preview, then close from its own menu.
TEST_F(FrameTest, PrintsPreviewsAndClosesTheSheet) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    frame->frameMenu()->action(QStringLiteral("m_consultas.w_con_inativos"))->trigger();
    w_sheet_man_universal *sheet = frame->session().sheets().active();
    ASSERT_NE(sheet, nullptr);

    frame->sheetMenu()->action(QStringLiteral("m_arq.m_imp"))->trigger();
    const QDir pdf(store.host().pdfFolder);
    // The file is named after the list's data object, with -1 added. Comparing the whole listing
    // also shows that one print leaves exactly one PDF.
    EXPECT_EQ(pdf.entryList({QStringLiteral("*.pdf")}, QDir::Files),
              QStringList{QStringLiteral("d_con_inativos-1.pdf")});

    frame->previewActiveSheet();
    // The preview is found as a descendant of the frame, so one must be there after a single call.
    const QList<PrintPreview *> previews = frame->findChildren<PrintPreview *>();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_GT(previews.first()->pageCount(), 1);

    // Closed from its own menu: destroy runs and the sub-window goes.
    frame->sheetMenu()->action(QStringLiteral("m_arq.m_fechar"))->trigger();
    flush();
    EXPECT_TRUE(frame->session().sheets().sheets().empty());
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
}

// On the demo database the PDF printed and the page previewed carry the demo mark across them.
TEST_F(FrameTest, ThePrintAndThePreviewOfTheDemoDatabaseCarryItsMark) {
    // The printed page can only be looked at as an image through pdftoppm, so without it the test
    // is skipped, not failed.
    if (!test::havePdfToPpm())
        GTEST_SKIP() << "pdftoppm is not installed";
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    ASSERT_NE(openFromMenu(*frame, QStringLiteral("w_con_inativos")), nullptr);
    frame->sheetMenu()->action(QStringLiteral("m_arq.m_imp"))->trigger();
    const QDir pdf(store.host().pdfFolder);
    const QImage page =
        test::pdfPageImage(pdf.filePath(QStringLiteral("d_con_inativos-1.pdf")), 1, 40);
    ASSERT_FALSE(page.isNull());
    // More than one pixel in a hundred must have the mark's grey: an image of 400 by 500 needs
    // over 2000 of them, so a few stray grey pixels do not pass.
    EXPECT_GT(test::pixelsOf(page, kWatermarkGrey), page.width() * page.height() / 100);

    frame->previewActiveSheet();
    const QList<PrintPreview *> previews = frame->findChildren<PrintPreview *>();
    ASSERT_EQ(previews.size(), 1);
    const QScrollArea *scroll = previews.first()->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll && scroll->widget());
    // grab() draws the whole page widget, including what is scrolled out of view. The conversion
    // gives the pixels one fixed format before their colours are counted.
    const QImage shown = scroll->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(test::pixelsOf(shown, kWatermarkGrey), shown.width() * shown.height() / 100);
}

// The list of a sheet shown from a bitmap folder without its logo: the status bar names the file
// looked up, and the list shows on with a blank space there.
TEST_F(FrameTest, AListShownWithoutItsLogoSaysSoInTheStatusBar) {
    // A fresh, empty folder: the logo cannot be in it. It is declared before the frame and so
    // outlives it, and is removed when the test ends.
    QTemporaryDir bitmaps;
    HostSettings host = store.host();
    host.bitmapFolder = bitmaps.path();
    store.setHost(host);
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());
    w_sheet_man_universal *sheet = openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    ASSERT_NE(sheet, nullptr);
    DataViewWidget *list = frame->sheetWindow(sheet)->controlWidget(QStringLiteral("dw_1"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    flush();
    // repaint() draws before it returns, where update() would only queue the drawing, so the
    // status bar is read after the list has been painted.
    list->viewport()->repaint();
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              QStringLiteral("Imagem não encontrada: ") +
                  QDir(bitmaps.path()).filePath(QStringLiteral("Velmlogo.bmp")));
    EXPECT_GT(list->dataView().rowCount(), 0);
}

// connectDatabase() is left out on purpose. The offer is answered first with Não, then with Sim,
// on the same frame.
TEST_F(FrameTest, WithoutAConnectionNoScreenOpensBeforeTheOfferToConnect) {
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_FALSE(frame->session().sqlca().isConnected());
    QStringList shown;
    // Starts as true, so the test also fails if the box never comes and the step never runs.
    bool openedBeforeTheOffer = true;
    const auto noSheetYet = [&](QWidget *w) {
        // Looks at both the session's list and the sub-windows, since a sheet could show up in one
        // before the other.
        openedBeforeTheOffer = !frame->session().sheets().sheets().empty() ||
                               !frame->mdiArea()->subWindowList().isEmpty();
        // answerBox() returns a step, called here on the box at once. Its button number counts
        // from 1: 2 is Não and 1, used below, is Sim.
        answerBox(2, &shown)(w);  // Não
    };
    {
        ModalAnswers answers({noSheetYet});
        openFromMenu(*frame, QStringLiteral("w_con_inativos"));
        EXPECT_EQ(answers.pending(), 0);
    }
    EXPECT_FALSE(openedBeforeTheOffer);
    EXPECT_TRUE(frame->session().sheets().sheets().empty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Não há conexão com o banco de dados")))
        << shown[0].toStdString();

    // Sim: connected first, then the screen opens with its rows and no other message.
    {
        ModalAnswers answers({answerBox(1, &shown)});
        w_sheet_man_universal *sheet = openFromMenu(*frame, QStringLiteral("w_con_inativos"));
        EXPECT_EQ(answers.pending(), 0);
        ASSERT_NE(sheet, nullptr);
        EXPECT_GT(
            frame->sheetWindow(sheet)->controlWidget(QStringLiteral("dw_1"))->dataView().rowCount(),
            0);
    }
    // shown carries on from the first block: one offer there and one here. A third entry would
    // mean another message after connecting.
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(frame->session().sqlca().isConnected());
}

TEST_F(FrameTest, AFailedRetrievalShowsTheDatabaseErrorThenTheScreensMessage) {
    // A database without the system's tables: the connection opens, every retrieval fails.
    const QString empty = dir.filePath(QStringLiteral("vazio.sqlite"));
    // SQLite opens a file of zero bytes as a valid database with no tables, so connecting works
    // and the first query is what fails.
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ConnectionSettings connection;
    connection.file = empty;
    store.setConnection(connection);
    const std::unique_ptr<MainFrame> frame = makeFrame();
    ASSERT_TRUE(frame->connectDatabase());

    QStringList shown;
    // Two boxes are expected in this order: the database error, then the screen's own message
    // about finding nothing.
    ModalAnswers answers({answerBox(1, &shown), answerBox(1, &shown)});
    openFromMenu(*frame, QStringLiteral("w_con_inativos"));
    flush();
    EXPECT_EQ(answers.pending(), 0);
    ASSERT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral("A leitura dos dados no banco de dados falhou. | w_con_inativos.dw_1: ")))
        << shown[0].toStdString();
    // SQLite's own wording must reach the user inside the translated message.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("no such table"))) << shown[0].toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("Nenhum registro foi encontrado"));
}

// A lookup or an IRPF status that the database cannot give shows the database-error box, as a
// failed list does; the list keeps its rows, so no box says that nothing was found.
TEST_F(FrameTest, AFailedLookupOrStatusShowsTheDatabaseError) {
    // Each case breaks one table in its own copy of the demo database. DROP TABLE fails on a view
    // in SQLite, so both names must be tables there.
    const struct {
        const char *screen;
        const char *sql;
        const char *prompt;  // the registration number asked, or none
        const char *where;
    } cases[] = {
        {"w_con_inativos", "DROP TABLE ORGAO", nullptr, "w_con_inativos.dw_1: dddw_sig_ord: "},
        {"w_con_individual", "DROP TABLE VW_HISTORICO_IRPF", "1234",
         "u_irpf.uf_verifica_cargo_e_irpf_n: u_irpf: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        const QString broken = dir.filePath(QLatin1String(c.screen) + QStringLiteral(".sqlite"));
        ASSERT_TRUE(QFile::copy(demoDb(), broken));
        {
            // The inner scope ends the handle and its query before removeDatabase(), which Qt
            // requires: removing a connection still in use draws a warning and leaves its queries
            // unusable.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("frame-break"));
            db.setDatabaseName(broken);
            ASSERT_TRUE(db.open() && QSqlQuery(db).exec(QLatin1String(c.sql)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("frame-break"));
        ConnectionSettings connection;
        connection.file = broken;
        store.setConnection(connection);
        const std::unique_ptr<MainFrame> frame = makeFrame();
        ASSERT_TRUE(frame->connectDatabase());

        QStringList shown;
        QList<ModalAnswers::Step> steps;
        // Steps are used in the order the dialogs appear, so the prompt's answer goes in ahead of
        // the error box's. The lambda may hold c by reference because the cases outlive the steps.
        if (c.prompt) {
            steps.append([&c](QWidget *w) {
                auto *prompt = qobject_cast<PromptDialog *>(w);
                ASSERT_NE(prompt, nullptr);
                prompt->edit()->setText(QLatin1String(c.prompt));
                prompt->accept();
            });
        }
        steps.append(answerBox(1, &shown));
        ModalAnswers answers(steps);
        w_sheet_man_universal *sheet = openFromMenu(*frame, QLatin1String(c.screen));
        flush();
        EXPECT_EQ(answers.pending(), 0);
        // Exactly one box: a second would be the message that nothing was found, wrong here since
        // the list has rows.
        ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
        // The text goes on with the place that failed; for the first case it must start with the
        // fixed sentence, then "w_con_inativos.dw_1: dddw_sig_ord: ".
        EXPECT_TRUE(
            shown[0].startsWith(QStringLiteral("A leitura dos dados no banco de dados falhou. | ") +
                                QLatin1String(c.where)))
            << shown[0].toStdString();
        ASSERT_NE(sheet, nullptr);
        EXPECT_GT(sheet->iu_serv_univ->mainControl()->RowCount(), 0);
    }
}

// Types a password into the login, lets the connection fail, then searches both the error text and
// the settings file for it.
TEST_F(FrameTest, TheLoginPasswordIsNeverStored) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        GTEST_SKIP() << "the PostgreSQL driver is not installed";
    ConnectionSettings server;
    server.backend = ConnectionSettings::Backend::PostgreSQL;
    server.host = QStringLiteral("127.0.0.1");
    server.port = 1;  // nothing listens there: the connection is refused at once
    server.database = QStringLiteral("ferrovane");
    server.user = QStringLiteral("leitor");
    store.setConnection(server);
    // Distinctive on purpose: a match in the message or in the file can only come from what was
    // typed.
    const QString password = QStringLiteral("Senha-Secreta-9731");

    const std::unique_ptr<MainFrame> frame = makeFrame();
    QString failure;
    // The first step answers the login, the second the failure box, whose text is kept for the
    // checks below.
    ModalAnswers answers({[&](QWidget *w) {
                              auto *login = qobject_cast<LoginDialog *>(w);
                              ASSERT_NE(login, nullptr);
                              // Differs from the stored user, so finding this name in the file
                              // later shows that the login's answer was saved.
                              login->userEdit()->setText(QStringLiteral("auditor"));
                              QTest::keyClicks(login->passwordEdit(), password);
                              login->accept();
                          },
                          [&](QWidget *w) {
                              auto *box = qobject_cast<QMessageBox *>(w);
                              ASSERT_NE(box, nullptr);
                              failure = box->text();
                              // buttons() counts from 0, unlike answerBox(), so at(1) is the
                              // second button.
                              box->buttons().at(1)->click();  // Não: keep running unconnected
                          }});
    EXPECT_FALSE(frame->connectDatabase());
    EXPECT_EQ(answers.pending(), 0);
    EXPECT_TRUE(failure.contains(QStringLiteral("127.0.0.1"))) << failure.toStdString();
    EXPECT_FALSE(failure.contains(password));
    EXPECT_FALSE(frame->session().sqlca().isConnected());

    // Forces the settings out to disk; without it the file read next could be older than the
    // login.
    ASSERT_TRUE(store.sync());
    QFile file(store.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    // Checked first to give the next two lines their meaning: the file does hold what the login
    // saved, so a missing password is not just an unwritten file.
    EXPECT_TRUE(saved.contains(QStringLiteral("auditor")));
    EXPECT_FALSE(saved.contains(password));
    // Rules out a key of that name in any letter case, even one with an empty value.
    EXPECT_FALSE(saved.contains(QStringLiteral("password"), Qt::CaseInsensitive));
}

}  // namespace
}  // namespace fv
