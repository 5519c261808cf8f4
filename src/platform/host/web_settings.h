#pragma once

#include <QStringList>

#include <chrono>

namespace fv {

// How the web pages keep their sessions and guard their login: a session unused for
// idleTimeout ends, its connection closed; a client address with loginFailures failed logins
// within loginWindow is refused until the window closes; X-Forwarded-For is believed only from
// the trustedProxies (addresses), none unless set.
struct WebSettings {
    static constexpr int kMaxMinutes = 24 * 60;
    std::chrono::minutes idleTimeout{30};
    int loginFailures = 5;
    std::chrono::minutes loginWindow{5};
    QStringList trustedProxies;

    bool operator==(const WebSettings &) const = default;
};

}  // namespace fv
