/*
 * Serves HTTP with Boost.Beast on a pool of threads that run one io_context. Each accepted socket
 * becomes a Connection on its own strand, which reads a request, gives it to the handler with an
 * HttpReply, writes the answer and then reads again or closes. The reply may be sent later and
 * from another thread: its Channel posts the answer back to the strand, where the request's number
 * decides whether it still counts. Shared holds the limits, callbacks and counters, and lives as
 * long as the server or a held reply needs it. A stop waits for the requests counted busy before
 * it ends the threads.
 */
#include "platform/host/web/http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace fv {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

const QList<std::pair<QByteArray, QByteArray>> HttpServer::kCommonHeaders{
    {"Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'; form-action 'self'"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
};

namespace {

using Response = http::response<http::string_body>;

// Used for refusals. With keep_alive false, write() closes the connection once this is sent.
// prepare_payload comes after the body because it derives Content-Length from it.
Response plainResponse(http::status status, unsigned version, const char *text) {
    Response response{status, version};
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    for (const auto &[name, value] : HttpServer::kCommonHeaders)
        response.set(name.toStdString(), value.toStdString());
    response.body() = text;
    response.keep_alive(false);
    response.prepare_payload();
    return response;
}

// The server's state every connection shares: what it may do, whom it answers, where it tells
// of a client cut off and of a request answered, how many connections are open, and the I/O
// context they run on. The replies still held share it too.
struct Shared : std::enable_shared_from_this<Shared> {
    // The limits and the three callbacks are set by the HttpServer constructor before a thread
    // runs and only read afterwards, so they need no lock. With more than one thread, the handler
    // can be running for several connections at once.
    HttpLimits limits;
    HttpServer::Handler handler;
    HttpServer::Log log;
    HttpServer::Answered answered;
    std::atomic<int> open{0};
    // Requests read and not yet answered: a stop waits for them.
    std::mutex busyMutex;
    std::condition_variable idle;
    int busy = 0;
    // Last: destroyed first, with the connections its queued work holds, which count themselves
    // out above.
    asio::io_context io;

    // Called with true when a request has been read and with false when the write of its answer
    // ends. The change is made under the mutex so that the wait in stop() cannot miss the moment
    // the count reaches 0.
    void setBusy(bool more) {
        std::lock_guard lock(busyMutex);
        busy += more ? 1 : -1;
        if (busy == 0)
            idle.notify_all();
    }
};

HttpResponse unanswered() {
    HttpResponse response;
    response.status = 500;
    response.contentType = "text/plain; charset=utf-8";
    response.body = "O pedido não foi atendido.\n";
    return response;
}

// One client connection: requests read and answered in turn while the client keeps it alive.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    // The connection counts itself before start() compares, so with a limit of 100 the 101st sees
    // 101 > 100 and is refused. The client's address is kept as text because the socket can no
    // longer tell it once closed.
    Connection(tcp::socket socket, Shared &shared) : m_stream(std::move(socket)), m_shared(shared) {
        ++m_shared.open;
        beast::error_code ignored;
        m_client = QString::fromStdString(
            m_stream.socket().remote_endpoint(ignored).address().to_string());
    }
    ~Connection() { release(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Separate from the constructor because shared_from_this needs a shared_ptr that already owns
    // the object. dispatch brings the first step onto the connection's strand.
    void start() {
        asio::dispatch(m_stream.get_executor(), [self = shared_from_this()] {
            if (self->m_shared.open > self->m_shared.limits.maxConnections)
                return self->refuse(http::status::service_unavailable,
                                    "Conexões demais abertas com o servidor.\n");
            self->read();
        });
    }

  private:
    void read() {
        // A parser serves a single message, so each request gets a new one. m_buffer is kept,
        // since it may already hold the first bytes of the next request.
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(m_shared.limits.headerBytes));
        m_parser->body_limit(m_shared.limits.bodyBytes);
        // For the whole request, not for each piece of it: one byte a second does not last.
        m_stream.expires_after(m_shared.limits.readTimeout);
        http::async_read(m_stream, m_buffer, *m_parser,
                         beast::bind_front_handler(&Connection::onRead, shared_from_this()));
    }

    void onRead(beast::error_code error, std::size_t) {
        if (error == http::error::header_limit)
            return refuse(http::status::request_header_fields_too_large,
                          "Cabeçalho da requisição grande demais.\n");
        if (error == http::error::body_limit)
            return refuse(http::status::payload_too_large, "Corpo da requisição grande demais.\n");
        if (error == beast::error::timeout) {
            // A kept-alive connection that sent nothing more is only idle.
            if (m_parser->got_some() || m_buffer.size() > 0)
                m_shared.log(QStringLiteral("%1: requisição não lida a tempo; conexão fechada")
                                 .arg(m_client));
            return close();
        }
        if (error == http::error::end_of_stream || error == asio::error::operation_aborted ||
            error == asio::error::connection_reset || error == asio::error::eof)
            return close();
        if (error)
            return refuse(http::status::bad_request, "Requisição malformada.\n");
        // From here stop() waits for this request, until write() counts it out.
        m_shared.setBusy(true);
        handle(m_parser->release());
    }

    // Copies what the handler and the answer need, because the parsed request is gone when this
    // returns. Header names are stored in lower case, so lookups must use lower case too.
    // m_answered and m_number are set before the Channel is made, which takes its number from the
    // connection.
    void handle(const http::request<http::string_body> &request) {
        m_request = {};
        m_request.method = QByteArray::fromStdString(std::string(request.method_string()));
        m_request.target = QByteArray::fromStdString(std::string(request.target()));
        for (const auto &field : request)
            m_request.headers.insert(
                QByteArray::fromStdString(std::string(field.name_string())).toLower(),
                QByteArray::fromStdString(std::string(field.value())));
        m_request.body = QByteArray::fromStdString(request.body());
        m_request.client = m_client;
        m_version = request.version();
        m_keepAlive = request.keep_alive();
        m_received = std::chrono::steady_clock::now();
        m_answered = false;
        ++m_number;
        m_shared.handler(m_request, HttpReply(std::make_shared<Channel>(shared_from_this())));
    }

  public:
    // The channel of one request: what it sends goes to the connection's executor, and is
    // written there unless the request was answered already. It holds the server's shared state
    // (declared first, it goes last), so that one sent after the server is gone finds the
    // executor still there.
    class Channel : public HttpReply::Channel {
      public:
        // The initializers run in the order the members are declared: m_shared reads connection
        // before it is moved from, and m_number reads it through m_connection afterwards.
        explicit Channel(std::shared_ptr<Connection> connection)
            : m_shared(connection->m_shared.shared_from_this()),
              m_connection(std::move(connection)),
              m_number(m_connection->m_number) {}

        void send(HttpResponse response) override {
            // Posting lets any thread send without a lock, since the connection's fields are then
            // touched only on its strand. The captured pointer keeps the connection alive until
            // the work has run.
            asio::post(m_connection->m_stream.get_executor(),
                       [connection = m_connection, number = m_number,
                        response = std::move(response)]() mutable {
                           connection->answer(number, std::move(response));
                       });
        }

        void expireAfter(std::chrono::milliseconds timeout, HttpResponse late) override {
            asio::post(m_connection->m_stream.get_executor(),
                       [connection = m_connection, number = m_number, timeout,
                        late = std::move(late)]() mutable {
                           connection->expireAfter(number, timeout, std::move(late));
                       });
        }

      private:
        std::shared_ptr<Shared> m_shared;
        std::shared_ptr<Connection> m_connection;
        std::uint64_t m_number;  // the request's, on its connection
    };

  private:
    // On the connection's executor, from here on.
    bool waitingFor(std::uint64_t number) const { return number == m_number && !m_answered; }

    void answer(std::uint64_t number, HttpResponse out) {
        if (!waitingFor(number))
            return;
        // Set before the cancel, which cannot call back a deadline whose completion is already
        // queued; that one then finds the request answered and does nothing.
        m_answered = true;
        m_deadline.cancel();
        if (m_shared.answered)
            m_shared.answered(m_request, out.status,
                              std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - m_received));
        auto response =
            std::make_shared<Response>(static_cast<http::status>(out.status), m_version);
        response->set(http::field::content_type, out.contentType.toStdString());
        for (const auto &[name, value] : HttpServer::kCommonHeaders)
            response->set(name.toStdString(), value.toStdString());
        // insert, unlike set, keeps an earlier field of the same name, so an answer can carry
        // several Set-Cookie headers.
        for (const auto &[name, value] : out.headers)
            response->insert(name.toStdString(), value.toStdString());
        response->body() = out.body.toStdString();
        response->keep_alive(m_keepAlive);
        response->prepare_payload();
        write(std::move(response), true);
    }

    void expireAfter(std::uint64_t number, std::chrono::milliseconds timeout, HttpResponse late) {
        if (!waitingFor(number))
            return;
        // Setting a new expiry cancels the wait already pending, which ends with an error and
        // sends nothing, so the last call's timeout and late answer are the ones that hold.
        m_deadline.expires_after(timeout);
        m_deadline.async_wait([self = shared_from_this(), number,
                               late = std::move(late)](beast::error_code error) mutable {
            if (!error)
                self->answer(number, std::move(late));
        });
    }

    // Answers without the handler, as there may be no complete request. That is also why the
    // version is fixed at 11 (HTTP/1.1) and the busy count is left alone.
    void refuse(http::status status, const char *text) {
        m_shared.log(QStringLiteral("%1: %2 %3")
                         .arg(m_client)
                         .arg(static_cast<int>(status))
                         .arg(QString::fromUtf8(text).trimmed()));
        write(std::make_shared<Response>(plainResponse(status, 11, text)));
    }

    // answered: the answer to a request counted busy, not a refusal.
    void write(std::shared_ptr<Response> response, bool answered = false) {
        m_stream.expires_after(m_shared.limits.writeTimeout);
        // async_write keeps only a reference to the response, so the completion captures the
        // pointer to keep it alive until the write ends.
        http::async_write(
            m_stream, *response,
            [self = shared_from_this(), response, answered](beast::error_code error, std::size_t) {
                // Counted out on a failed write too; otherwise stop() would wait its whole grace
                // period for a client that has gone.
                if (answered)
                    self->m_shared.setBusy(false);
                if (error || !response->keep_alive())
                    return self->close();
                // The next request is read only after this answer is written, so answers leave in
                // the order of the requests.
                self->read();
            });
    }

    // Counted out before the client sees the connection closed.
    void release() {
        // close() and the destructor both come here; the exchange makes the connection count out
        // once.
        if (!std::exchange(m_released, true))
            --m_shared.open;
    }

    void close() {
        release();
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_stream.close();
    }

    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    // A reference, because a shared_ptr would form a cycle: Shared owns the io_context, whose
    // queued work owns connections. Those held by a Channel are covered by the Channel's own
    // pointer to Shared.
    Shared &m_shared;
    QString m_client;
    bool m_released = false;
    // The request being answered: its number on this connection, whether it was, and what its
    // answer needs.
    HttpRequest m_request;
    std::uint64_t m_number = 0;
    bool m_answered = false;
    unsigned m_version = 11;
    bool m_keepAlive = false;
    std::chrono::steady_clock::time_point m_received;
    // Declared after m_stream, whose executor it takes, so the deadline's completion also runs on
    // the strand.
    asio::steady_timer m_deadline{m_stream.get_executor()};
};

}  // namespace

