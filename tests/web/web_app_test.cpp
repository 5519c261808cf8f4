/*
 * Drives WebApp as a browser would, mostly by handing it requests built by hand and, at the end,
 * through a real HttpServer. The fixture loads the lookup rows and one inactive servant; its ask()
 * keeps the session cookie between calls, so successive requests belong to one session until a
 * test clears or swaps the cookie. Tests about timing wrap the screen factory so that opening a
 * screen waits for a future or a Gate. They send the slow request without waiting for its answer,
 * act on the session meanwhile, and then let the screen open.
 */
#include "platform/host/web/web_app.h"
#include "app/web/web_screens.h"
#include "platform/host/web/html.h"
#include "screens/screen_fixture.h"
#include "support/date_entries.h"
#include "views/shipped_views.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <future>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

#include <poll.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fv {
namespace {

// A name that holds markup, quotes, an ampersand and a right-to-left mark.
const char kName[] = "<script>alert(\"1\")</script> D''ÁVILA & FILHOS \xE2\x80\x8F";

// The doubled quote in kName is SQL's way to write one inside a literal, so the tests look for
// D'ÁVILA with a single one. Servant and appointment are tied by the same matr.
QStringList rows() {
    return kLookups + QStringList{
                          Servant{.matr = "00000010",
                                  .name = kName,
                                  .active = "N",
                                  .inactiveSince = "2022-03-01 00:00:00"}
                              .sql(),
                          Appointment{.matr = "00000010", .appointed = "2015-02-01 00:00:00"}.sql(),
                      };
}

// The web host over the fixture database, asked as a browser asks: the session's cookie kept.
class WebAppTest : public ScreenFixture {
  protected:
    void SetUp() override {
        load(rows());
        start(32);
    }

    // A new server over the fixture, serving this many sessions.
    void start(int sessions) {
        WebAppSettings settings;
        settings.maxSessions = sessions;
        settings.screens = web::shippedWebScreens();
        settings.connection.backend = ConnectionSettings::Backend::SQLite;
        settings.connection.file = db->file();
        // The new server is built first, then the old one and its sessions are destroyed. The
        // cookie member is left alone, so after a restart it can still name a session of the old
        // server.
        app = std::make_unique<WebApp>(views, settings);
    }

    HttpResponse get(const QByteArray &target) { return ask("GET", target, {}); }
    HttpResponse post(const QByteArray &target, const QByteArray &body) {
        return ask("POST", target, body);
    }

    HttpResponse ask(const QByteArray &method, const QByteArray &target, const QByteArray &body) {
        // The empty braces are the headers, filled below if there is a cookie; the last value is
        // the address the request comes from.
        HttpRequest request{method, target, {}, body, QStringLiteral("127.0.0.1")};
        // A test starts without a cookie, as a new browser does, and clearing the member makes the
        // next request come from a new browser again.
        if (!cookie.isEmpty())
            request.headers.insert("cookie", cookie);
        HttpResponse response = app->handle(request);
        // Only the part before the first ';' is sent back, as a browser does; attributes such as
        // HttpOnly stay behind. An answer without Set-Cookie leaves the current cookie in place.
        for (const auto &[name, value] : response.headers) {
            if (name == "Set-Cookie")
                cookie = value.split(';').first();
        }
        return response;
    }

    static QByteArray header(const HttpResponse &response, const QByteArray &name) {
        // The name is compared with its case, and the first match wins. An absent header gives an
        // empty value, which the tests use to see that no cookie was set.
        for (const auto &[n, value] : response.headers) {
            if (n == name)
                return value;
        }
        return {};
    }

    // The session's token, from a form of the page.
    static QByteArray token(const HttpResponse &page) {
        // A page without a token field gives an empty result, so tests that go on to post with the
        // token first assert that it is not empty.
        static const QRegularExpression re(QStringLiteral("name=\"csrf\" value=\"([0-9a-f]+)\""));
        return re.match(QString::fromUtf8(page.body)).captured(1).toLatin1();
    }

    std::unique_ptr<WebApp> app;
    QByteArray cookie;
};

TEST_F(WebAppTest, AListValueWithMarkupShowsAsText) {
    const HttpResponse page = get("/tela/w_con_inativos");
    ASSERT_EQ(page.status, 200) << page.body.toStdString();
    const QString html = QString::fromUtf8(page.body);
    // The apostrophe and the quotes come out as entities, while the right-to-left mark stays as it
    // is.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "&lt;script&gt;alert(&quot;1&quot;)&lt;/script&gt; D&#39;ÁVILA &amp; FILHOS \u200F")))
        << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<script>alert")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th scope=\"col\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr class=\"atual\">")));
    EXPECT_EQ(header(page, "Set-Cookie").contains("HttpOnly; SameSite=Strict"), true);
}

