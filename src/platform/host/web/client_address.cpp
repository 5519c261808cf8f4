/*
 * Works out the address to count a request under by walking X-Forwarded-For from right to left,
 * moving on only while the hop just reached is trusted; the trusted list and the addresses looked
 * up in it both go through canonicalAddress, so two spellings of one address match.
 */
#include "platform/host/web/client_address.h"

#include <boost/asio/ip/address.hpp>

namespace fv {

QString canonicalAddress(const QString &text) {
    boost::system::error_code error;
    const boost::asio::ip::address address =
        boost::asio::ip::make_address(text.trimmed().toStdString(), error);
    return error ? QString() : QString::fromStdString(address.to_string());
}

ClientAddress::ClientAddress(const QStringList &trusted) {
    for (const QString &address : trusted)
        m_trusted.append(canonicalAddress(address));
}

bool ClientAddress::isTrusted(const QString &address) const {
    const QString canonical = canonicalAddress(address);
    // An unparsable entry in the list is stored as an empty string, so an unparsable address must
    // not be looked up.
    return !canonical.isEmpty() && m_trusted.contains(canonical);
}

QString ClientAddress::of(const HttpRequest &request) const {
    if (!isTrusted(request.client))
        return request.client;
    const QStringList forwarded =
        QString::fromLatin1(request.header("x-forwarded-for")).split(QLatin1Char(','));
    // Stays the peer when the header is missing, as splitting an empty string gives one empty hop.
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

}  // namespace fv
