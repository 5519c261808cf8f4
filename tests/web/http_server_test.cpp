/*
 * Starts an HttpServer on loopback for each server test and talks to it through raw sockets, so
 * that the checks see the very bytes a client gets. The fixture's handler chooses by target
 * whether to answer, block, keep the reply or drop it, and the tests steer it through promises,
 * condition variables and the kept replies. What handler, log callback and test share is atomic or
 * guarded by a mutex. Most answers are read until the server closes, so a request has to bring
 * that close about. Two tests at the end check HTML escaping and address parsing without a server.
 */
#include "platform/host/web/http_server.h"
#include "platform/host/web/html.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fv {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// A server on a free loopback port whose handler counts the requests and echoes the target, and
// whose log is kept.
class HttpServerTest : public ::testing::Test {
  protected:
    // SetUp calls this, not a constructor, so a derived fixture's override takes effect before the
    // server is built.
    virtual HttpLimits limits() const {
        HttpLimits limits;
        limits.headerBytes = 1024;
        limits.bodyBytes = 256;
        limits.readTimeout = std::chrono::milliseconds(500);
        limits.threads = 2;
        return limits;
    }

    void SetUp() override {
        server = std::make_unique<HttpServer>(
            limits(),
            [this](const HttpRequest &request, HttpReply reply) {
                // entered tells the test that the handler is running, and released then holds the
                // handler until the test sets release. A promise can be set only once, so a test
                // may ask for /lento once.
                if (request.target == "/lento") {
                    entered.set_value();
                    released.wait();
                }
                // Counted after the wait above, so a /lento request is not in the count while it
                // is held.
                ++handled;
                // Returning without a send or a kept copy lets the reply go unanswered.
                if (request.target == "/esquecido")
                    return;
                // Sets the answer that goes out after 50 ms. There is no return here: the next
                // branch keeps the reply as well, so that a test can still try to send the real
                // answer.
                if (request.target == "/atrasado")
                    reply.expireAfter(std::chrono::milliseconds(50), echo("atrasado"));
                if (request.target == "/depois" || request.target == "/atrasado") {
                    std::lock_guard lock(keptMutex);
                    // The copy keeps the reply open after the handler has returned; without it the
                    // request would count as let go.
                    kept.push_back(reply);
                    keptChanged.notify_all();
                    return;
                }
                reply.send(echo(request.method + ' ' + request.target));
            },
            [this](const QString &line) {
                std::lock_guard lock(logMutex);
                logged.append(line);
                logChanged.notify_all();
            });
        // Port 0 lets the system pick a free port, which connect() then reads from server->port().
        const Result<void> started = server->start(QStringLiteral("127.0.0.1"), 0);
        ASSERT_TRUE(started) << started.error().toString().toStdString();
    }

    static HttpResponse echo(const QByteArray &text) {
        HttpResponse response;
        response.contentType = "text/plain";
        response.body = text;
        return response;
    }

    // The reply to a request for /depois or /atrasado, once the handler has kept it.
    HttpReply keptReply() {
        std::unique_lock lock(keptMutex);
        // Waits without a limit, then hands out a copy of the first kept reply. The original stays
        // in kept, so dropping the copy does not let the request go.
        keptChanged.wait(lock, [&] { return !kept.empty(); });
        return kept.front();
    }

    // The log once it holds at least `lines`: a timeout closes the socket before it is logged.
    QStringList log(int lines = 1) {
        std::unique_lock lock(logMutex);
        // After ten seconds the log is returned as it stands, so a missing line fails the test's
        // size check and does not hang it.
        logChanged.wait_for(lock, std::chrono::seconds(10), [&] { return logged.size() >= lines; });
        return logged;
    }

    tcp::socket connect() {
        tcp::socket socket(io);
        socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server->port()));
        return socket;
    }

    // Everything the server sends until it closes the connection.
    static std::string readAll(tcp::socket &socket) {
        std::string out;
        boost::system::error_code error;
        char buffer[4096];
        for (;;) {
            const std::size_t n = socket.read_some(asio::buffer(buffer), error);
            // The server's close arrives here as an error too, end of file, so a clean close and a
            // broken connection look alike to the caller. There is no time limit.
            if (error)
                break;
            out.append(buffer, n);
        }
        return out;
    }

    asio::io_context io;
    std::atomic<int> handled{0};
    // A request for /lento is answered once released is.
    std::promise<void> entered;
    std::promise<void> release;
    // Has to stay below release: members are initialised in the order of declaration, and this one
    // takes its future from it.
    std::shared_future<void> released = release.get_future().share();
    std::mutex keptMutex;
    std::condition_variable keptChanged;
    std::vector<HttpReply> kept;
    std::mutex logMutex;
    std::condition_variable logChanged;
    QStringList logged;
    // Declared last so that it is destroyed first, while the mutexes, lists and promises its
    // callbacks reach through this still exist.
    std::unique_ptr<HttpServer> server;
};

