/*
 * Wires the test host in dependency order: the scripted host, the context built on it, then the
 * sheet manager built on the context. The database is attached last, once all three exist.
 */
#include "support/test_host.h"

namespace fv {

namespace {

HostScript fixedDate() {
    HostScript script;
    script.today = TestHost::kToday;
    return script;
}

QList<ScreenMenuEntry> noScreens() {
    return {};
}

}  // namespace

TestHost::TestHost(const ViewRegistry &views, Transaction &sqlca, SheetFactory factory,
                   HostSettings settings, QList<ResponseWindow> windows)
    : m_host(fixedDate(), settings, std::move(windows)),
      m_context(m_host, views, sqlca, settings, noScreens()),
      m_sheets(m_context, std::move(factory)) {
    m_host.attachDatabase(views, sqlca);
}

// Matches the object name exactly and keeps repeated events.
QStringList TestHost::events(const QString &object) const {
    QStringList names;
    for (const FiredEvent &event : m_host.record().entries<FiredEvent>()) {
        if (event.object == object)
            names.append(event.event);
    }
    return names;
}

}  // namespace fv
