#pragma once

#include "platform/host/web/http_server.h"

#include <QString>
#include <QStringList>

namespace fv {

// The address a request came from, for what is counted per client: the connection's peer, or,
// when the peer is one of the trusted proxies, the rightmost address of X-Forwarded-For that is
// not a trusted proxy (each proxy appends the address it was reached from, so only the entries
// after the last untrusted one are known to be true). trusted: IPv4 or IPv6 addresses; none
// by default, so that a header sent by the client itself is never believed.
class ClientAddress {
  public:
    explicit ClientAddress(const QStringList &trusted);

    QString of(const HttpRequest &request) const;

  private:
    bool isTrusted(const QString &address) const;

    QStringList m_trusted;  // each in the form the peer's address is written
};

// text in the form the peer's address is written (IPv6 compressed, lower case); empty when it
// is no address.
QString canonicalAddress(const QString &text);

}  // namespace fv
