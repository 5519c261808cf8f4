/*
 * Checks the text of a request's log line: when it came, its session, method, path, status and
 * duration. One test gives the request a session cookie and a query, and looks for both in the
 * line; the other compares the whole line of a request that has neither.
 */
#include "platform/host/web/web_log.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace fv {
namespace {

// The 5 ms show that the line keeps milliseconds, padded to three digits as .005.
const QDateTime kWhen = QDateTime(QDate(2027, 1, 2), QTime(21, 30, 0, 5), QTimeZone::utc());

TEST(RequestLogLineTest, SaysWhenWhoWhatAndHowWithoutTheSessionIdOrTheSelection) {
    HttpRequest request{"GET", "/tela/w_con_inativos?matr=00000010", {}, {}, {}};
    request.headers.insert("cookie", "outro=1; fv_sessao=0123456789abcdef");
    const QString line = requestLogLine(kWhen, request, 200, std::chrono::milliseconds(12));
    EXPECT_TRUE(line.startsWith(QStringLiteral("pedido tempo=2027-01-02T21:30:00.005Z sessao=")))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(
        QStringLiteral(" metodo=GET endereco=/tela/w_con_inativos status=200 duracao_ms=12")))
        << line.toStdString();
    // The cookie carried the first text and the query the second, so a header or target copied
    // whole would show here.
    EXPECT_FALSE(line.contains(QStringLiteral("0123456789abcdef")));
    EXPECT_FALSE(line.contains(QStringLiteral("00000010")));
    // The same session has the same name in every line, another session another.
    EXPECT_EQ(line, requestLogLine(kWhen, request, 200, std::chrono::milliseconds(12)));
    request.headers.insert("cookie", "fv_sessao=fedcba9876543210");
    EXPECT_NE(line, requestLogLine(kWhen, request, 200, std::chrono::milliseconds(12)));
}

TEST(RequestLogLineTest, ARequestWithoutASessionSaysSo) {
    const HttpRequest request{"POST", "/cancelar", {}, "csrf=abc", {}};
    EXPECT_EQ(requestLogLine(kWhen, request, 403, std::chrono::milliseconds(0)),
              QStringLiteral("pedido tempo=2027-01-02T21:30:00.005Z sessao=- metodo=POST "
                             "endereco=/cancelar status=403 duracao_ms=0"));
}

}  // namespace
}  // namespace fv
