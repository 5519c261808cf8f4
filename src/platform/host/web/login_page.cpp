/*
 * Builds the login form's markup by filling one template with the notice, the token and the
 * destination.
 */
#include "platform/host/web/login_page.h"

#include "platform/host/web/html.h"

namespace fv {

QString loginHtml(const QByteArray &token, const QString &destination, const QString &notice) {
    // The three values go in with one arg() call, so a destination holding %2F keeps it as text.
    // Destination and notice are escaped for HTML; the token is inserted as it is, so it must hold
    // no character that is special inside a quoted attribute.
    return QStringLiteral(
               "<h1>Entrar</h1>\n%1<p>Entre com o seu usuário e a sua senha do banco de "
               "dados.</p>\n<form method=\"post\" action=\"/entrar\">"
               "<input type=\"hidden\" name=\"csrf\" value=\"%2\">"
               "<input type=\"hidden\" name=\"destino\" value=\"%3\">"
               "<div class=\"campo\"><label for=\"usuario\">Usuário</label>"
               "<input type=\"text\" id=\"usuario\" name=\"usuario\" autocomplete=\"username\" "
               "autocapitalize=\"none\" spellcheck=\"false\" required></div>"
               "<div class=\"campo\"><label for=\"senha\">Senha</label>"
               "<input type=\"password\" id=\"senha\" name=\"senha\" "
               "autocomplete=\"current-password\" required></div>"
               "<p class=\"botoes\"><button type=\"submit\">Entrar</button></p></form>\n")
        .arg(notice.isEmpty() ? QString()
                              : QStringLiteral("<p class=\"recusa\" role=\"alert\">%1</p>\n")
                                    .arg(escaped(notice)),
             QString::fromLatin1(token), escaped(destination));
}

}  // namespace fv