TEST_F(HttpServerTest, AnswersTwoRequestsOnOneKeptAliveConnection) {
    tcp::socket socket = connect();
    // Both requests go out in one write, so the second can reach the server before the first is
    // answered. Only the second asks for a close, which is what lets readAll end.
    const std::string requests =
        "GET /um HTTP/1.1\r\nHost: x\r\n\r\n"
        "GET /dois HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    asio::write(socket, asio::buffer(requests));
    const std::string answer = readAll(socket);
    EXPECT_NE(answer.find("GET /um"), std::string::npos) << answer;
    EXPECT_NE(answer.find("GET /dois"), std::string::npos) << answer;
    EXPECT_EQ(handled, 2);
    EXPECT_NE(answer.find("Content-Security-Policy: default-src 'self'"), std::string::npos);
    EXPECT_NE(answer.find("X-Content-Type-Options: nosniff"), std::string::npos);
    EXPECT_NE(answer.find("frame-ancestors 'none'"), std::string::npos);
    // npos means not found, so this line asks for the text to be absent where its neighbours ask
    // for it to be there.
    EXPECT_EQ(answer.find("'unsafe-inline'"), std::string::npos);
    EXPECT_NE(answer.find("Referrer-Policy: no-referrer"), std::string::npos);
}

// What a client sends that the server refuses, and the status it is answered with before the
// connection is closed; the handler never sees it.
struct Refusal {
    const char *name;
    std::string request;
    const char *status;
};

// Adds a parameter to the server fixture; each Refusal runs with a server, a count and a log of
// its own.
class HttpRefusalTest : public HttpServerTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(HttpRefusalTest, AnswersWithTheStatusAndCloses) {
    tcp::socket socket = connect();
    asio::write(socket, asio::buffer(GetParam().request));
    const std::string answer = readAll(socket);
    // rfind from position 0 can match only at the very start, so this is a test of how the answer
    // begins.
    EXPECT_EQ(answer.rfind(GetParam().status, 0), 0u) << answer;
    EXPECT_EQ(handled, 0);
    const QStringList lines = log();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("127.0.0.1: ") +
                                    QString::fromLatin1(GetParam().status).mid(9)))
        << lines[0].toStdString();
}

// The first two go over the fixture's limits, with a header of more than 2000 bytes against 1024
// and a body of 1000 against 256. The lambda turns each case's name into part of the test's name,
// so names have to be unique and without blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Limits, HttpRefusalTest,
    ::testing::Values(Refusal{"HeaderOverTheLimit",
                              "GET / HTTP/1.1\r\nHost: x\r\nX-Grande: " + std::string(2000, 'a') +
                                  "\r\n\r\n",
                              "HTTP/1.1 431"},
                      Refusal{"BodyOverTheLimit",
                              "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n" +
                                  std::string(1000, 'b'),
                              "HTTP/1.1 413"},
                      Refusal{"MalformedRequestLine", "GET\x01/ HTTP/1.1\r\n\r\n", "HTTP/1.1 400"}),
    [](const ::testing::TestParamInfo<Refusal> &param) { return std::string(param.param.name); });

TEST_F(HttpServerTest, CutsOffAClientThatNeverFinishesItsRequest) {
    tcp::socket socket = connect();
    // The blank line that ends the headers is left out, so the request stays unfinished until the
    // read timeout of 500 ms.
    asio::write(socket, asio::buffer(std::string("GET / HTTP/1.1\r\nHost: x\r\n")));
    // The rest never comes: the server closes the connection without an answer.
    EXPECT_EQ(readAll(socket), "");
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(log().size(), 1);
}

