#include "platform/host/web/http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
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

// One client connection: requests read and answered in turn while the client keeps it alive.
// The server's state every connection shares: what it may do, whom it answers, where it tells
// of a client cut off, and how many connections are open.
struct Shared {
    HttpLimits limits;
    HttpServer::Handler handler;
    HttpServer::Log log;
    std::atomic<int> open{0};
    // Requests read and not yet answered: a stop waits for them.
    std::mutex busyMutex;
    std::condition_variable idle;
    int busy = 0;

    void setBusy(bool more) {
        std::lock_guard lock(busyMutex);
        busy += more ? 1 : -1;
        if (busy == 0)
            idle.notify_all();
    }
};

class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(tcp::socket socket, Shared &shared) : m_stream(std::move(socket)), m_shared(shared) {
        ++m_shared.open;
        beast::error_code ignored;
        m_client = QString::fromStdString(
            m_stream.socket().remote_endpoint(ignored).address().to_string());
    }
    ~Connection() { release(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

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
        m_shared.setBusy(true);
        answer(m_parser->release());
    }

    void answer(const http::request<http::string_body> &request) {
        HttpRequest in;
        in.method = QByteArray::fromStdString(std::string(request.method_string()));
        in.target = QByteArray::fromStdString(std::string(request.target()));
        for (const auto &field : request)
            in.headers.insert(QByteArray::fromStdString(std::string(field.name_string())).toLower(),
                              QByteArray::fromStdString(std::string(field.value())));
        in.body = QByteArray::fromStdString(request.body());
        in.client = m_client;

        const HttpResponse out = m_shared.handler(in);
        auto response =
            std::make_shared<Response>(static_cast<http::status>(out.status), request.version());
        response->set(http::field::content_type, out.contentType.toStdString());
        for (const auto &[name, value] : HttpServer::kCommonHeaders)
            response->set(name.toStdString(), value.toStdString());
        for (const auto &[name, value] : out.headers)
            response->insert(name.toStdString(), value.toStdString());
        response->body() = out.body.toStdString();
        response->keep_alive(request.keep_alive());
        response->prepare_payload();
        write(std::move(response), true);
    }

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
        http::async_write(
            m_stream, *response,
            [self = shared_from_this(), response, answered](beast::error_code error, std::size_t) {
                if (answered)
                    self->m_shared.setBusy(false);
                if (error || !response->keep_alive())
                    return self->close();
                self->read();
            });
    }

    // Counted out before the client sees the connection closed.
    void release() {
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
    Shared &m_shared;
    QString m_client;
    bool m_released = false;
};

}  // namespace

IpAddress ipAddress(const QString &text) {
    beast::error_code error;
    const asio::ip::address address = asio::ip::make_address(text.toStdString(), error);
    return error ? IpAddress{} : IpAddress{true, address.is_loopback()};
}

struct HttpServer::Impl {
    Shared shared;  // outlives the connections that io destroys
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::vector<std::thread> threads;

    void accept() {
        acceptor.async_accept(
            asio::make_strand(io), [this](beast::error_code error, tcp::socket socket) {
                if (error == asio::error::operation_aborted)
                    return;
                if (!error)
                    std::make_shared<Connection>(std::move(socket), shared)->start();
                accept();
            });
    }
};

HttpServer::HttpServer(HttpLimits limits, Handler handler, Log log) : d(std::make_unique<Impl>()) {
    d->shared.limits = limits;
    d->shared.handler = std::move(handler);
    d->shared.log = std::move(log);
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
    if (d->acceptor.open(endpoint.protocol(), ec) ||
        d->acceptor.set_option(asio::socket_base::reuse_address(true), ec) ||
        d->acceptor.bind(endpoint, ec) ||
        d->acceptor.listen(asio::socket_base::max_listen_connections, ec))
        return Error{{},
                     QStringLiteral("não foi possível escutar em %1:%2: %3")
                         .arg(address)
                         .arg(port)
                         .arg(QString::fromStdString(ec.message()))};
    d->accept();
    for (int i = 0; i < std::max(1, d->shared.limits.threads); ++i)
        d->threads.emplace_back([this] { d->io.run(); });
    return {};
}

quint16 HttpServer::port() const {
    beast::error_code ignored;
    return d->acceptor.local_endpoint(ignored).port();
}

void HttpServer::stop(std::chrono::milliseconds grace) {
    if (d->threads.empty())
        return;
    asio::post(d->io, [this] {
        beast::error_code ignored;
        d->acceptor.close(ignored);
    });
    {
        std::unique_lock lock(d->shared.busyMutex);
        d->shared.idle.wait_for(lock, grace, [this] { return d->shared.busy == 0; });
    }
    d->io.stop();
    for (std::thread &thread : d->threads)
        thread.join();
    d->threads.clear();
}

}  // namespace fv