TEST_F(WebAppTest, TheSelectionFormHasTheDialogsFieldsInOrderAndItsChoices) {
    const QString html = QString::fromUtf8(get("/tela/w_con_tipo_responsab").body);
    const QStringList names{QStringLiteral("id=\"cod_respons\""), QStringLiteral("id=\"data_ini\""),
                            QStringLiteral("id=\"data_fim\""),
                            QStringLiteral("name=\"tipo_perfil\"")};
    qsizetype at = 0;
    for (const QString &name : names) {
        // Each search starts where the last field was found. A field that is missing or out of
        // order gives -1, which is not greater than at, so one check covers both.
        const qsizetype found = html.indexOf(name, at);
        EXPECT_GT(found, at) << name.toStdString() << "\n" << html.toStdString();
        at = found;
    }
    EXPECT_TRUE(
        html.contains(QStringLiteral("<label for=\"cod_respons\">Responsabilidade</label>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<option value=\"2\">TESOURARIA</option>")));
}

// A selection the dialog refuses, and the field whose refusal it shows.
struct Refused {
    QByteArray query;
    QString field;
    QString refusal;
};

TEST_F(WebAppTest, ARefusalShowsBesideItsField) {
    // A missing code and one out of range have different words: 40000 is over the 16-bit maximum
    // of 32767 and is quoted back. In the last case each date is fine by itself and only their
    // order is refused. Dates go in as yyyy-mm-dd and come back in the message as dd/mm/yyyy.
    const QList<Refused> cases{
        {"selecao=1&data_ini=2020-01-01&data_fim_nenhuma=1&tipo_perfil=T",
         QStringLiteral("cod_respons"), QStringLiteral("Escolha o tipo de responsabilidade.")},
        {"selecao=1&cod_respons=40000&data_ini=2020-01-01&data_fim_nenhuma=1&tipo_perfil=T",
         QStringLiteral("cod_respons"),
         QStringLiteral("O código de responsabilidade 40000 está fora do intervalo aceito (de "
                        "-32768 a 32767).")},
        {"selecao=1&cod_respons=1&data_ini=2020-01-01&data_fim=2019-01-01&tipo_perfil=T",
         QStringLiteral("data_fim"),
         QStringLiteral("A data final (01/01/2019) é anterior à data inicial (01/01/2020).")},
    };
    for (const Refused &c : cases) {
        const HttpResponse page = get("/tela/w_con_tipo_responsab?" + c.query);
        const QString html = QString::fromUtf8(page.body);
        EXPECT_EQ(page.status, 400) << c.query.toStdString();
        // The field points at its message by id, cod_respons_recusa in the first case. Both ends
        // are checked, because a screen reader reads the refusal with the field only if they
        // agree.
        EXPECT_TRUE(html.contains(QStringLiteral("aria-describedby=\"%1_recusa\"").arg(c.field)))
            << html.toStdString();
        EXPECT_TRUE(html.contains(
            QStringLiteral("<p class=\"recusa\" id=\"%1_recusa\">%2</p>").arg(c.field, c.refusal)))
            << html.toStdString();
    }
}

// A date as typed where the browser has no date input: refused beside its field in the words
// of the desktop, the required start date and the optional end date alike.
TEST_F(WebAppTest, ADateThatIsNoDayOfItsMonthOrNoDateIsRefusedBesideItsField) {
    for (const test::DateEntry &entry : test::dateEntries()) {
        // An entry may hold characters such as '/' or blanks, so it is encoded before it goes into
        // the query.
        const QByteArray typed = QUrl::toPercentEncoding(entry.typed);
        // Each entry is tried in both date fields, with an acceptable value or no end date in the
        // other, so the refusal can be put down to the typed one. The tuple carries the field, its
        // part of the query and the words expected.
        for (const auto &[field, query, expected] :
             {std::tuple{QStringLiteral("data_ini"), "data_ini=" + typed + "&data_fim_nenhuma=1",
                         entry.required},
              std::tuple{QStringLiteral("data_fim"), "data_ini=01/01/2019&data_fim=" + typed,
                         entry.optional}}) {
            const HttpResponse page =
                get("/tela/w_con_tipo_responsab?selecao=1&cod_respons=1&tipo_perfil=T&" + query);
            const QString html = QString::fromUtf8(page.body);
            // An empty expected text means that the entry is accepted there, and the list comes
            // with 200. The same entry can be refused in one field and accepted in the other, so
            // the two have separate expectations.
            EXPECT_EQ(page.status, expected.isEmpty() ? 200 : 400) << query.toStdString();
            if (!expected.isEmpty()) {
                // The expected words are plain text, so they are escaped before they are looked
                // for in the page.
                EXPECT_TRUE(
                    html.contains(QStringLiteral("<p class=\"recusa\" id=\"%1_recusa\">%2</p>")
                                      .arg(field, escaped(expected))))
                    << query.toStdString() << "\n"
                    << html.toStdString();
            }
        }
    }
}

