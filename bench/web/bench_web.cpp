// The web host over HTTP on loopback, on the demo database at scale 50:
//  - list page: the inactive holders' list page asked again with Refazer consulta (the screen
//    opened, its list retrieved, the first page written and sent) against the same list's
//    retrieval alone (DataView::retrieve on a connection of its own), ten times each in turn;
//    the best time of each counts;
//  - sessions: 50 browsers at once, each opening the responsibilities list of a selection and
//    printing the form of its current row (the list page, the question, the POST that answers
//    it with the PDF); every answer must be 200, the print a PDF. The p50 and p99 of the
//    requests' latencies are printed;
//  - memory: in a process of its own, the resident memory a second session adds when it opens
//    three lists (the first session has opened them before, so that what a process loads once
//    is loaded), against the row buffers of those lists and of their lookups, retrieved the same
//    way. malloc_trim before each reading, so that freed memory is not counted.
//
// --check: the demo database at scale 1, each case once with 4 sessions: the page and the
// retrieval count the same rows, every answer is right; nothing timed.

#include "app/web/web_screens.h"
#include "bench_support.h"
#include "connected_list.h"
#include "demo/demo_data.h"
#include "platform/host/web/http_server.h"
#include "platform/host/web/web_app.h"
#include "views/shipped_views.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <malloc.h>

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

constexpr int kScale = 50;
constexpr int kCheckScale = 1;
constexpr int kRounds = 10;
constexpr int kSessions = 50;
constexpr int kCheckSessions = 4;

const char *const kInactives = "/tela/w_con_inativos";
const char *const kResponsibilities =
    "/tela/w_con_responsabilidades?selecao=1&cod_respons=7&cod_org=030200000000&tipo_perfil=T"
    "&data=2022-01-01";
const char *const kTypeList =
    "/tela/w_con_tipo_responsab?selecao=1&cod_respons=7"
    "&data_ini=2000-01-01&data_fim_nenhuma=1&tipo_perfil=T";

// The lists a session opens in the memory case, each with the retrieval that fills it.
struct OpenedList {
    const char *address;
    const char *view;
    QList<fv::Value> arguments;
};

QList<OpenedList> memoryLists() {
    using fv::Value;
    const Value type = Value::integer(7), profile = Value::string(QStringLiteral("T"));
    return {
        {kInactives, "d_con_inativos", {}},
        {kResponsibilities,
         "d_con_responsabilidades",
         {type, Value::string(QStringLiteral("030200000000")), Value::dateTime(QDate(2022, 1, 1)),
          profile}},
        {kTypeList, "d_con_tipo_responsab_1", {type, Value::dateTime(QDate(2000, 1, 1)), profile}}};
}

