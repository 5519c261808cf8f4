#pragma once

#include "platform/host/web/http_server.h"

#include <QString>
#include <QStringList>

namespace fv {

// What the proxies in front of the server tell of a request, believed only from the proxies
// trusted (IPv4 or IPv6 addresses; none by default, so that what a client sends of itself is
// never taken).
class TrustedProxies {
  public:
    explicit TrustedProxies(const QStringList &addresses);

    // The address a request came from, for what is counted per client: the connection's peer,
    // or, when the peer is a trusted proxy, the rightmost address of X-Forwarded-For that is not
    // one (each proxy appends the address it was reached from, so only the entries after the
    // last untrusted one are known to be true).
    QString clientAddress(const HttpRequest &request) const;
    // Whether the browser reached the proxy over TLS: X-Forwarded-Proto https from a trusted one.
    bool overTls(const HttpRequest &request) const;

  private:
    bool isTrusted(const QString &address) const;

    QStringList m_trusted;  // each in the form the peer's address is written
};

// text in the form the peer's address is written (IPv6 compressed, lower case); empty when it
// is no address.
QString canonicalAddress(const QString &text);

}  // namespace fv