// A value no field of the dialog offers, on each kind of field of the four dialogs: refused
// beside its field by the dialog's own check, as if nothing had been chosen there.
TEST_F(WebAppTest, AValueOutsideAFieldsChoicesOrRangeIsRefusedBesideIt) {
    struct OutOfRange {
        QByteArray screen;
        QByteArray query;
        QString field;
        QString refusal;
    };
    const QString noType = QStringLiteral("Escolha o tipo de responsabilidade.");
    const QString noUnit = QStringLiteral("Escolha a unidade.");
    // Already written with its entities, since the loop below looks for the refusal in the HTML
    // without escaping it.
    const QString badProfile =
        QStringLiteral("Perfil &quot;X&quot; inválido: use T (titular) ou S (substituto).");
    // These three selections lack just cod_respons, so a case for that field only adds a value.
    // Cases for other fields spell out the whole selection.
    const QByteArray type = "selecao=1&data_ini=2020-01-01&data_fim_nenhuma=1&tipo_perfil=T";
    const QByteArray held = "selecao=1&cod_org=030100000000&tipo_perfil=T&data=2020-01-01";
    const QByteArray history = "selecao=1&cod_org=030100000000&tipo_perfil=T";
    // -1 and 32767 fit the 16-bit range, yet the field does not offer them, so they get the words
    // for no choice and not those about the range. The dates differ too: 2020-02-30 is read as a
    // date and reported as one that does not exist, while 2020-13-01 is not taken for a date and
    // is quoted as typed.
    const QList<OutOfRange> cases{
        {"w_con_tipo_responsab", type + "&cod_respons=3", QStringLiteral("cod_respons"), noType},
        {"w_con_tipo_responsab", type + "&cod_respons=-1", QStringLiteral("cod_respons"), noType},
        {"w_con_tipo_responsab", type + "&cod_respons=1e3", QStringLiteral("cod_respons"), noType},
        {"w_con_tipo_responsab",
         "selecao=1&cod_respons=1&data_ini=2020-02-30&data_fim_nenhuma=1&tipo_perfil=T",
         QStringLiteral("data_ini"), QStringLiteral("A data 30/02/2020 não existe.")},
        {"w_con_tipo_responsab",
         "selecao=1&cod_respons=1&data_ini=2020-01-01&data_fim_nenhuma=1&tipo_perfil=X",
         QStringLiteral("tipo_perfil"), badProfile},
        {"w_con_responsab_agrupada", "selecao=1&cod_org=990000000000", QStringLiteral("cod_org"),
         noUnit},
        {"w_con_responsab_agrupada", "selecao=1&cod_org=030100000001", QStringLiteral("cod_org"),
         noUnit},
        {"w_con_responsabilidades", held + "&cod_respons=99", QStringLiteral("cod_respons"),
         noType},
        {"w_con_responsabilidades",
         "selecao=1&cod_respons=1&cod_org=990000000000&tipo_perfil=T&data=2020-01-01",
         QStringLiteral("cod_org"), noUnit},
        {"w_con_responsabilidades",
         "selecao=1&cod_respons=1&cod_org=030100000000&tipo_perfil=X&data=2020-01-01",
         QStringLiteral("tipo_perfil"), badProfile},
        {"w_con_responsabilidades",
         "selecao=1&cod_respons=1&cod_org=030100000000&tipo_perfil=T&data=2020-13-01",
         QStringLiteral("data"),
         QStringLiteral(
             "&quot;2020-13-01&quot; não é uma data: informe dia, mês e ano (dd/mm/aaaa).")},
        {"w_con_historico_responsab", history + "&cod_respons=32767", QStringLiteral("cod_respons"),
         noType},
        {"w_con_historico_responsab", "selecao=1&cod_respons=1&cod_org=000000000000&tipo_perfil=T",
         QStringLiteral("cod_org"), noUnit},
        {"w_con_historico_responsab", "selecao=1&cod_respons=1&cod_org=030100000000&tipo_perfil=X",
         QStringLiteral("tipo_perfil"), badProfile},
    };
    for (const bool formShownFirst : {false, true}) {
        cookie.clear();  // a new browser: a bookmark's selection, or one sent from the form
        for (const OutOfRange &c : cases) {
            // In the second round the bare screen is opened before each selection. The outcome has
            // to be the same, so a refusal does not depend on the form having been shown.
            if (formShownFirst) {
                ASSERT_EQ(get("/tela/" + c.screen).status, 200);
            }
            const HttpResponse page = get("/tela/" + c.screen + "?" + c.query);
            const QString html = QString::fromUtf8(page.body);
            EXPECT_EQ(page.status, 400) << c.query.toStdString();
            EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"recusa\" id=\"%1_recusa\">%2</p>")
                                          .arg(c.field, c.refusal)))
                << c.query.toStdString() << "\n"
                << html.toStdString();
            // A refused selection shows no list, not even an empty one, beside its message.
            EXPECT_FALSE(html.contains(QStringLiteral("<table"))) << c.query.toStdString();
        }
    }
    // The same selections with values the fields offer give the lists.
    const QList<QByteArray> accepted{
        "/tela/w_con_tipo_responsab?" + type + "&cod_respons=2",
        "/tela/w_con_responsab_agrupada?selecao=1&cod_org=030200000000",
        "/tela/w_con_responsabilidades?" + held + "&cod_respons=1",
        "/tela/w_con_historico_responsab?" + history + "&cod_respons=1"};
    // Shows that the refusals above come from the single wrong value: the same base selections
    // pass once the missing field has an offered one.
    for (const QByteArray &target : accepted)
        EXPECT_EQ(get(target).status, 200) << target.toStdString();
}