TEST_F(HttpServerTest, CutsOffAClientThatSendsItsRequestAByteAtATime) {
    tcp::socket socket = connect();
    // Whole, it would take four seconds; the server's limit is for the request, not for a byte.
    const std::string request =
        "GET / HTTP/1.1\r\nHost: x\r\nX-Lento: " + std::string(160, 'a') + "\r\n\r\n";
    boost::system::error_code error;
    // The request has 198 bytes, which at 20 ms each take about 3.96 s against a limit of 500 ms.
    // The loop therefore has to end on a failed write. A write just after the server's close may
    // still succeed, which is why the test waits for an error and does not expect it at a given
    // byte.
    for (std::size_t i = 0; i < request.size() && !error; ++i) {
        asio::write(socket, asio::buffer(&request[i], 1), error);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(error) << "the server read the whole request";
    EXPECT_EQ(readAll(socket), "");
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(log().size(), 1);
}

// A thousand kept-alive connections that send nothing: another client is still served, one over
// the cap is refused, and the idle ones are closed at the timeout without a word in the log.
class HttpIdleConnectionsTest : public HttpServerTest {
  protected:
    static constexpr int kIdle = 1000;

    HttpLimits limits() const override {
        HttpLimits limits = HttpServerTest::limits();
        // Longer than in the base fixture, so that a thousand connections can be opened and the
        // other two clients served before the first idle one times out.
        limits.readTimeout = std::chrono::seconds(5);
        // One place more than the idle connections take, which leaves room for the client that has
        // to be served among them.
        limits.maxConnections = kIdle + 1;
        return limits;
    }

    void SetUp() override {
        // Both ends of every connection live in this process.
        rlimit files{};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
        // Two descriptors for each connection make about 2000, and 4 * kIdle, 4000, leaves room
        // for the rest of the process. A process may raise its soft limit without privileges, but
        // only up to rlim_max, hence the min.
        if (files.rlim_cur < 4 * kIdle) {
            files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4 * kIdle);
            ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
        }
        HttpServerTest::SetUp();
    }
};

TEST_F(HttpIdleConnectionsTest, ServesOthersRefusesOneOverTheCapAndClosesTheIdle) {
    std::vector<tcp::socket> idle;
    for (int i = 0; i < kIdle; ++i)
        idle.push_back(connect());

    tcp::socket other = connect();
    asio::write(other, asio::buffer(std::string("GET /outro HTTP/1.1\r\nHost: x\r\n"
                                                "Connection: close\r\n\r\n")));
    EXPECT_NE(readAll(other).find("GET /outro"), std::string::npos);

    // The client above has been closed and its place is free again. This connection takes it,
    // which makes 1001 open ones, exactly the cap.
    idle.push_back(connect());
    tcp::socket over = connect();
    // Nothing is sent on this connection: the refusal comes on connecting, without a request.
    EXPECT_EQ(readAll(over).rfind("HTTP/1.1 503", 0), 0u);

    for (tcp::socket &socket : idle)
        EXPECT_EQ(readAll(socket), "");
    EXPECT_EQ(handled, 1);
    const QStringList lines = log();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("503")));
}

TEST_F(HttpServerTest, AStopLetsTheRequestUnderWayBeAnsweredAndAcceptsNoMore) {
    tcp::socket slow = connect();
    asio::write(slow, asio::buffer(std::string("GET /lento HTTP/1.1\r\nHost: x\r\n"
                                               "Connection: close\r\n\r\n")));
    // Taken before the stop begins, so that the probes below need not ask the server for its port
    // while it is stopping.
    const tcp::endpoint address(asio::ip::make_address("127.0.0.1"), server->port());
    // The stop has to find the request inside the handler; without this wait it could come first
    // and have nothing to wait for.
    entered.get_future().wait();
    // The stop waits for the request under way, so it runs on its own thread and leaves this one
    // free to release the handler.
    std::thread stopping([this] { server->stop(std::chrono::seconds(30)); });
    // Accepting has stopped once a connection is refused.
    for (boost::system::error_code error; !error;) {
        // A probe that still gets in is closed at the end of its turn, and the next one tries
        // again.
        tcp::socket probe(io);
        probe.connect(address, error);
    }
    // Released only now, so the answer read below belongs to a request that was still open after
    // accepting had ended.
    release.set_value();
    EXPECT_NE(readAll(slow).find("GET /lento"), std::string::npos);
    stopping.join();
    EXPECT_EQ(handled, 1);
}

