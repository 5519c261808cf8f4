#pragma once

#include "platform/db/transaction.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/host_context.h"
#include "platform/host/sheet_manager.h"

#include <QList>

#include <functional>

namespace fv {

// The screens a desktop offers: the factory of their sheets, the frame menu's query list and
// which screens' print-report command prints (the others declare the event without a script).
struct DesktopScreens {
    SheetFactory factory;
    QList<ScreenMenuEntry> entries;
    std::function<bool(const QString &className)> printsReports = {};
};

// One run of the host: the transaction sqlca, the desktop host services, the runtime's globals
// and the frame's sheets, for as long as the frame is open.
class DesktopSession {
  public:
    DesktopSession(const ViewRegistry &views, const HostSettings &settings,
                   const ResponseDialogRegistry &dialogs, const DesktopScreens &screens,
                   QWidget *dialogParent);
    ~DesktopSession();
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    Transaction &sqlca() { return m_sqlca; }
    DesktopHost &host() { return m_host; }
    HostContext &context() { return m_context; }
    SheetManager &sheets() { return m_sheets; }
    // New installation settings for the host and the runtime, the sheets kept open.
    void setHostSettings(const HostSettings &settings);

  private:
    Transaction m_sqlca;
    DesktopHost m_host;
    HostContext m_context;
    SheetManager m_sheets;
};

}  // namespace fv
