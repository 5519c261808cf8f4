#pragma once

#include "platform/db/transaction.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/host_context.h"
#include "platform/host/sheet_manager.h"

#include <QList>

namespace fv {

// The screens a desktop offers: the factory of their sheets and the frame menu's query list.
struct DesktopScreens {
    SheetFactory factory;
    QList<ScreenMenuEntry> entries;
};

// One run of the host over one set of settings: the transaction sqlca, the desktop host
// services, the runtime's globals and the frame's sheets. New settings make a new session.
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

  private:
    Transaction m_sqlca;
    DesktopHost m_host;
    HostContext m_context;
    SheetManager m_sheets;
};

}  // namespace fv
