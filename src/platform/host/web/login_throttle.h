#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <mutex>
#include <optional>

namespace fv {

// The failed logins of each client address in a fixed window: the first failure opens the
// window, and an address with `failures` of them in it is refused until the window closes. A
// login that succeeds clears its address. Thread-safe.
class LoginThrottle {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    LoginThrottle(int failures, std::chrono::minutes window);

    // When the address may try again; nullopt when it may now.
    std::optional<TimePoint> lockedUntil(const QString &address, TimePoint now);
    // Counts a failure; the address is locked out from now when it was the last one allowed.
    void failed(const QString &address, TimePoint now);
    void succeeded(const QString &address);

  private:
    struct Window {
        TimePoint opened;
        int failures = 0;
    };
    // Drops the windows closed by now, so that the table holds only the recent addresses.
    void dropClosed(TimePoint now);

    const int m_failures;
    const std::chrono::minutes m_window;
    std::mutex m_mutex;
    QHash<QString, Window> m_windows;
};

}  // namespace fv