int fail(const QString &what) {
    std::fprintf(stderr, "bench_web: %s\n", qPrintable(what));
    return 1;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Answer {
    int status = 0;
    std::string contentType;
    std::string body;
    double ms = 0;
};

// A browser on one kept-alive connection, with the session cookie the server gave it.
class Browser {
  public:
    explicit Browser(quint16 port) : m_stream(m_io) {
        m_stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    }

    Answer get(const std::string &target) { return ask(http::verb::get, target, {}); }
    Answer post(const std::string &target, const std::string &body) {
        return ask(http::verb::post, target, body);
    }

  private:
    Answer ask(http::verb verb, const std::string &target, const std::string &body) {
        http::request<http::string_body> request{verb, target, 11};
        request.set(http::field::host, "127.0.0.1");
        if (!m_cookie.empty())
            request.set(http::field::cookie, m_cookie);
        if (verb == http::verb::post)
            request.set(http::field::content_type, "application/x-www-form-urlencoded");
        request.body() = body;
        request.prepare_payload();
        const Clock::time_point start = Clock::now();
        http::write(m_stream, request);
        beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        parser.body_limit(256 * 1024 * 1024);
        http::read(m_stream, buffer, parser);
        Answer answer;
        answer.ms = msSince(start);
        const auto &response = parser.get();
        answer.status = static_cast<int>(response.result_int());
        answer.contentType = std::string(response[http::field::content_type]);
        answer.body = response.body();
        if (const auto cookie = response.find(http::field::set_cookie); cookie != response.end())
            m_cookie = std::string(cookie->value().substr(0, cookie->value().find(';')));
        return answer;
    }

    asio::io_context m_io;
    beast::tcp_stream m_stream;
    std::string m_cookie;
};

// The row count a list page states ("N registro(s)."); -1 when it states none.
long statedRows(const std::string &page) {
    static const QRegularExpression count(QStringLiteral("class=\"contagem\">(\\d+) registro"));
    const QRegularExpressionMatch found = count.match(QString::fromStdString(page));
    return found.hasMatch() ? found.captured(1).toLong() : -1;
}

// The action and the token of the page's POST form, as a form body and its address.
struct PostForm {
    std::string action;
    std::string body;
};
std::optional<PostForm> postForm(const std::string &page, const char *acao) {
    static const QRegularExpression form(QStringLiteral(
        "<form method=\"post\" action=\"([^\"]+)\"[^>]*><input type=\"hidden\" name=\"acao\" "
        "value=\"([a-z]+)\"><input type=\"hidden\" name=\"csrf\" value=\"([0-9a-f]+)\">"));
    for (auto it = form.globalMatch(QString::fromStdString(page)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2) == QLatin1String(acao))
            return PostForm{
                m.captured(1).replace(QLatin1String("&amp;"), QLatin1String("&")).toStdString(),
                "acao=" + m.captured(2).toStdString() + "&csrf=" + m.captured(3).toStdString()};
    }
    return std::nullopt;
}

struct Demo {
    QTemporaryDir dir;
    QString file;
    fv::ViewRegistry views;
};

fv::WebAppSettings appSettings(const QString &file, int sessions) {
    fv::WebAppSettings settings;
    settings.screens = fv::web::shippedWebScreens();
    settings.connection.backend = fv::ConnectionSettings::Backend::SQLite;
    settings.connection.file = file;
    settings.maxSessions = sessions;
    return settings;
}

// A server over the demo, on a free loopback port.
struct Server {
    Server(const fv::ViewRegistry &views, const QString &file, int sessions)
        : app(views, appSettings(file, sessions)),
          http(
              {},
              [this](const fv::HttpRequest &r, fv::HttpReply reply) {
                  app.handle(r, std::move(reply));
              },
              [](const QString &) {}) {}
    fv::WebApp app;
    fv::HttpServer http;
};

// A list's retrieval alone, with its row count.
struct Retrieval {
    double ms = 0;
    long rows = 0;
    std::size_t bytes = 0;  // its row buffer and its lookups'
};
std::optional<Retrieval> retrieve(const Demo &demo, const OpenedList &list) {
    fv::bench::ConnectedList connected(demo.views);
    if (!connected.open(QString::fromLatin1(list.view), demo.file).isEmpty())
        return std::nullopt;
    const Clock::time_point start = Clock::now();
    Retrieval out;
    out.rows = connected.view.retrieve(list.arguments);
    out.ms = msSince(start);
    out.bytes = connected.view.rowBufferBytes();
    for (const fv::CompiledObject *object : connected.view.view()->dropDownObjects()) {
        if (const fv::DataView *lookup = connected.view.lookupChild(*object))
            out.bytes += lookup->rowBufferBytes();
    }
    return out;
}