TEST_F(WebAppTest, ThePromptTakesTheMaskAndRefusesWhatItDoesNotLetThrough) {
    const QString form = QString::fromUtf8(get("/tela/w_con_individual").body);
    EXPECT_TRUE(form.contains(QStringLiteral("<label for=\"valor\">Consulta da Matrícula</label>")))
        << form.toStdString();
    // The doubled backslash is C++ escaping; the page holds \p{Nd}{0,8}, at most eight decimal
    // digits, one for each '#' of the mask.
    EXPECT_TRUE(form.contains(
        QStringLiteral("maxlength=\"8\" pattern=\"\\p{Nd}{0,8}\" inputmode=\"numeric\"")));
    // A browser would stop this value by the pattern, but an address typed by hand passes it by,
    // so the server has to refuse it too. The value is short enough; it is the letters that do not
    // fit.
    const HttpResponse refused = get("/tela/w_con_individual?selecao=1&valor=12ab");
    EXPECT_EQ(refused.status, 400);
    EXPECT_TRUE(
        QString::fromUtf8(refused.body)
            .contains(QStringLiteral("&quot;12ab&quot; não cabe na máscara &quot;########&quot;")))
        << refused.body.toStdString();
}

TEST_F(WebAppTest, ThePrintIsAPostWithTheSessionsTokenAnsweredWithThePdf) {
    const HttpResponse list = get("/tela/w_con_inativos");
    const QByteArray csrf = token(list);
    ASSERT_FALSE(csrf.isEmpty());
    // Has the form of a token, hex digits, but is not this session's. It is sent before the right
    // one, so the session is known and only the token can be the reason.
    EXPECT_EQ(post("/tela/w_con_inativos?linha=1", "acao=imprimir&csrf=0000").status, 403);
    const HttpResponse printed = post("/tela/w_con_inativos?linha=1", "acao=imprimir&csrf=" + csrf);
    EXPECT_EQ(printed.contentType, "application/pdf") << printed.body.left(2000).toStdString();
    // A PDF file begins with these bytes, so the content is checked and not just the type it is
    // sent with.
    EXPECT_TRUE(printed.body.startsWith("%PDF"));
    EXPECT_EQ(header(printed, "Content-Disposition"),
              "attachment; filename=\"w_con_inativos.pdf\"");
}

TEST_F(WebAppTest, TheExportSendsTheListsDisplayedValues) {
    get("/tela/w_con_inativos");
    const HttpResponse csv = get("/tela/w_con_inativos?linha=1&exportar=csv");
    EXPECT_EQ(csv.contentType, "text/csv; charset=utf-8");
    // The export is not HTML: the apostrophe and the ampersand stand as themselves, where the page
    // has entities.
    EXPECT_TRUE(QString::fromUtf8(csv.body).contains(QStringLiteral("D'ÁVILA & FILHOS")))
        << csv.body.toStdString();
}

TEST_F(WebAppTest, ABrowserBeyondTheSessionsCapIsToldToComeBackAndTheOthersGoOn) {
    start(1);
    EXPECT_EQ(get("/tela/w_con_inativos").status, 200);
    // Set aside so that the test can play two browsers: with the cookie cleared it is a second
    // one, with this value back it is the first again.
    const QByteArray first = cookie;
    cookie.clear();
    const HttpResponse refused = get("/tela/w_con_inativos");
    EXPECT_EQ(refused.status, 503);
    // The refused browser gets no session and therefore no cookie.
    EXPECT_TRUE(header(refused, "Set-Cookie").isEmpty());
    cookie = first;
    // The first session still answers, so the refusal did not push it out to make room.
    EXPECT_EQ(get("/tela/w_con_inativos?linha=1").status, 200);
}

