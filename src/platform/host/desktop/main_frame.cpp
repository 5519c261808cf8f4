/*
 * Holds the query sheets in an MDI area and ties their menus, toolbar, status bar and dialogs to
 * one session. The session's sheet manager decides which sheets are open and active; its signals
 * make the frame build, activate and drop the windows, and what the user does to a window goes
 * back to the manager as a request. m_windows maps each sheet to its window, m_opening marks a
 * sheet shown but not yet reported active, and m_menuSheet the one whose menu is bound. Menu
 * commands report back through queued connections, after which the database connection is checked.
 * Actions and menus must exist before the session starts, because binding the frame menu uses
 * them.
 */
#include "platform/host/desktop/main_frame.h"

#include "platform/dataview/layout/missing_bitmaps.h"
#include "platform/dataview/render/dataview_widget.h"
#include "platform/dataview/render/print_preview.h"
#include "platform/host/desktop/about_dialog.h"
#include "platform/host/desktop/connection_controller.h"
#include "platform/host/desktop/dialog_buttons.h"
#include "platform/host/desktop/list_export_dialog.h"
#include "platform/host/desktop/list_search.h"
#include "platform/host/desktop/menu_binder.h"
#include "platform/host/desktop/popup_accessibility.h"
#include "platform/host/desktop/settings_store.h"
#include "platform/host/desktop/sheet_arrangement.h"
#include "platform/host/desktop/sheet_window.h"
#include "platform/host/desktop/status_panel.h"
#include "platform/host/u_serv_univ.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace fv {