int listPageCase(const Demo &demo, quint16 port, bool checking) {
    const OpenedList list = memoryLists().first();
    Browser browser(port);
    const Answer first = browser.get(list.address);
    double pageBest = 1e9, retrievalBest = 1e9;
    for (int i = 0; i < (checking ? 1 : kRounds); ++i) {
        const Answer page = browser.get(std::string(list.address) + "?refazer=1");
        const std::optional<Retrieval> alone = retrieve(demo, list);
        if (first.status != 200 || page.status != 200 || !alone)
            return fail(QStringLiteral("the list page answered %1").arg(page.status));
        if (statedRows(page.body) != alone->rows || alone->rows < 1)
            return fail(QStringLiteral("the list page states %1 rows, the retrieval holds %2")
                            .arg(statedRows(page.body))
                            .arg(alone->rows));
        pageBest = std::min(pageBest, page.ms);
        retrievalBest = std::min(retrievalBest, alone->ms);
    }
    if (checking) {
        std::printf("bench_web: the list page and the retrieval hold the same rows\n");
        return 0;
    }
    std::printf("web.list_page_ms: %.1f\n", pageBest);
    std::printf("web.list_retrieval_ms: %.1f\n", retrievalBest);
    std::printf("web.list_page_ratio: %.2f (target <= 1.3)\n", pageBest / retrievalBest);
    return 0;
}

// One browser's visit: the list, the print's question, the print; the latencies of its answers,
// and what was wrong, empty when nothing.
struct Visit {
    std::vector<double> ms;
    QString error;
};
Visit visit(quint16 port) {
    Visit out;
    try {
        Browser browser(port);
        const Answer list = browser.get(kResponsibilities);
        const Answer question = browser.get(std::string(kResponsibilities) + "&acao=relatorio");
        const std::optional<PostForm> form = postForm(question.body, "relatorio");
        out.ms = {list.ms, question.ms};
        if (list.status != 200 || statedRows(list.body) < 1 || question.status != 200 || !form) {
            out.error = QStringLiteral("the list or the question answered %1, %2")
                            .arg(list.status)
                            .arg(question.status);
            return out;
        }
        const Answer print = browser.post(form->action, form->body);
        out.ms.push_back(print.ms);
        if (print.status != 200 || print.contentType != "application/pdf" ||
            print.body.compare(0, 5, "%PDF-") != 0)
            out.error = QStringLiteral("the print answered %1 %2")
                            .arg(print.status)
                            .arg(QString::fromStdString(print.contentType));
    } catch (const std::exception &e) {
        out.error = QString::fromLocal8Bit(e.what());
    }
    return out;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p / 100 * static_cast<double>(values.size() - 1));
    return values[at];
}

int sessionsCase(quint16 port, bool checking) {
    const int sessions = checking ? kCheckSessions : kSessions;
    std::vector<Visit> visits(static_cast<std::size_t>(sessions));
    {
        std::vector<std::jthread> browsers;
        for (Visit &v : visits)
            browsers.emplace_back([&v, port] { v = visit(port); });
    }
    int errors = 0;
    std::vector<double> ms;
    for (const Visit &v : visits) {
        if (!v.error.isEmpty()) {
            ++errors;
            std::fprintf(stderr, "bench_web: a session: %s\n", qPrintable(v.error));
        }
        ms.insert(ms.end(), v.ms.begin(), v.ms.end());
    }
    if (checking) {
        if (errors > 0)
            return fail(QStringLiteral("%1 of %2 sessions failed").arg(errors).arg(sessions));
        std::printf("bench_web: %d sessions listed and printed\n", sessions);
        return 0;
    }
    std::printf("web.sessions%d_errors: %d (target <= 0)\n", sessions, errors);
    std::printf("web.sessions%d_p50_ms: %.1f\n", sessions, percentile(ms, 50));
    std::printf("web.sessions%d_p99_ms: %.1f\n", sessions, percentile(ms, 99));
    return 0;
}

