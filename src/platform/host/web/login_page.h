#pragma once

#include <QByteArray>
#include <QString>

namespace fv {

// The login of a server database as a page's body: the user's name and password, posted to
// /entrar with the token against cross-site requests and the address to go to once in. notice:
// why the page is shown (a login refused, a lockout, a session that ended), told as an alert;
// none when empty.
QString loginHtml(const QByteArray &token, const QString &destination, const QString &notice);

}  // namespace fv