namespace {

// The title bar decides first: without one the window is frameless and its other boxes do not
// count. The maximise box also needs a resizable sheet, since place() gives the others a fixed
// size.
Qt::WindowFlags subWindowFlags(const WindowSettings &window) {
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint;
    if (!window.titleBar)
        return flags | Qt::FramelessWindowHint;
    flags |= Qt::WindowTitleHint;
    if (window.controlMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (window.minBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (window.maxBox && window.resizable)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// Puts a sheet's window in its place: a sheet the user may not resize takes the size as its
// fixed size, so that only the frame changes it.
void place(QMdiSubWindow &window, const QRect &rect, bool resizable) {
    // Restored first, so that the place and size below apply to a normal window and not to a
    // maximised one.
    if (window.isMaximized())
        window.showNormal();
    window.move(rect.topLeft());
    if (resizable)
        window.resize(rect.size());
    else
        window.setFixedSize(rect.size());
}

}  // namespace

MainFrame::MainFrame(const ViewRegistry &views, SettingsStore &store,
                     ResponseDialogRegistry dialogs, DesktopScreens screens, QWidget *parent)
    : QMainWindow(parent),
      m_views(views),
      m_store(store),
      m_dialogs(std::move(dialogs)),
      m_screens(std::move(screens)) {
    installPopupAccessibility();  // the sheet's commands
    setWindowTitle(QStringLiteral("Ferrovane"));
    resize(fittedToScreen(QSize(1280, 800), *this));
    m_mdi = new QMdiArea(this);
    // Scroll bars rather than a frame that grows to hold a sheet larger than its area.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    // Activation by the user, such as a click on a window, is passed on to the sheet manager. The
    // sheet being opened is left out: showing its window activates it too, before the manager has
    // reported it active, and sheetActivated clears the mark.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (w_sheet_man_universal *sheet = sheetOf(window); sheet && sheet != m_opening)
            m_session->sheets().activate(sheet);
    });
    m_status = new StatusPanel(*statusBar());
    connect(m_status, &StatusPanel::openRequested, this,
            [](const QUrl &url) { QDesktopServices::openUrl(url); });

    m_preview = new QAction(QStringLiteral("&Visualizar impressão"), this);
    connect(m_preview, &QAction::triggered, this, &MainFrame::previewActiveSheet);
    m_export = new QAction(QStringLiteral("&Exportar..."), this);
    connect(m_export, &QAction::triggered, this, &MainFrame::exportActiveSheet);
    m_requery = new QAction(QStringLiteral("Refazer &consulta"), this);
    m_requery->setShortcut(QKeySequence(Qt::Key_F5));
    connect(m_requery, &QAction::triggered, this, &MainFrame::requeryActiveSheet);
    m_find = new QAction(QStringLiteral("&Localizar na lista..."), this);
    m_find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(m_find, &QAction::triggered, this, &MainFrame::findInList);
    m_findNext = new QAction(QStringLiteral("Localizar &próxima"), this);
    m_findNext->setShortcut(QKeySequence(Qt::Key_F3));
    connect(m_findNext, &QAction::triggered, this, &MainFrame::findNextInList);
    m_nextSheet = new QAction(QStringLiteral("Próxima janela"), this);
    m_nextSheet->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    connect(m_nextSheet, &QAction::triggered, m_mdi, &QMdiArea::activateNextSubWindow);
    // On the frame too, so that their shortcuts work whichever menu is shown.
    addActions({m_preview, m_requery, m_find, m_findNext, m_nextSheet});

    m_options = new QMenu(QStringLiteral("&Opções"), this);
    m_options->addAction(QStringLiteral("&Configurações..."), this, &MainFrame::editSettings);
    m_options->addAction(QStringLiteral("C&onectar ao banco de dados..."), this,
                         &MainFrame::connectDatabase);
    m_help = new QMenu(QStringLiteral("Aju&da"), this);
    m_about =
        m_help->addAction(QStringLiteral("&Sobre o Ferrovane..."), this, &MainFrame::showAbout);
    m_toolBar = addToolBar(QStringLiteral("Barra de ferramentas"));
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    startSession();

    // restoreState knows the toolbar by its object name, set above, and may make it visible again;
    // that is why it is hidden afterwards and not before.
    restoreGeometry(m_store.frameGeometry());
    restoreState(m_store.frameState());
    m_toolBar->hide();  // shown with the buttons of a sheet's menu
    refreshCommands();
}

// The order matters. Closing the sheets runs sheetClosing, which still uses the frame menu, the
// windows and the session; the binders go next, because they are bound to menus that live with the
// session and its sheets; the session goes last.
MainFrame::~MainFrame() {
    m_mdi->disconnect(this);  // the MDI area outlives this part of the frame
    m_session->sheets().closeAll();
    dropSheetMenu();
    m_frameMenu.reset();
    m_session.reset();
}

void MainFrame::startSession() {
    m_session =
        std::make_unique<DesktopSession>(m_views, m_store.host(), m_dialogs, m_screens, this);
    m_session->host().printing().setPdfWritten(
        [this](const QString &file) { m_status->showPdf(file); });
    m_session->host().printing().setSentToQueue(
        [this](const QString &queue, int job) { m_status->showQueued(queue, job); });
    // The printer chosen in the print dialog takes the same road as an edited setting: stored,
    // then given to the session and the lists, whose layout depends on the printer's paper.
    m_session->host().printing().setPrinterChosen([this](const QString &printer) {
        HostSettings host = m_store.host();
        host.printerName = printer;
        applyHostSettings(host);
    });
    // The controller works on the session just made and gets applyHostSettings as its way to
    // change settings, so that they reach the store, the session and the open lists together.
    m_connection = std::make_unique<ConnectionController>(
        m_store, *m_session, *m_status, this,
        [this](const HostSettings &host) { applyHostSettings(host); });
    SheetManager &sheets = m_session->sheets();
    sheets.setOpenCheck([this] { return m_connection->offerConnection(); });
    connect(&sheets, &SheetManager::sheetOpened, this, &MainFrame::showSheet);
    connect(&sheets, &SheetManager::sheetActivated, this, &MainFrame::sheetActivated);
    connect(&sheets, &SheetManager::sheetClosing, this, &MainFrame::sheetClosing);
    connect(&sheets, &SheetManager::arrangeRequested, this, &MainFrame::arrange);
    // Queued, so that the frame closes, and its sheets with it, only after the code that asked for
    // the exit has returned.
    connect(&sheets, &SheetManager::exitRequested, this, &QWidget::close, Qt::QueuedConnection);
    bindFrameMenu();
}

// The frame's own menu is bound without a toolbar. The options and help menus are added after it,
// which puts them at the end of the menu bar.
void MainFrame::bindFrameMenu() {
    m_frameMenu =
        std::make_unique<MenuBinder>(m_session->context().m_mdi_ancestral(), menuBar(), nullptr);
    // Queued: commandDone runs from the event loop, once the code that emitted the signal has
    // returned.
    connect(
        m_frameMenu.get(), &MenuBinder::chosen, this,
        [this](const QString &, MenuCommand command) { commandDone(command); },
        Qt::QueuedConnection);
    m_frameMenu->setCanAct([this](const MenuItem &item) { return canAct(item); });
    addFrameCommands(*m_frameMenu);
    if (QMenu *janela = m_frameMenu->submenu(QStringLiteral("m_janela")))
        connect(janela, &QMenu::aboutToShow, this, &MainFrame::listSheets);
    menuBar()->addMenu(m_options);
    menuBar()->addMenu(m_help);
}

MenuBinder *MainFrame::sheetMenu() const {
    return m_sheetMenu;
}

// The same actions go into the "m_arq" menu of the frame and of the sheet, before "m_fechar", so
// that enabling them in refreshCommands serves both menus at once. A menu without "m_arq" goes
// without them.
void MainFrame::addFrameCommands(const MenuBinder &menu) {
    if (QMenu *arquivo = menu.submenu(QStringLiteral("m_arq")))
        arquivo->insertActions(menu.action(QStringLiteral("m_arq.m_fechar")),
                               {m_preview, m_export, m_requery, m_find, m_findNext});
}

// Binds the menu of a sheet in place of the one bound before; also called for the same sheet when
// its menu changes. The names of the sheet's items are handed to the frame menu as replaced. With
// a null sheet, or one without a menu, only the drop is done and the list stays empty, so that
// nothing of the frame's menu is replaced.
void MainFrame::showSheetMenu(w_sheet_man_universal *sheet) {
    dropSheetMenu();
    QStringList replaced;
    if (Menu *menu = sheet ? sheet->MenuID() : nullptr) {
        m_menuSheet = sheet;
        m_sheetMenu =
            new MenuBinder(*menu, menuBar(), m_toolBar, menuBar()->actions().value(0), this);
        connect(
            m_sheetMenu, &MenuBinder::chosen, this,
            [this](const QString &, MenuCommand command) { commandDone(command); },
            Qt::QueuedConnection);
        m_sheetMenu->setCanAct([this](const MenuItem &item) { return canAct(item); });
        addFrameCommands(*m_sheetMenu);
        for (const MenuItem &item : menu->items())
            replaced.append(item.name);
        m_toolBar->show();
    }
    m_frameMenu->setReplaced(replaced);
}

// The popup borrows the actions of the bound sheet menu, so its entries have the same state and do
// the same as in the menu bar. A request from a sheet whose menu is not the one bound is ignored,
// as the actions would belong to another sheet.
void MainFrame::popUpSheetCommands(w_sheet_man_universal *sheet, QPoint globalPos) {
    const Menu *menu = sheet->MenuID();
    if (sheet != m_menuSheet || !m_sheetMenu || !menu)
        return;
    auto *commands = new QMenu(this);
    commands->setAttribute(Qt::WA_DeleteOnClose);
    commands->setAccessibleName(QStringLiteral("Comandos da janela"));
    for (const MenuItem &item : menu->items()) {
        if (QAction *entry = m_sheetMenu->action(item.name); entry && entry->isVisible())
            commands->addAction(entry);
    }
    // Shown without waiting: a command may close the sheet and its list, which asked.
    if (commands->isEmpty())
        delete commands;
    else
        commands->popup(globalPos);
}

// Safe to call with no sheet menu bound. The binder is cleared at once but deleted later, because
// the drop can come out of one of its own commands: closing the sheet leads through sheetClosing
// to here.
void MainFrame::dropSheetMenu() {
    m_menuSheet = nullptr;
    m_toolBar->hide();
    if (!m_sheetMenu)
        return;
    m_sheetMenu->disconnect(this);
    m_sheetMenu->clear();
    m_sheetMenu->deleteLater();
    m_sheetMenu = nullptr;
}

// Null when the sheet has no window or the window is already deleted: the map holds guarded
// pointers.
SheetWindow *MainFrame::sheetWindow(const w_sheet_man_universal *sheet) const {
    const QPointer<QMdiSubWindow> window = m_windows.value(sheet);
    return window ? qobject_cast<SheetWindow *>(window->widget()) : nullptr;
}

// Goes through the sheets the manager still has open, so a window whose sheet is gone finds none.
// The session is tested because the MDI area can signal before startSession has made it or after
// it is reset.
w_sheet_man_universal *MainFrame::sheetOf(QMdiSubWindow *window) const {
    if (!window || !m_session)
        return nullptr;
    for (w_sheet_man_universal *sheet : m_session->sheets().sheets()) {
        if (m_windows.value(sheet) == window)
            return sheet;
    }
    return nullptr;
}

LayoutContext MainFrame::listContext() const {
    return m_session->host().printing().layoutContext();
}

// Builds the window of a sheet the manager has opened: content and its connections first, then the
// menu, then the place, which depends on the room the menu and toolbar leave. The window is put in
// m_windows before it is shown, since sheetOf looks it up as soon as it is activated.
void MainFrame::showSheet(w_sheet_man_universal *sheet) {
    m_status->clearNotices();
    auto *content = new SheetWindow(*sheet, listContext());
    connect(content, &SheetWindow::interacted, this, &MainFrame::checkDatabase,
            Qt::QueuedConnection);
    connect(content, &SheetWindow::bitmapsMissing, this, [this](const QStringList &paths) {
        m_session->host().showStatus(missingBitmapsText(paths));
    });
    content->setListZoom(m_store.listZoom());
    // One zoom serves all lists: a change in one is stored for later sheets and given to every
    // window open now.
    connect(content, &SheetWindow::listZoomChanged, this, [this](double zoom) {
        m_store.setListZoom(zoom);
        for (const QPointer<QMdiSubWindow> &window : std::as_const(m_windows)) {
            if (auto *shown = window ? qobject_cast<SheetWindow *>(window->widget()) : nullptr)
                shown->setListZoom(zoom);
        }
    });
    connect(content, &SheetWindow::commandsRequested, this,
            [this, sheet](QPoint at) { popUpSheetCommands(sheet, at); });
    connect(content, &SheetWindow::focusLeft, this, &MainFrame::focusNextPrevChild);
    // A menu that changes while its sheet is not the one bound needs nothing here: it is read
    // afresh when the sheet is activated.
    connect(sheet, &w_sheet_man_universal::menuChanged, this, [this, sheet] {
        if (sheet == m_menuSheet)
            showSheetMenu(sheet);
    });
    QMdiSubWindow *window = m_mdi->addSubWindow(content, subWindowFlags(sheet->window));
    // Closing must not delete the window by itself: eventFilter turns the close into a request to
    // the manager, and sheetClosing deletes the window.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->installEventFilter(this);
    // Its control menu's Close would take Ctrl+W from Arquivo > Fechar, leaving the key to
    // neither: Fechar closes the sheet alike.
    if (QMenu *control = window->systemMenu()) {
        for (QAction *entry : control->actions())
            entry->setShortcuts({});
    }

    // At its design place and size, inside the area, off the place of a sheet already there: the
    // area as it is with the sheet's menu and toolbar shown, so that a sheet as large as the area
    // leaves the area without scroll bars of its own beside the list's.
    showSheetMenu(sheet);
    // Lays the frame out now instead of at the next event, so that the viewport size read below
    // already allows for the menu and toolbar just shown.
    layout()->activate();
    QList<QPoint> taken;
    for (const QPointer<QMdiSubWindow> &open : std::as_const(m_windows)) {
        if (open)
            taken.append(open->pos());
    }
    // The height of a title bar is the step given to freePlace for getting off the places taken.
    const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const QPoint at =
        freePlace(pbuToPixels(sheet->window.x, sheet->window.y, 0, 0).topLeft(), taken, step);
    // The room is what remains to the right of and below the chosen place. In an area of 1000 x
    // 600 with the sheet at (20, 30) it is 980 x 570, so a sheet that would like 1200 x 500 gets
    // 980 x 500.
    const QSize room = m_mdi->viewport()->size() - QSize(at.x(), at.y());
    place(*window, QRect(at, window->sizeHint().boundedTo(room)), sheet->window.resizable);

    m_windows.insert(sheet, window);
    // Set before show(), which activates the window: the handler in the constructor must already
    // find the mark.
    m_opening = sheet;
    window->show();
}

// The next control on the frame's focus chain outside the sheet that has the focus: another
// sheet's (its last one, going back) or the frame's own. A sheet's window is no stop: it hands its
// focus to its control. With no other, the focus stays.
bool MainFrame::focusNextPrevChild(bool next) {
    QWidget *from = focusWidget();
    if (!from)
        return QMainWindow::focusNextPrevChild(next);
    // Ends at the MDI window around the focus, or at null when the focus is on one of the frame's
    // own controls; then no sheet is left out of the search.
    const QWidget *sheet = from;
    while (sheet && !qobject_cast<const QMdiSubWindow *>(sheet))
        sheet = sheet->parentWidget();
    // Walks the focus chain, which is a ring, until it comes back to the start. Widgets of other
    // top-level windows, such as a dialog whose parent is the frame, are on their own window's
    // business and are skipped.
    for (QWidget *at = from;
         (at = next ? at->nextInFocusChain() : at->previousInFocusChain()) != from;) {
        if (at->window() == this && !(sheet && sheet->isAncestorOf(at)) &&
            !qobject_cast<QMdiSubWindow *>(at) && isTabStop(*at, *this)) {
            at->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    return true;
}

void MainFrame::sheetActivated(w_sheet_man_universal *sheet) {
    // What the status bar told was about the sheet in front before; a sheet just opened has
    // had its say since showSheet.
    if (sheet == m_opening)
        m_opening = nullptr;
    else
        m_status->clearNotices();
    // The menu is bound before the window is brought to the front, and the commands are refreshed
    // last, when the active sheet and its list are settled.
    showSheetMenu(sheet);
    if (QMdiSubWindow *window = m_windows.value(sheet)) {
        m_mdi->setActiveSubWindow(window);
        // The focus follows, also while a dialog is up: when the frame is active again, it
        // gives the focus back to its last focus widget, whose sheet would come to the front.
        if (!window->isAncestorOf(focusWidget()))
            window->widget()->setFocus(Qt::OtherFocusReason);
    }
    refreshCommands();
}

// Undoes showSheet for a sheet about to go. The notices are cleared only when it is the active
// one, as they tell about the sheet in front, and its menu is dropped only when it is the one
// bound.
void MainFrame::sheetClosing(w_sheet_man_universal *sheet) {
    if (sheet == m_opening)
        m_opening = nullptr;
    if (sheet == m_session->sheets().active())
        m_status->clearNotices();
    if (sheet == m_menuSheet)
        showSheetMenu(nullptr);
    // Taken out of the map first, so that nothing below or later finds the window through its
    // sheet.
    const QPointer<QMdiSubWindow> window = m_windows.take(sheet);
    // What can act once the sheet is gone.
    QMetaObject::invokeMethod(this, &MainFrame::refreshCommands, Qt::QueuedConnection);
    if (!window)
        return;
    if (auto *content = qobject_cast<SheetWindow *>(window->widget()))
        content->releaseControls();
    // Without the filter, a late close event no longer turns into a request for a sheet that is
    // gone. The window is hidden at once and deleted from the event loop, as the closing may have
    // started in one of its own controls.
    window->removeEventFilter(this);
    window->hide();
    window->deleteLater();
}

// Lays out the windows that are not minimised, in the manager's order. Windows, resizable flags
// and places share one index, so the place functions must return a rectangle for each window.
void MainFrame::arrange(MenuCommand command) {
    QList<QMdiSubWindow *> windows;
    QList<bool> resizable;
    for (const w_sheet_man_universal *sheet : m_session->sheets().sheets()) {
        QMdiSubWindow *window = m_windows.value(sheet);
        if (window && !window->isMinimized()) {
            windows.append(window);
            resizable.append(sheet->window.resizable);
        }
    }
    const QSize area = m_mdi->viewport()->size();
    QList<QRect> places;
    switch (command) {
        case MenuCommand::Cascade: {
            QList<QSize> sizes;
            for (QMdiSubWindow *window : windows)
                sizes.append(window->sizeHint());
            places =
                cascadedPlaces(area, sizes, m_mdi->style()->pixelMetric(QStyle::PM_TitleBarHeight));
            break;
        }
        case MenuCommand::Tile:
            places = tiledPlaces(area, static_cast<int>(windows.size()));
            break;
        default:
            // ArrangeIcons: the MDI area keeps minimised sheets in a row by itself.
            return;
    }
    for (qsizetype i = 0; i < windows.size(); ++i)
        place(*windows[i], places[i], resizable[i]);
}

// Runs each time the "m_janela" menu is about to show: the old entries are deleted and made again,
// so titles, numbers and the check mark on the active sheet are current.
void MainFrame::listSheets() {
    QMenu *janela = m_frameMenu->submenu(QStringLiteral("m_janela"));
    qDeleteAll(m_sheetEntries);
    m_sheetEntries.clear();
    const std::vector<w_sheet_man_universal *> sheets = m_session->sheets().sheets();
    if (!janela || sheets.empty())
        return;
    m_sheetEntries.append(janela->addSeparator());
    int number = 1;
    for (w_sheet_man_universal *sheet : sheets) {
        QString title = sheet->Title();
        // Ampersands in a title are doubled so that they show as text: the first sheet, titled "A
        // & B", becomes "&1 A && B" and reads "1 A & B", with 1 as its mnemonic.
        QAction *entry = janela->addAction(
            QStringLiteral("&%1 %2").arg(number++).arg(title.replace(u'&', QStringLiteral("&&"))));
        entry->setCheckable(true);
        entry->setChecked(sheet == m_session->sheets().active());
        connect(entry, &QAction::triggered, this, [this, sheet] {
            // The sheet may have closed since the entry was made, so its pointer is only compared
            // until it is found among the open ones.
            const std::vector<w_sheet_man_universal *> open = m_session->sheets().sheets();
            if (std::find(open.begin(), open.end(), sheet) != open.end())
                m_session->sheets().activate(sheet);
        });
        m_sheetEntries.append(entry);
    }
}

// Asked by both binders for their items. Printing a report also needs a screen whose class
// printsReports accepts; when that function is empty, no screen prints one. Commands not named
// here can act.
bool MainFrame::canAct(const MenuItem &item) const {
    const SheetManager &sheets = m_session->sheets();
    const w_sheet_man_universal *active = sheets.active();
    switch (item.command) {
        case MenuCommand::Delete:
        case MenuCommand::Save:
            return false;  // a query tool saves and deletes nothing
        case MenuCommand::PrintRecord:
        case MenuCommand::CloseSheet:
            return active != nullptr;
        case MenuCommand::PrintReport:
            return active && m_screens.printsReports &&
                   m_screens.printsReports(active->ClassName());
        case MenuCommand::Cascade:
        case MenuCommand::Tile:
        case MenuCommand::ArrangeIcons:
            return !sheets.sheets().empty();
        default:
            return true;
    }
}

// Brings menus, frame commands and the row count in line with the active sheet. The session is
// tested because sheetClosing queues this call.
void MainFrame::refreshCommands() {
    if (!m_session)
        return;
    m_frameMenu->refreshAll();
    if (m_sheetMenu)
        m_sheetMenu->refreshAll();
    const bool sheet = m_session->sheets().active() != nullptr;
    for (QAction *command : {m_preview, m_export, m_requery, m_find, m_findNext})
        command->setEnabled(sheet);
    followActiveList();
}

void MainFrame::followActiveList() {
    // The previous list is let go first, so that one list at a time feeds the row count.
    disconnect(m_listRows);
    u_dwi *list = activeList();
    if (!list) {
        m_status->setRowCount(std::nullopt);
        return;
    }
    // With the status panel as its context, the connection ends with the panel as well as with the
    // list's model.
    m_listRows = connect(&list->model(), &DataView::contentChanged, m_status,
                         [this, list] { m_status->setRowCount(list->RowCount()); });
    m_status->setRowCount(list->RowCount());
}

void MainFrame::commandDone(MenuCommand command) {
    // Tells the user why a report command produced no paper; without an active list there is
    // nothing to say.
    if (command == MenuCommand::PrintReport) {
        if (const u_dwi *list = activeList(); list && list->RowCount() == 0)
            statusBar()->showMessage(
                QStringLiteral("Nada foi impresso: a lista não tem registros."));
    }
    checkDatabase();
}

// The main control of the active sheet; null without a session, an active sheet or a valid
// iu_serv_univ, so callers must test it.
u_dwi *MainFrame::activeList() const {
    if (!m_session)
        return nullptr;
    const w_sheet_man_universal *sheet = m_session->sheets().active();
    return sheet && sheet->iu_serv_univ.isValid() ? sheet->iu_serv_univ->mainControl() : nullptr;
}

bool MainFrame::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Close) {
        if (w_sheet_man_universal *sheet = sheetOf(qobject_cast<QMdiSubWindow *>(watched))) {
            // The window stays until the manager closes its sheet and sheetClosing removes it. The
            // request is queued, so that this happens outside the window's own close event.
            event->ignore();
            QMetaObject::invokeMethod(
                this, [this, sheet] { m_session->sheets().close(sheet); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The layout is saved before the sheets close, because closing the active one drops its menu and
// hides the toolbar, which would change the state saved.
void MainFrame::closeEvent(QCloseEvent *event) {
    m_store.setFrameLayout(saveGeometry(), saveState());
    m_store.sync();
    m_session->sheets().closeAll();
    event->accept();
}

bool MainFrame::connectDatabase() {
    return m_connection->connectDatabase();
}

void MainFrame::editSettings() {
    m_connection->editSettings();
}

void MainFrame::showAbout() {
    AboutDialog about(m_connection->description(), this);
    about.exec();
}

// The order counts: listContext reads the settings of the session's printing, so the session must
// have the new ones before the open lists are laid out with them.
void MainFrame::applyHostSettings(const HostSettings &host) {
    m_store.setHost(host);
    m_store.sync();
    m_session->setHostSettings(host);
    const LayoutContext lists = listContext();
    for (const QPointer<QMdiSubWindow> &window : std::as_const(m_windows)) {
        if (auto *content = window ? qobject_cast<SheetWindow *>(window->widget()) : nullptr)
            content->setListContext(lists);
    }
}

void MainFrame::checkDatabase() {
    m_connection->checkDatabase();
}

void MainFrame::requeryActiveSheet() {
    if (w_sheet_man_universal *sheet = m_session->sheets().active()) {
        sheet->requery();
        checkDatabase();
    }
}

void MainFrame::findInList() {
    const u_dwi *list = activeList();
    if (!list)
        return;
    QInputDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Localizar na lista"));
    dialog.setLabelText(QStringLiteral("Texto:"));
    dialog.setTextValue(m_findText);
    dialog.sizeHint();  // it lays itself out when first asked its size
    widenToTitle(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.textValue();
    if (text.trimmed().isEmpty())
        return;
    m_findText = text;
    // A new search includes the current row, while findNextInList starts one below: from row 4
    // they begin at 4 and 5. With no current row, GetRow() below 1 is raised to row 1.
    findFrom(std::max(1L, list->GetRow()));
}

// Before any search has been made there is no text to repeat, so the key opens the search dialog
// instead.
void MainFrame::findNextInList() {
    if (m_findText.isEmpty()) {
        findInList();
        return;
    }
    if (const u_dwi *list = activeList())
        findFrom(list->GetRow() + 1);
}

// The list is asked for again here, as both searches end in this method. Row 0 is findRow's answer
// for no match; the current row then stays where it is.
void MainFrame::findFrom(long from) {
    u_dwi *list = activeList();
    if (!list)
        return;
    const long row = findRow(list->model(), m_findText, from);
    if (row == 0) {
        statusBar()->showMessage(
            QStringLiteral("\"%1\" não foi encontrado na lista.").arg(m_findText.trimmed()));
        return;
    }
    list->model().setRow(row);  // as a click would: the screen's rowfocuschanged runs
    if (auto *widget = qobject_cast<DataViewWidget *>(list->widget.data()))
        widget->scrollToRow(row);
}

void MainFrame::exportActiveSheet() {
    const w_sheet_man_universal *sheet = m_session->sheets().active();
    const u_dwi *list = activeList();
    if (!sheet || !list)
        return;
    // Worked out from the settings and the connection in use now, so that the file carries the
    // demo mark under the same rule as the printed layout.
    const bool demo = printLayoutOf(m_session->context().settings(), &m_session->sqlca()).demoMark;
    if (const QString done =
            exportListToChosenFile(this, list->model(), sheet->Title(), m_exportFolder, demo);
        !done.isEmpty())
        statusBar()->showMessage(done);
}

void MainFrame::previewActiveSheet() {
    w_sheet_man_universal *sheet = m_session->sheets().active();
    const u_dwi *control = activeList();
    if (!sheet || !control) {
        QMessageBox::information(this, QStringLiteral("Visualizar impressão"),
                                 QStringLiteral("Abra uma consulta para visualizar a impressão."));
        return;
    }
    // The pages are laid out before the dialog is made, so a view that cannot be laid out gives a
    // message box and no empty preview.
    std::vector<PageModel> documents;
    try {
        documents = m_session->host().printing().preview(control->model());
    } catch (const RuntimeError &error) {
        QMessageBox::critical(this, QStringLiteral("Visualizar impressão"), error.message());
        return;
    }
    // Shown without waiting and deleted when closed, so sheets can be used, and closed, while it
    // is open.
    auto *dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Visualizar impressão - %1").arg(sheet->Title()));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *preview = new PrintPreview(std::move(documents), dialog);
    layout->addWidget(preview);
    // Printing from the preview is the sheet's print-record command, on the sheet previewed.
    const QPointer<w_sheet_man_universal> previewed(sheet);
    // The guarded pointer turns null when the sheet is deleted, and the request then does nothing.
    // The command names no sheet, so the one previewed is made active first.
    connect(preview, &PrintPreview::printRequested, this, [this, previewed] {
        if (!previewed)
            return;
        m_session->sheets().activate(previewed);
        m_session->sheets().command(MenuCommand::PrintRecord);
    });
    dialog->resize(fittedToScreen(QSize(1000, 760), *dialog));
    // Fitted after the dialog is shown, when the preview has the size the page must fit.
    dialog->show();
    preview->fitToPage();
}

}  // namespace fv
