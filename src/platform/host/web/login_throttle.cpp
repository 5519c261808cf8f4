/*
 * Counts failed logins per address under one mutex. lockedUntil() and failed() first drop the
 * windows already closed, so what they then read is current. With 5 failures in 15 minutes and a
 * window opened at 10:00, the fifth failure locks the address until 10:15, and later ones do not
 * extend that.
 */
#include "platform/host/web/login_throttle.h"

namespace fv {

LoginThrottle::LoginThrottle(int failures, std::chrono::minutes window)
    : m_failures(failures), m_window(window) {}

void LoginThrottle::dropClosed(TimePoint now) {
    // A window closing exactly now is dropped, so the time lockedUntil() gave is itself already
    // free.
    m_windows.removeIf([&](const auto &entry) { return entry.value().opened + m_window <= now; });
}

std::optional<LoginThrottle::TimePoint> LoginThrottle::lockedUntil(const QString &address,
                                                                   TimePoint now) {
    std::lock_guard lock(m_mutex);
    dropClosed(now);
    const auto found = m_windows.constFind(address);
    if (found == m_windows.constEnd() || found->failures < m_failures)
        return std::nullopt;
    return found->opened + m_window;
}

void LoginThrottle::failed(const QString &address, TimePoint now) {
    std::lock_guard lock(m_mutex);
    dropClosed(now);
    Window &window = m_windows[address];
    // Zero failures means operator[] has just inserted the entry.
    if (window.failures == 0)
        window.opened = now;
    ++window.failures;
}

void LoginThrottle::succeeded(const QString &address) {
    std::lock_guard lock(m_mutex);
    m_windows.remove(address);
}

}  // namespace fv
