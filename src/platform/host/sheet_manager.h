#pragma once

#include "platform/host/menu.h"
#include "platform/host/w_sheet_man_universal.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace fv {

class HostContext;

// Makes the sheet object of a screen class; nullptr for a class it does not know.
using SheetFactory =
    std::function<std::unique_ptr<w_sheet_man_universal>(const QString &className, HostContext &)>;

// The frame's sheets: opens screens, keeps which sheet is active, runs the menu commands and
// closes sheets. The desktop frame shows what it holds; a headless run drives it directly.
class SheetManager : public QObject {
    Q_OBJECT
  public:
    SheetManager(HostContext &context, SheetFactory factory);
    ~SheetManager() override;

    // The host's check before a sheet opens (the desktop's: a database connection, or the offer
    // to connect first); when it answers false nothing opens. None: sheets always open.
    void setOpenCheck(std::function<bool()> check) { m_openCheck = std::move(check); }

    // Opens a sheet of the screen class: create, ue_antes_abertura, then, unless the sheet
    // refuses duplicates and one of its class is open (the new one is destroyed and the open one
    // activated), open to ue_recupera_dados; the sheet then becomes active. Returns the sheet
    // shown, or nullptr for an unknown class or when the open check refused.
    w_sheet_man_universal *open(const QString &className);

    // Makes an open sheet the active one (ue_ajusta_menu), unless it already is.
    void activate(w_sheet_man_universal *sheet);
    // Fires destroy and frees the sheet; the sheet opened before it becomes active.
    void close(w_sheet_man_universal *sheet);
    void closeAll();

    // A command chosen in the frame menu or the active sheet's menu; sheet commands go to the
    // active sheet (none: nothing happens).
    void command(MenuCommand command, const QString &argument = {});

    w_sheet_man_universal *active() const { return m_active; }
    std::vector<w_sheet_man_universal *> sheets() const;

  Q_SIGNALS:
    void sheetOpened(fv::w_sheet_man_universal *sheet);
    void sheetActivated(fv::w_sheet_man_universal *sheet);
    void sheetClosing(fv::w_sheet_man_universal *sheet);
    void arrangeRequested(fv::MenuCommand command);  // Cascade, Tile, ArrangeIcons
    void exitRequested();

  private:
    void listen(w_sheet_man_universal &sheet);
    w_sheet_man_universal *find(const QString &className) const;

    HostContext &m_context;
    SheetFactory m_factory;
    std::function<bool()> m_openCheck;
    std::vector<std::unique_ptr<w_sheet_man_universal>> m_sheets;  // in order of opening
    w_sheet_man_universal *m_active = nullptr;
};

// The print-report command of the sheet's menu as the user gives it: its toolbar button when
// that shows, else the menu item. False, with nothing done, when the menu has no such command.
bool clickPrintReport(w_sheet_man_universal &sheet);

}  // namespace fv