TEST_F(HttpServerTest, AnAnswerSentLaterFromAnotherThreadIsWrittenAndOthersAreServedMeanwhile) {
    tcp::socket later = connect();
    asio::write(later, asio::buffer(std::string("GET /depois HTTP/1.1\r\nHost: x\r\n"
                                                "Connection: close\r\n\r\n")));
    // Returns once the handler has kept the reply, so /depois is surely pending while the others
    // are served.
    const HttpReply reply = keptReply();
    // As many other clients as there are threads, and one more, are answered meanwhile.
    for (int i = 0; i <= limits().threads; ++i) {
        tcp::socket other = connect();
        asio::write(other, asio::buffer(std::string("GET /outro HTTP/1.1\r\nHost: x\r\n"
                                                    "Connection: close\r\n\r\n")));
        EXPECT_NE(readAll(other).find("GET /outro"), std::string::npos);
    }
    // The thread gets a copy of the reply and is joined at once, so the send has returned before
    // the answer is read.
    std::thread([reply] { reply.send(echo("enfim")); }).join();
    const std::string answer = readAll(later);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("enfim"), std::string::npos) << answer;
}

TEST_F(HttpServerTest, AReplyLetGoUnansweredAnswers500) {
    tcp::socket socket = connect();
    asio::write(socket, asio::buffer(std::string("GET /esquecido HTTP/1.1\r\nHost: x\r\n"
                                                 "Connection: close\r\n\r\n")));
    const std::string answer = readAll(socket);
    // The handler sends nothing for this target: the server answers by itself once the reply is
    // gone.
    EXPECT_EQ(answer.rfind("HTTP/1.1 500", 0), 0u) << answer;
    EXPECT_NE(answer.find("O pedido não foi atendido."), std::string::npos) << answer;
}

TEST_F(HttpServerTest, ARequestNotAnsweredInTimeGetsTheLateAnswerAndTheRealOneIsDropped) {
    tcp::socket socket = connect();
    // Sent without "Connection: close", because the second request below has to travel on the same
    // connection.
    asio::write(socket, asio::buffer(std::string("GET /atrasado HTTP/1.1\r\nHost: x\r\n\r\n")));
    const HttpReply reply = keptReply();
    std::string answer;
    char buffer[4096];
    // readAll would wait for a close that does not come yet. The word is the whole body of the
    // late answer, so once it is found nothing of that answer is left to mix with the next one.
    // Without an error argument read_some throws, so an early close ends the test.
    while (answer.find("atrasado") == std::string::npos)
        answer.append(buffer, socket.read_some(asio::buffer(buffer)));
    // The answer that comes after it is not taken for the next request's on the connection.
    reply.send(echo("real"));
    asio::write(socket, asio::buffer(std::string("GET /um HTTP/1.1\r\nHost: x\r\n"
                                                 "Connection: close\r\n\r\n")));
    const std::string next = readAll(socket);
    EXPECT_NE(next.find("GET /um"), std::string::npos) << next;
    EXPECT_EQ(next.find("real"), std::string::npos) << next;
}

struct Escape {
    QString text;
    QString html;
};

TEST(HtmlTest, EscapesMarkupQuotesAndAmpersandsAndKeepsOtherCharacters) {
    // The last case holds a right-to-left mark and a right-to-left override. Both are invisible
    // and neither is markup, so they have to come through unchanged.
    const QList<Escape> cases{
        {QStringLiteral("<script>alert(1)</script>"),
         QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")},
        {QStringLiteral("a \"b\" 'c'"), QStringLiteral("a &quot;b&quot; &#39;c&#39;")},
        {QStringLiteral("P&D"), QStringLiteral("P&amp;D")},
        {QStringLiteral("\u200Fabc\u202E"), QStringLiteral("\u200Fabc\u202E")},
    };
    for (const Escape &c : cases)
        EXPECT_EQ(escaped(c.text), c.html) << c.text.toStdString();
}

TEST(IpAddressTest, TellsLoopbackFromOtherAddresses) {
    EXPECT_TRUE(ipAddress(QStringLiteral("127.0.0.1")).loopback);
    EXPECT_TRUE(ipAddress(QStringLiteral("::1")).loopback);
    EXPECT_FALSE(ipAddress(QStringLiteral("0.0.0.0")).loopback);
    EXPECT_TRUE(ipAddress(QStringLiteral("0.0.0.0")).valid);
    EXPECT_FALSE(ipAddress(QStringLiteral("localhost:80")).valid);
}

}  // namespace
}  // namespace fv