// Shared by the copies of one HttpReply. When the last copy goes without a send, the destructor
// answers 500, so the client is not left waiting and the busy count comes down again.
struct HttpReply::State {
    explicit State(std::shared_ptr<Channel> c) : channel(std::move(c)) {}
    ~State() {
        if (!sent)
            channel->send(unanswered());
    }

    std::shared_ptr<Channel> channel;
    std::atomic<bool> sent{false};
};

HttpReply::HttpReply(std::shared_ptr<Channel> channel)
    : d(std::make_shared<State>(std::move(channel))) {}

void HttpReply::send(HttpResponse response) const {
    // Copies may be sent from different threads; the atomic exchange lets the first through and
    // drops the rest.
    if (!d->sent.exchange(true))
        d->channel->send(std::move(response));
}

// Leaves sent untouched, so a real answer may still follow. Whichever reaches the connection first
// wins there, through waitingFor.
void HttpReply::expireAfter(std::chrono::milliseconds timeout, HttpResponse late) const {
    d->channel->expireAfter(timeout, std::move(late));
}

IpAddress ipAddress(const QString &text) {
    beast::error_code error;
    const asio::ip::address address = asio::ip::make_address(text.toStdString(), error);
    return error ? IpAddress{} : IpAddress{true, address.is_loopback()};
}

