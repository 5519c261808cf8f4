/*
 * Works out which client a request stands for and whether its browser used TLS, taking forwarded
 * headers into account only when the connection's peer is a listed proxy. Both answers go through
 * isTrusted, which compares addresses in one canonical spelling.
 */
#include "platform/host/web/trusted_proxies.h"

#include <boost/asio/ip/address.hpp>

namespace fv {

QString canonicalAddress(const QString &text) {
    boost::system::error_code error;
    const boost::asio::ip::address address =
        boost::asio::ip::make_address(text.trimmed().toStdString(), error);
    return error ? QString() : QString::fromStdString(address.to_string());
}

TrustedProxies::TrustedProxies(const QStringList &addresses) {
    for (const QString &address : addresses)
        m_trusted.append(canonicalAddress(address));
}

bool TrustedProxies::isTrusted(const QString &address) const {
    const QString canonical = canonicalAddress(address);
    // An unparsable entry in the configured list is stored as an empty string, so an unparsable
    // address must not reach the lookup.
    return !canonical.isEmpty() && m_trusted.contains(canonical);
}

QString TrustedProxies::clientAddress(const HttpRequest &request) const {
    if (!isTrusted(request.client))
        return request.client;
    const QStringList forwarded =
        QString::fromLatin1(request.header("x-forwarded-for")).split(QLatin1Char(','));
    QString client = request.client;
    for (auto it = forwarded.crbegin(); it != forwarded.crend(); ++it) {
        const QString hop = it->trimmed();
        if (hop.isEmpty())
            break;
        client = canonicalAddress(hop).isEmpty() ? hop : canonicalAddress(hop);
        if (!isTrusted(client))
            break;
    }
    return client;
}

bool TrustedProxies::overTls(const HttpRequest &request) const {
    return isTrusted(request.client) &&
           request.header("x-forwarded-proto").trimmed().compare("https", Qt::CaseInsensitive) == 0;
}

}  // namespace fv