TEST_F(WebAppTest, ACancelSentBeforeThePrintOfEveryFormStartsCancelsIt) {
    const QByteArray list =
        "/tela/w_con_tipo_responsab?selecao=1&cod_respons=1&data_ini=2000-01-01"
        "&data_fim_nenhuma=1&tipo_perfil=T";
    // Asks for the report without printing it: the page puts the question about all the forms and
    // carries the token needed to go on.
    const HttpResponse asked = get(list + "&acao=relatorio");
    ASSERT_TRUE(
        QString::fromUtf8(asked.body).contains(QStringLiteral("todas as matrículas descritas")))
        << asked.body.toStdString();
    const QByteArray csrf = token(asked);
    // No print is running yet, so the cancel has to be remembered until the print it is meant for
    // arrives. This is the order in which the two requests can reach the server when they are sent
    // close together.
    EXPECT_EQ(post("/cancelar", "csrf=" + csrf).status, 200);
    const HttpResponse printed = post(list + "&linha=1", "acao=relatorio&csrf=" + csrf);
    EXPECT_NE(printed.contentType, "application/pdf");
    EXPECT_TRUE(QString::fromUtf8(printed.body)
                    .contains(QStringLiteral("A impressão foi cancelada: nada foi impresso.")))
        << printed.body.toStdString();
    // The cancel was for that print alone: the next one prints.
    get(list + "&acao=relatorio");
    // Uses the token from the first page again: it stays the same for the session, through the
    // cancel and both prints.
    EXPECT_EQ(post(list + "&linha=1", "acao=relatorio&csrf=" + csrf).contentType,
              "application/pdf");
}

TEST_F(WebAppTest, APostWithoutTheSessionsTokenIsRefused) {
    // Opens the session first, so that the posts below lack nothing but the token.
    ASSERT_EQ(get("/tela/w_con_inativos").status, 200);
    // A missing token and an empty one are separate inputs, and both have to give 403.
    for (const QByteArray &body : {QByteArray("acao=imprimir"), QByteArray("acao=imprimir&csrf=")})
        EXPECT_EQ(post("/tela/w_con_inativos?linha=1", body).status, 403) << body.toStdString();
}

TEST_F(WebAppTest, APageIsNotCachedAndItsCookieIsHttpOnlyAndSameSiteStrict) {
    const HttpResponse page = get("/tela/w_con_inativos");
    // no-store tells the browser and anything in between not to keep a copy of the page.
    EXPECT_EQ(header(page, "Cache-Control"), "no-store");
    const QByteArray setCookie = header(page, "Set-Cookie");
    // The leading "; " makes sure the word is an attribute of the cookie and not part of its
    // value.
    EXPECT_TRUE(setCookie.contains("; HttpOnly")) << setCookie.toStdString();
    EXPECT_TRUE(setCookie.contains("; SameSite=Strict")) << setCookie.toStdString();
}

TEST_F(WebAppTest, TheCookieIsSecureWhenATrustedProxySaysTheBrowserCameOverTls) {
    WebAppSettings settings;
    settings.screens = web::shippedWebScreens();
    settings.connection.file = db->file();
    // Only peers in this list are believed when they name the browser's protocol in
    // x-forwarded-proto.
    settings.web.trustedProxies = {QStringLiteral("127.0.0.1")};
    WebApp proxied(views, settings);
    // Sends no cookie, so each call is a new browser and is given a Set-Cookie to look at.
    const auto cookieFrom = [&](const QString &peer, const QByteArray &proto) {
        HttpRequest request{"GET", "/tela/w_con_inativos", {}, {}, peer};
        request.headers.insert("x-forwarded-proto", proto);
        return header(proxied.handle(request), "Set-Cookie");
    };
    EXPECT_TRUE(cookieFrom(QStringLiteral("127.0.0.1"), "https").endsWith("; Secure"));
    EXPECT_FALSE(cookieFrom(QStringLiteral("127.0.0.1"), "http").contains("Secure"));
    // This peer is not in the list, so its claim of https changes nothing.
    EXPECT_FALSE(cookieFrom(QStringLiteral("192.0.2.1"), "https").contains("Secure"));
}

TEST_F(WebAppTest, TheHealthAddressAnswersOnlyWhenTheDatabaseDoes) {
    const HttpResponse healthy = get("/saude");
    EXPECT_EQ(healthy.status, 200);
    EXPECT_EQ(healthy.body, "ok\n");
    WebAppSettings settings;
    settings.screens = web::shippedWebScreens();
    settings.connection.backend = ConnectionSettings::Backend::SQLite;
    // The path leads through a folder that is not there, so the database cannot be opened.
    settings.connection.file = db->file() + QStringLiteral(".nao-existe/banco.sqlite");
    const HttpResponse sick =
        WebApp(views, settings).handle(HttpRequest{"GET", "/saude", {}, {}, {}});
    EXPECT_EQ(sick.status, 503);
    // The file's name contains "sqlite", so this shows that the answer gives away neither the path
    // nor an error text that quotes it.
    EXPECT_FALSE(sick.body.contains("sqlite")) << sick.body.toStdString();
}