struct HttpServer::Impl {
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    // Built on shared->io, so it must stay declared after shared.
    tcp::acceptor acceptor{shared->io};
    std::vector<std::thread> threads;

    void accept() {
        acceptor.async_accept(
            asio::make_strand(shared->io), [this](beast::error_code error, tcp::socket socket) {
                // Closing the acceptor in stop() ends the pending accept with this error, and the
                // loop with it. After other errors the server goes on accepting.
                if (error == asio::error::operation_aborted)
                    return;
                if (!error)
                    std::make_shared<Connection>(std::move(socket), *shared)->start();
                accept();
            });
    }
};

HttpServer::HttpServer(HttpLimits limits, Handler handler, Log log, Answered answered)
    : d(std::make_unique<Impl>()) {
    d->shared->limits = limits;
    d->shared->handler = std::move(handler);
    d->shared->log = std::move(log);
    d->shared->answered = std::move(answered);
}

HttpServer::~HttpServer() {
    stop();
}

Result<void> HttpServer::start(const QString &address, quint16 port) {
    beast::error_code ec;
    const asio::ip::address ip = asio::ip::make_address(address.toStdString(), ec);
    if (ec)
        return Error{{},
                     QStringLiteral("endereço inválido \"%1\": %2")
                         .arg(address, QString::fromStdString(ec.message()))};
    const tcp::endpoint endpoint{ip, port};
    // Each call returns its error code, so the chain stops at the first failure and ec holds its
    // reason for the message.
    if (d->acceptor.open(endpoint.protocol(), ec) ||
        d->acceptor.set_option(asio::socket_base::reuse_address(true), ec) ||
        d->acceptor.bind(endpoint, ec) ||
        d->acceptor.listen(asio::socket_base::max_listen_connections, ec))
        return Error{{},
                     QStringLiteral("não foi possível escutar em %1:%2: %3")
                         .arg(address)
                         .arg(port)
                         .arg(QString::fromStdString(ec.message()))};
    // Queued before the threads start, since run() returns at once when the io_context has no
    // work. A thread count of 0 or less still gives one thread.
    d->accept();
    for (int i = 0; i < std::max(1, d->shared->limits.threads); ++i)
        d->threads.emplace_back([this] { d->shared->io.run(); });
    return {};
}

// Asks the socket rather than repeating start()'s argument, so after a start with port 0 it gives
// the port the system chose.
quint16 HttpServer::port() const {
    beast::error_code ignored;
    return d->acceptor.local_endpoint(ignored).port();
}

// Stops accepting, waits up to grace for busy requests, then stops the io_context and joins. Must
// not be called from one of the server's own threads, which would have to join itself. A second
// call, such as the destructor's after an explicit stop, finds no threads and returns.
void HttpServer::stop(std::chrono::milliseconds grace) {
    if (d->threads.empty())
        return;
    asio::post(d->shared->io, [this] {
        beast::error_code ignored;
        d->acceptor.close(ignored);
    });
    {
        std::unique_lock lock(d->shared->busyMutex);
        d->shared->idle.wait_for(lock, grace, [this] { return d->shared->busy == 0; });
    }
    // Requests still busy after the grace period are abandoned here: work left in the queue no
    // longer runs and is destroyed with the io_context.
    d->shared->io.stop();
    for (std::thread &thread : d->threads)
        thread.join();
    d->threads.clear();
}

}  // namespace fv
