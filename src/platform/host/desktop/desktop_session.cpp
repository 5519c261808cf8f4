/*
 * Ties the parts of a run together. The transaction is declared first, so it is built before the
 * host, context and sheets that refer to it and destroyed after them.
 */
#include "platform/host/desktop/desktop_session.h"

namespace fv {

DesktopSession::DesktopSession(const ViewRegistry &views, const HostSettings &settings,
                               const ResponseDialogRegistry &dialogs, const DesktopScreens &screens,
                               QWidget *dialogParent)
    : m_host(views, m_sqlca, settings, dialogs, dialogParent),
      m_context(m_host, views, m_sqlca, settings, screens.entries),
      m_sheets(m_context, screens.factory) {}

DesktopSession::~DesktopSession() {
    // Sheets close while everything they use still exists.
    m_sheets.closeAll();
}

void DesktopSession::setHostSettings(const HostSettings &settings) {
    m_host.setSettings(settings);
    m_context.setSettings(settings);
}

}  // namespace fv
