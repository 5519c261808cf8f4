/*
 * Builds the print layout from the settings and the connection, and tracks the sheet menus a
 * running host creates. The context holds those menus by weak pointer, so it does not keep one
 * alive.
 */
#include "platform/host/host_context.h"

#include "platform/db/transaction.h"
#include "platform/host/access_errors.h"
#include "platform/host/bitmap_folder.h"

namespace fv {

LayoutContext printLayoutOf(const HostSettings &settings, const Transaction *sqlca) {
    LayoutContext context;
    context.bitmapFolder = bitmapFolderInUse(settings.bitmapFolder);
    context.demoMark = sqlca && sqlca->isDemo();
    return context;
}

HostContext::HostContext(HostServices &services, const ViewRegistry &views, Transaction &sqlca,
                         HostSettings settings, const QList<ScreenMenuEntry> &screens)
    : m_services(services),
      m_views(views),
      m_sqlca(sqlca),
      m_settings(std::move(settings)),
      m_events(services, m_message),
      m_frameMenu(make_m_mdi_ancestral(screens)) {}

std::shared_ptr<Menu> HostContext::createMenu(const QString &className) {
    std::shared_ptr<Menu> menu = makeSheetMenu(className);
    // Drops the menus already destroyed; the others keep their order, on which the search for the
    // latest one relies.
    std::erase_if(m_sheetMenus, [](const std::weak_ptr<Menu> &m) { return m.expired(); });
    m_sheetMenus.push_back(menu);
    return menu;
}

Menu &HostContext::m_sheet_impr_relatorio_responsab() const {
    const QString className = QStringLiteral("m_sheet_impr_relatorio_responsab");
    // Newest first: with two of the class alive the second is returned, and the first once the
    // second is gone. The reference returned does not keep the menu alive.
    for (auto it = m_sheetMenus.rbegin(); it != m_sheetMenus.rend(); ++it) {
        if (const std::shared_ptr<Menu> menu = it->lock(); menu && menu->className() == className)
            return *menu;
    }
    throw NullObjectError(className);
}

}  // namespace fv