TEST_F(WebAppTest, ASessionWithoutALoginConnectsAgainAtItsNextPage) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WebAppSettings settings;
    settings.screens = web::shippedWebScreens();
    // The folder exists but the file does not yet, so the first page finds no database.
    settings.connection.file = folder.filePath(QStringLiteral("banco.sqlite"));
    app = std::make_unique<WebApp>(views, settings);
    const HttpResponse none = get("/tela/w_con_inativos");
    EXPECT_EQ(none.status, 503);
    EXPECT_TRUE(QString::fromUtf8(none.body).contains(QStringLiteral("Sem conexão")));
    const QByteArray session = cookie;
    // The database turns up between two pages. QFile::copy does not overwrite, so this also shows
    // that the failed connection left no file behind.
    ASSERT_TRUE(QFile::copy(db->file(), settings.connection.file));
    const HttpResponse list = get("/tela/w_con_inativos");
    EXPECT_EQ(list.status, 200) << list.body.toStdString();
    EXPECT_TRUE(list.body.contains("<table"));
    // The same cookie means that the session itself connected again and was not replaced by a new
    // one.
    EXPECT_EQ(cookie, session);
}

TEST_F(WebAppTest, ASessionAtWorkIsNotIdleAndItsWaitStartsAgainAfter) {
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    // The server's clock reads this variable, so the test lets minutes pass by adding to it,
    // without waiting.
    auto now = std::chrono::system_clock::now();
    WebAppSettings settings;
    settings.screens = web::shippedWebScreens();
    // The shipped factory is copied out first, because the wrapper that calls it takes its place
    // in the settings.
    const SheetFactory screens = settings.screens.factory;
    settings.screens.factory = [screens, opened](const QString &name, HostContext &context) {
        opened.wait();  // the page's work lasts until the test lets it end
        return screens(name, context);
    };
    settings.connection.file = db->file();
    settings.clock = [&now] { return now; };
    app = std::make_unique<WebApp>(views, settings);
    // This address opens no screen, so it gives the session its cookie without meeting the closed
    // gate.
    ASSERT_EQ(get("/progresso").status, 200);
    const QByteArray session = cookie;

    // Built by hand because get() returns only with the answer, and there is none until the gate
    // opens further down.
    HttpRequest request{"GET", "/tela/w_con_inativos", {}, {}, QStringLiteral("127.0.0.1")};
    request.headers.insert("cookie", cookie);
    auto channel = std::make_shared<WaitedAnswer>();
    // The future is taken before the request is handed over; it becomes ready when the reply is
    // sent.
    std::future<HttpResponse> page = channel->answer();
    app->handle(request, HttpReply(channel));
    now += std::chrono::minutes(31);
    app->endIdleSessions();  // neither ends the session nor waits for its work
    // An answer without Set-Cookie means that the session was recognised. A session that had been
    // ended would have been replaced, and with it the cookie.
    EXPECT_TRUE(header(get("/progresso"), "Set-Cookie").isEmpty());
    // The future is shared and stays ready, so screens opened after this do not wait.
    gate.set_value();
    EXPECT_EQ(page.get().status, 200);

    // That makes 60 minutes since the page was asked for but 29 since it was done, and the session
    // is still there: the time at work does not count as idle.
    now += std::chrono::minutes(29);
    app->endIdleSessions();
    EXPECT_TRUE(header(get("/progresso"), "Set-Cookie").isEmpty());
    // Another 30 minutes with nothing under way are enough to end it, so the next request gets a
    // new cookie.
    now += std::chrono::minutes(30);
    app->endIdleSessions();
    get("/progresso");
    EXPECT_NE(cookie, session);
}

TEST_F(WebAppTest, ALogoutDuringAPageEndsTheSessionWithoutWaitingForThePage) {
    // The screens open at once until the test holds them.
    auto held = std::make_shared<std::shared_future<void>>();
    WebAppSettings settings;
    settings.screens = web::shippedWebScreens();
    const SheetFactory screens = settings.screens.factory;
    settings.screens.factory = [screens, held](const QString &name, HostContext &context) {
        // Until the test assigns a future, valid() is false and there is nothing to wait for. The
        // pointer is shared so that the assignment reaches the copy of the lambda in the settings.
        if (held->valid())
            held->wait();
        return screens(name, context);
    };
    settings.connection.file = db->file();
    app = std::make_unique<WebApp>(views, settings);
    // Has to happen before the screens are held, since it waits for a whole page to take the token
    // from.
    const QByteArray csrf = token(get("/tela/w_con_inativos"));
    ASSERT_FALSE(csrf.isEmpty());
    const QByteArray session = cookie;

    std::promise<void> gate;
    *held = gate.get_future().share();
    HttpRequest request{
        "GET", "/tela/w_con_inativos?refazer=1", {}, {}, QStringLiteral("127.0.0.1")};
    // Sent with the session's cookie, so the page that gets held is work of the session about to
    // be logged out.
    request.headers.insert("cookie", cookie);
    auto channel = std::make_shared<WaitedAnswer>();
    std::future<HttpResponse> page = channel->answer();
    app->handle(request, HttpReply(channel));
    // The gate is still closed here and is opened by the next line. A logout that waited for the
    // page would therefore not return, and the test would hang.
    EXPECT_EQ(post("/sair", "csrf=" + csrf).status, 200);
    gate.set_value();
    // The page asked for before the logout is still answered in full.
    EXPECT_EQ(page.get().status, 200);
    // The logout's answer may have changed the cookie by way of ask(), so the old one is put back
    // to see whether it still works.
    cookie = session;
    get("/progresso");
    EXPECT_NE(cookie, session);  // the id stopped working: a new session
}

