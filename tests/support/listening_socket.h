#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace fv::test {

// A TCP socket listening on 127.0.0.1. Clients get in at once (the system completes the
// handshake) and then wait for whatever the test does: left alone, it is a server that never
// answers.
class ListeningSocket {
  public:
    ListeningSocket() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(m_fd, 16) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~ListeningSocket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ListeningSocket(const ListeningSocket &) = delete;
    ListeningSocket &operator=(const ListeningSocket &) = delete;

    // 0 when the socket could not listen.
    std::uint16_t port() const { return m_port; }

    // The next client's connection (to be closed by the caller), or -1 when none came within
    // timeoutMs.
    int acceptClient(int timeoutMs) const {
        pollfd waiting{m_fd, POLLIN, 0};
        if (::poll(&waiting, 1, timeoutMs) != 1)
            return -1;
        return ::accept(m_fd, nullptr, nullptr);
    }

  private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

}  // namespace fv::test
