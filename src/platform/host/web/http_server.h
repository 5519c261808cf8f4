#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace fv {

// Whether text is an IPv4 or IPv6 address, and whether that is a loopback one.
struct IpAddress {
    bool valid = false;
    bool loopback = false;
};
IpAddress ipAddress(const QString &text);

// One HTTP request as the handler sees it: the method, the target (path and query, still
// percent-encoded), the header fields under lower-case names, the body and the client's address.
struct HttpRequest {
    QByteArray method;
    QByteArray target;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
    QString client;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

// The handler's answer. The server adds Content-Length, Connection and the headers every
// response carries (HttpServer::kCommonHeaders).
struct HttpResponse {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    void addHeader(const QByteArray &name, const QByteArray &value) {
        headers.append(std::pair(name, value));
    }
};

// The answer to one request, sent once from any thread; a copy is the same reply. The server's
// replies hand the answer to the request's connection, so the thread that made it goes on at
// once. An answer after the first is dropped; a reply let go of unanswered answers 500.
class HttpReply {
  public:
    // Where the answer goes: the request's connection (or a test's stand-in for it).
    class Channel {
      public:
        virtual ~Channel() = default;
        virtual void send(HttpResponse response) = 0;
        // Unless the answer comes within timeout, the channel sends late instead.
        virtual void expireAfter(std::chrono::milliseconds timeout, HttpResponse late) = 0;
    };

    explicit HttpReply(std::shared_ptr<Channel> channel);

    void send(HttpResponse response) const;
    // Unless sent within timeout, the request is answered with late instead.
    void expireAfter(std::chrono::milliseconds timeout, HttpResponse late) const;

  private:
    struct State;
    std::shared_ptr<State> d;
};

// A channel whose answer a caller waits for: the waiting handle of WebApp and the tests.
class WaitedAnswer : public HttpReply::Channel {
  public:
    void send(HttpResponse response) override { m_answer.set_value(std::move(response)); }
    void expireAfter(std::chrono::milliseconds, HttpResponse) override {}
    std::future<HttpResponse> answer() { return m_answer.get_future(); }

  private:
    std::promise<HttpResponse> m_answer;
};

// What a client may send and how long it may take: a request whose header or body is larger is
// answered 431 or 413 and its connection closed; a request not read whole within readTimeout
// (one byte a second, say), or a kept-alive connection idle for as long, is cut off. A
// connection beyond maxConnections open at once is answered 503 and closed.
struct HttpLimits {
    std::size_t headerBytes = 16 * 1024;
    std::size_t bodyBytes = 64 * 1024;
    std::chrono::milliseconds readTimeout{std::chrono::seconds(20)};
    std::chrono::milliseconds writeTimeout{std::chrono::seconds(60)};
    int maxConnections = 512;
    int threads = 8;
};

// An HTTP/1.1 server on Boost.Beast: keep-alive, the limits above, and a pool of I/O threads
// that read the requests and write the answers. The handler is called on them, concurrently, and
// must be thread-safe; it answers through the reply, at once or later from another thread, and
// hands long work to a thread of its own so that the I/O threads serve the other clients.
class HttpServer {
  public:
    using Handler = std::function<void(const HttpRequest &, HttpReply)>;
    // Told once of each client cut off, with its address and why; called from any thread.
    using Log = std::function<void(const QString &)>;
    // Told of each request answered, with the status and how long it took from the request read
    // whole; called on the I/O threads.
    using Answered =
        std::function<void(const HttpRequest &, int status, std::chrono::milliseconds took)>;

    // Sent with every response: no inline script, no sniffing of content types, no framing.
    static const QList<std::pair<QByteArray, QByteArray>> kCommonHeaders;

    HttpServer(HttpLimits limits, Handler handler, Log log, Answered answered = {});
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Binds address:port (port 0: any free port) and starts the threads; fails saying what could
    // not be bound.
    Result<void> start(const QString &address, quint16 port);
    quint16 port() const;
    // Stops accepting, lets the requests under way be answered for at most grace, then closes
    // every connection and waits for the threads.
    void stop(std::chrono::milliseconds grace = {});

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace fv
