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

class MenuBinder;
class SettingsStore;
class SheetWindow;

// The frame: an MDI main window whose menu bar is the frame menu m_mdi_ancestral (with the
// desktop's own "Opções" menu and print preview beside it) and whose sheets are the open query
// screens, each a sub-window with its controls. While a sheet with a menu is active, its menu
// takes the place of the frame menu's items of the same top-level names, and the frame's
// toolbar shows its buttons; with none, the toolbar is hidden. It connects to the database of
// the settings (asking the password of a server backend), tells what failed when the database
// cannot be reached, at start or later, and offers the settings again; it keeps running
// without a connection.
class MainFrame : public QMainWindow {
    Q_OBJECT
  public:
    MainFrame(const ViewRegistry &views, SettingsStore &store, ResponseDialogRegistry dialogs,
              DesktopScreens screens, QWidget *parent = nullptr);
    ~MainFrame() override;

    // Connects sqlca with the stored settings: the login for server backends, and on failure
    // the message and the offer to review the settings, until connected or the user gives up.
    bool connectDatabase();

    DesktopSession &session() const { return *m_session; }
    QMdiArea *mdiArea() const { return m_mdi; }
    MenuBinder *frameMenu() const { return m_frameMenu.get(); }
    // The active sheet's menu as the frame shows it; nullptr when no sheet with a menu is active.
    MenuBinder *sheetMenu() const;
    QToolBar *toolBar() const { return m_toolBar; }
    SheetWindow *sheetWindow(const w_sheet_man_universal *sheet) const;

  public Q_SLOTS:
    void editSettings();
    void previewActiveSheet();
    // After something the user did: when a list reports a database error and the database no
    // longer answers, tells the user and offers to reconnect.
    void checkDatabase();

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void startSession();
    void bindFrameMenu();
    void showSheetMenu(w_sheet_man_universal *sheet);
    void dropSheetMenu();
    void addPreview(const MenuBinder &menu);
    void showSheet(w_sheet_man_universal *sheet);
    void sheetActivated(w_sheet_man_universal *sheet);
    void sheetClosing(w_sheet_man_universal *sheet);
    void arrange(MenuCommand command);
    bool offerSettings(const QString &failure);
    w_sheet_man_universal *sheetOf(QMdiSubWindow *window) const;

    const ViewRegistry &m_views;
    SettingsStore &m_store;
    ResponseDialogRegistry m_dialogs;
    DesktopScreens m_screens;
    QMdiArea *m_mdi = nullptr;
    QMenu *m_options = nullptr;
    QAction *m_preview = nullptr;
    QToolBar *m_toolBar = nullptr;
    std::unique_ptr<DesktopSession> m_session;
    std::unique_ptr<MenuBinder> m_frameMenu;
    QPointer<MenuBinder> m_sheetMenu;  // a child; it may be replaced inside one of its commands
    const w_sheet_man_universal *m_menuSheet = nullptr;  // the sheet whose menu is shown
    QHash<const w_sheet_man_universal *, QPointer<QMdiSubWindow>> m_windows;
    // The sheet being opened: shown already, active for the host only when its opening is done.
    const w_sheet_man_universal *m_opening = nullptr;
};

}  // namespace fv
