#pragma once

#include "platform/host/desktop/desktop_session.h"
#include "platform/host/desktop/response_dialog.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace fv {

class ConnectionController;
class MenuBinder;
class SettingsStore;
class SheetWindow;
class StatusPanel;

// The frame: an MDI main window whose menu bar is the frame menu m_mdi_ancestral (with the
// desktop's own "Opções" and "Ajuda" menus and, in Arquivo, print preview, "Refazer consulta" and
// find in the list beside it) and whose sheets are the open query screens, each a sub-window with
// its controls. While a sheet with a menu is active, its menu takes the place of the frame menu's
// items of the same top-level names, and the frame's toolbar shows its buttons; with none, the
// toolbar is hidden. Commands that cannot act are disabled; Janela lists the open sheets.
//
// Its ConnectionController connects to the database of the settings and offers them again when
// that fails. The frame keeps running without a connection, but opens no screen without one: it
// offers to connect first. New settings keep the open sheets. The status bar keeps the
// connection and the row count of the active list, and tells where a PDF was written. Size,
// place and bars are kept between runs.
class MainFrame : public QMainWindow {
    Q_OBJECT
  public:
    MainFrame(const ViewRegistry &views, SettingsStore &store, ResponseDialogRegistry dialogs,
              DesktopScreens screens, QWidget *parent = nullptr);
    ~MainFrame() override;

    // Connects sqlca with the stored settings (ConnectionController::connectDatabase).
    bool connectDatabase();

    DesktopSession &session() const { return *m_session; }
    QMdiArea *mdiArea() const { return m_mdi; }
    MenuBinder *frameMenu() const { return m_frameMenu.get(); }
    // The active sheet's menu as the frame shows it; nullptr when no sheet with a menu is active.
    MenuBinder *sheetMenu() const;
    QToolBar *toolBar() const { return m_toolBar; }
    StatusPanel *statusPanel() const { return m_status; }
    SheetWindow *sheetWindow(const w_sheet_man_universal *sheet) const;
    // The frame's own commands: "Visualizar impressão", "Refazer consulta" (F5), "Localizar na
    // lista..." (Ctrl+F) and "Localizar próxima" (F3).
    QAction *previewAction() const { return m_preview; }
    // "Exportar...": the active list to a CSV file or an Excel workbook.
    QAction *exportAction() const { return m_export; }
    QAction *requeryAction() const { return m_requery; }
    QAction *findAction() const { return m_find; }
    QAction *findNextAction() const { return m_findNext; }
    // Ajuda > Sobre o Ferrovane: the version, the connection in use and the licence.
    QAction *aboutAction() const { return m_about; }

  public Q_SLOTS:
    void editSettings();
    void showAbout();
    void previewActiveSheet();
    // Asks where and writes the active list there (exportListToChosenFile); the status line
    // then says where it went.
    void exportActiveSheet();
    // Refazer consulta: the active sheet's selection and retrieval again, on the same sheet.
    void requeryActiveSheet();
    // Asks the text and makes the next row of the active list that shows it current.
    void findInList();
    void findNextInList();
    // After something the user did: when a list reports a database error and the database no
    // longer answers, tells the user and offers to reconnect.
    void checkDatabase();

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab goes from sheet to sheet and to the frame's own controls (SheetWindow::focusLeft).
    bool focusNextPrevChild(bool next) override;

  private:
    void startSession();
    void bindFrameMenu();
    void showSheetMenu(w_sheet_man_universal *sheet);
    // The top-level entries of the sheet's menu as a pop-up at globalPos.
    void popUpSheetCommands(w_sheet_man_universal *sheet, QPoint globalPos);
    void dropSheetMenu();
    void addFrameCommands(const MenuBinder &menu);
    void showSheet(w_sheet_man_universal *sheet);
    void sheetActivated(w_sheet_man_universal *sheet);
    void sheetClosing(w_sheet_man_universal *sheet);
    void arrange(MenuCommand command);
    void listSheets();
    void commandDone(MenuCommand command);
    bool canAct(const MenuItem &item) const;
    void refreshCommands();
    void followActiveList();
    // Stores new installation settings and applies them to the session and the open lists.
    void applyHostSettings(const HostSettings &host);
    LayoutContext listContext() const;
    // The main list of the active sheet; nullptr when none.
    u_dwi *activeList() const;
    void findFrom(long from);
    w_sheet_man_universal *sheetOf(QMdiSubWindow *window) const;

    const ViewRegistry &m_views;
    SettingsStore &m_store;
    ResponseDialogRegistry m_dialogs;
    DesktopScreens m_screens;
    QMdiArea *m_mdi = nullptr;
    QMenu *m_options = nullptr;
    QMenu *m_help = nullptr;
    QAction *m_about = nullptr;
    QAction *m_preview = nullptr;
    QAction *m_export = nullptr;
    QAction *m_requery = nullptr;
    QAction *m_find = nullptr;
    QAction *m_findNext = nullptr;
    QAction *m_nextSheet = nullptr;
    QList<QAction *> m_sheetEntries;  // the open sheets in the Janela menu
    QToolBar *m_toolBar = nullptr;
    StatusPanel *m_status = nullptr;
    QString m_findText;
    QString m_exportFolder;  // where the last export went
    std::unique_ptr<DesktopSession> m_session;
    std::unique_ptr<ConnectionController> m_connection;
    std::unique_ptr<MenuBinder> m_frameMenu;
    QPointer<MenuBinder> m_sheetMenu;  // a child; it may be replaced inside one of its commands
    const w_sheet_man_universal *m_menuSheet = nullptr;  // the sheet whose menu is shown
    QHash<const w_sheet_man_universal *, QPointer<QMdiSubWindow>> m_windows;
    // The sheet being opened: shown already, active for the host only when its opening is done.
    const w_sheet_man_universal *m_opening = nullptr;
    QMetaObject::Connection m_listRows;  // the row count follows the active list
};

}  // namespace fv