TEST_F(WebAppTest, ALoggedOutSessionClosesAsTheLastPageAskedOfItIsDone) {
    // The screens open at once until the test holds them; the list opened while held tells
    // when it is closed, which the session's end does on its thread before its connection.
    auto held = std::make_shared<std::shared_future<void>>();
    // Shared pointers, because a promise cannot be copied while the lambda may be, and because the
    // factory stays with the app after the test's own variables are gone.
    auto entered = std::make_shared<std::promise<void>>();
    auto closed = std::make_shared<std::promise<void>>();
    WebAppSettings settings;
    settings.screens = web::shippedWebScreens();
    const SheetFactory screens = settings.screens.factory;
    settings.screens.factory = [screens, held, entered, closed](const QString &name,
                                                                HostContext &context) {
        if (!held->valid())
            return screens(name, context);
        // A second set_value would throw, so only one screen may be opened while the test holds
        // them. The queued request below therefore has to work with the list the first one opened.
        entered->set_value();
        held->wait();
        std::unique_ptr<w_sheet_man_universal> sheet = screens(name, context);
        // The signal comes from the sheet's destructor, so the promise is set when the list is
        // really gone and not merely when the logout was answered.
        QObject::connect(sheet.get(), &QObject::destroyed, [closed] { closed->set_value(); });
        return sheet;
    };
    settings.connection.file = db->file();
    app = std::make_unique<WebApp>(views, settings);
    const QByteArray csrf = token(get("/tela/w_con_inativos"));
    ASSERT_FALSE(csrf.isEmpty());

    std::promise<void> gate;
    *held = gate.get_future().share();
    // Returns a future at once where get() would wait. It sends the current cookie but ignores a
    // new one, so both requests stay with the same session.
    const auto send = [this](const QByteArray &target) {
        HttpRequest request{"GET", target, {}, {}, QStringLiteral("127.0.0.1")};
        request.headers.insert("cookie", cookie);
        auto channel = std::make_shared<WaitedAnswer>();
        std::future<HttpResponse> answer = channel->answer();
        app->handle(request, HttpReply(channel));
        return answer;
    };
    // The order matters: this one opens a list and is held there, and the next finds the session
    // busy.
    std::future<HttpResponse> running = send("/tela/w_con_inativos?refazer=1");
    std::future<HttpResponse> queued = send("/tela/w_con_inativos?pagina=2");
    entered->get_future().wait();  // the first is under way, the second waits behind it
    EXPECT_EQ(post("/sair", "csrf=" + csrf).status, 200);
    gate.set_value();
    EXPECT_EQ(running.get().status, 200);
    EXPECT_EQ(queued.get().status, 200);  // asked before the logout
    // With no other request and no sweep; bounded only so that a session left open fails.
    EXPECT_EQ(closed->get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

TEST_F(WebAppTest, AnAddressWithDotDotOrAnEncodedNulIsRefused) {
    // %2e is an encoded dot and %00 an encoded NUL, so the check has to hold for the decoded
    // address. Cut off at its NUL, the third would name the stylesheet.
    for (const QByteArray &target :
         {QByteArray("/../estilo.css"), QByteArray("/%2e%2e/%2e%2e/etc/passwd"),
          QByteArray("/estilo.css%00.txt"), QByteArray("/tela/w_con_inativos%00")}) {
        const HttpResponse answer = get(target);
        EXPECT_EQ(answer.status, 400) << target.toStdString();
        // The type is checked as well, so that the stylesheet is not sent along with an error
        // status.
        EXPECT_NE(answer.contentType, "text/css; charset=utf-8") << target.toStdString();
    }
}

// Holds every opening of a list of one screen until it is let through: a session's long work.
class Gate {
  public:
    void pass() {
        std::unique_lock lock(m_mutex);
        // Counts arrivals and is not counted down, so m_held also includes openings that have
        // since gone on.
        ++m_held;
        // notify_all, because openings in pass() and the test in holds() wait on the same
        // condition variable; waking just one could wake the wrong one.
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_open; });
    }
    // Whether as many openings are held, waited for a while at most.
    bool holds(int openings) {
        std::unique_lock lock(m_mutex);
        // Returns what the predicate says at the end, so running out of time gives false and the
        // test fails with an assertion.
        return m_changed.wait_for(lock, std::chrono::seconds(30),
                                  [&] { return m_held >= openings; });
    }
    void open() {
        std::lock_guard lock(m_mutex);
        // The gate does not close again: openings that come later pass without waiting.
        m_open = true;
        m_changed.notify_all();
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_held = 0;
    bool m_open = false;
};

// The web host behind the HTTP server, with as few I/O threads as a test needs; the list of
// w_con_inativos opens only once the gate lets it.
class WebAppServedTest : public WebAppTest {
  protected:
    // Also the number of lists the test holds. If a held list kept an I/O thread busy, none would
    // be left for the other browser.
    static constexpr int kThreads = 2;

    void SetUp() override {
        // The base SetUp is not called: the gated factory has to be in the settings before the
        // WebApp is built.
        load(rows());
        WebAppSettings settings;
        settings.screens = web::shippedWebScreens();
        // made holds a copy of the shipped factory, taken before the assignment replaces it. Only
        // w_con_inativos goes through the gate, so other screens open while its lists are held.
        settings.screens.factory = [this, made = settings.screens.factory](const QString &className,
                                                                           HostContext &context) {
            if (className == QLatin1String("w_con_inativos"))
                gate.pass();
            return made(className, context);
        };
        settings.connection.backend = ConnectionSettings::Backend::SQLite;
        settings.connection.file = db->file();
        // Far longer than the 20 and 30 seconds the test itself waits, so that a held page is not
        // timed out before the gate opens.
        settings.pageTimeout = std::chrono::minutes(10);
        app = std::make_unique<WebApp>(views, settings);
        HttpLimits limits;
        limits.threads = kThreads;
        server = std::make_unique<HttpServer>(
            limits,
            [this](const HttpRequest &request, HttpReply reply) {
                // The reply is passed on and the handler returns; the answer is sent later, when
                // the session's work is done.
                app->handle(request, std::move(reply));
            },
            [](const QString &) {});
        ASSERT_TRUE(server->start(QStringLiteral("127.0.0.1"), 0));
    }

    void TearDown() override {
        // A failed assertion can leave lists held, and the stop would then wait for them; opening
        // the gate first lets them finish. Opening it a second time does no harm.
        gate.open();
        server->stop(std::chrono::seconds(30));
    }

    // A connection that has sent a request of a new browser for target.
    boost::asio::ip::tcp::socket ask(const std::string &target) {
        // Hides the ask() of WebAppTest. This one goes through the network, sends no cookie and
        // returns before the answer has come.
        boost::asio::ip::tcp::socket socket(io);
        socket.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"),
                                                      server->port()));
        boost::asio::write(socket, boost::asio::buffer("GET " + target +
                                                       " HTTP/1.1\r\nHost: x\r\n"
                                                       "Connection: close\r\n\r\n"));
        return socket;
    }

    // Everything the server sends until it closes the connection, or until it has sent nothing
    // more for so long that it is not answering.
    static std::string answer(boost::asio::ip::tcp::socket &socket) {
        std::string out;
        boost::system::error_code error;
        char buffer[4096];
        pollfd ready{socket.native_handle(), POLLIN, 0};
        // poll gives 1 when there is data or the connection was closed, and 0 after 20 seconds of
        // silence. At a close read_some sets error and returns 0, so nothing is appended and the
        // loop ends.
        while (!error && ::poll(&ready, 1, 20000) == 1)
            out.append(buffer, socket.read_some(boost::asio::buffer(buffer), error));
        return out;
    }

    Gate gate;
    boost::asio::io_context io;
    std::unique_ptr<HttpServer> server;
};