// The memory case's process: argv = --memory FILE. Prints "addedKb bufferBytes rows".
int memoryProcess(const QString &file) {
    Demo demo;
    demo.file = file;
    if (const fv::Result<void> loaded = fv::loadShippedViews(demo.views); !loaded)
        return fail(loaded.error().toString());
    const QList<OpenedList> lists = memoryLists();
    fv::WebApp app(demo.views, appSettings(file, 2));
    // The session of a browser whose cookie is kept, asked without a socket.
    const auto openLists = [&] {
        QByteArray cookie;
        for (const OpenedList &list : lists) {
            fv::HttpRequest request{"GET", list.address, {}, {}, QStringLiteral("127.0.0.1")};
            if (!cookie.isEmpty())
                request.headers.insert("cookie", cookie);
            const fv::HttpResponse page = app.handle(request);
            for (const auto &[name, value] : page.headers) {
                if (name == "Set-Cookie")
                    cookie = value.split(';').first();
            }
            if (page.status != 200 || statedRows(page.body.toStdString()) < 1)
                return false;
        }
        return true;
    };
    if (!openLists())
        return fail(QStringLiteral("the first session's lists did not open"));
    malloc_trim(0);
    const long before = fv::bench::residentKb();
    if (!openLists())
        return fail(QStringLiteral("the second session's lists did not open"));
    malloc_trim(0);
    const long added = fv::bench::residentKb() - before;
    std::size_t bytes = 0;
    long rows = 0;
    for (const OpenedList &list : lists) {
        const std::optional<Retrieval> alone = retrieve(demo, list);
        if (!alone)
            return fail(QStringLiteral("%1 did not retrieve").arg(QString::fromLatin1(list.view)));
        bytes += alone->bytes;
        rows += alone->rows;
    }
    std::printf("%ld %zu %ld\n", added, bytes, rows);
    return 0;
}

int memoryCase(const QString &file, bool checking) {
    const std::optional<std::string> out =
        fv::bench::runSelf("--memory '" + file.toStdString() + "'");
    long addedKb = 0, rows = 0;
    std::size_t bytes = 0;
    if (!out || std::sscanf(out->c_str(), "%ld %zu %ld", &addedKb, &bytes, &rows) != 3)
        return fail(QStringLiteral("the memory case failed"));
    if (checking) {
        std::printf("bench_web: a session opened three lists of %ld rows\n", rows);
        return 0;
    }
    const double bufferMiB = static_cast<double>(bytes) / (1024 * 1024);
    const double sessionMiB = static_cast<double>(addedKb) / 1024;
    std::printf("web.session_lists_rows: %ld\n", rows);
    std::printf("web.session_row_buffers_mib: %.2f\n", bufferMiB);
    std::printf("web.session_memory_mib: %.2f (target <= %.2f: 1.5 x buffers + 1 MiB)\n",
                sessionMiB, 1.5 * bufferMiB + 1);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The prints lay their pages out with fonts: a GUI application, as ferrovane-web runs.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    // A line per connection and print would bury the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("ferrovane.*.info=false"));
    if (argc == 3 && std::strcmp(argv[1], "--memory") == 0)
        return memoryProcess(QString::fromLocal8Bit(argv[2]));
    const bool checking = fv::bench::checkMode(argc, argv);
    Demo demo;
    demo.file = demo.dir.filePath(QStringLiteral("demo.db"));
    if (const fv::Result<void> made =
            fv::generateDemoDatabase(demo.file, checking ? kCheckScale : kScale, false);
        !made)
        return fail(made.error().toString());
    if (const fv::Result<void> loaded = fv::loadShippedViews(demo.views); !loaded)
        return fail(loaded.error().toString());
    {
        Server server(demo.views, demo.file, kSessions + 1);
        if (const fv::Result<void> started = server.http.start(QStringLiteral("127.0.0.1"), 0);
            !started)
            return fail(started.error().toString());
        if (const int failed = listPageCase(demo, server.http.port(), checking))
            return failed;
        if (const int failed = sessionsCase(server.http.port(), checking))
            return failed;
        server.http.stop();
    }
    return memoryCase(demo.file, checking);
}