TEST_F(WebAppServedTest, ABrowserIsAnsweredWhileOthersLongWorkHoldsAsManySessionsAsThreads) {
    std::vector<boost::asio::ip::tcp::socket> busy;
    for (int i = 0; i < kThreads; ++i)
        busy.push_back(ask("/tela/w_con_inativos"));
    // Both lists have to be held before the next browser asks; otherwise it could be served by a
    // thread that was still free and prove nothing.
    ASSERT_TRUE(gate.holds(kThreads));
    boost::asio::ip::tcp::socket other = ask("/tela/w_con_tipo_responsab");
    const std::string form = answer(other);
    // Read while the gate is still closed, so this answer cannot have waited for the held lists.
    EXPECT_EQ(form.rfind("HTTP/1.1 200", 0), 0u) << form;
    EXPECT_NE(form.find("id=\"cod_respons\""), std::string::npos) << form;
    gate.open();
    for (boost::asio::ip::tcp::socket &socket : busy) {
        const std::string list = answer(socket);
        EXPECT_EQ(list.rfind("HTTP/1.1 200", 0), 0u) << list;
        // The held requests were only delayed: each gets its whole list, with the servant's name
        // escaped.
        EXPECT_NE(list.find("&lt;script&gt;alert"), std::string::npos) << list;
    }
}

}  // namespace
}  // namespace fv
