/*
 * Writes a command's output through a raw descriptor and remembers the first error. The two
 * factories open the descriptor and hand any errno to the constructor, so a failed open surfaces
 * later through write() and close() like a failed write. write() gathers small pieces and send()
 * empties them to the system. Callers must finish with close(), since the destructor only releases
 * the descriptor and sends nothing.
 */
#include "app/cli/checked_output.h"

#include <QFile>

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fv::cli {

namespace {

constexpr qsizetype kBlock = 1 << 16;

QString reason(int error) {
    return error == ENOSPC ? QStringLiteral("disco cheio")
                           : QString::fromStdString(std::generic_category().message(error));
}

}  // namespace

CheckedOutput CheckedOutput::standardOutput(const QString &what) {
    // A descriptor of its own: closing it checks the output and leaves the process's open.
    const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    const int error = fd < 0 ? errno : 0;
    return CheckedOutput(what, QStringLiteral("to the standard output"), QString(), fd, error);
}

CheckedOutput CheckedOutput::file(const QString &what, const QString &fileName) {
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const int error = fd < 0 ? errno : 0;
    return CheckedOutput(what, fileName, fileName, fd, error);
}

CheckedOutput::CheckedOutput(QString what, QString where, QString fileName, int fd, int error)
    : m_what(std::move(what)),
      m_where(std::move(where)),
      m_fileName(std::move(fileName)),
      m_fd(fd),
      m_error(error) {
    // Without a descriptor m_regular stays false, so close() removes no file that could not be
    // opened.
    struct stat status {};
    m_regular = m_fd >= 0 && ::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode);
}

CheckedOutput::~CheckedOutput() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CheckedOutput::write(QByteArrayView data) {
    if (m_error != 0)
        return false;
    // Gathered bytes stay below kBlock. With 65,000 pending, 600 more would make 65,600, past
    // 65,536: the pending bytes go first to keep the order, then the new data goes straight from
    // the caller's memory.
    if (m_pending.size() + data.size() < kBlock) {
        m_pending.append(data);
        return true;
    }
    send(m_pending);
    m_pending.clear();
    send(data);
    return m_error == 0;
}

void CheckedOutput::send(QByteArrayView data) {
    while (!data.isEmpty() && m_error == 0) {
        // The system may take only part of the data, so the rest is offered again; a call
        // interrupted by a signal is simply repeated.
        const ssize_t written = ::write(m_fd, data.data(), static_cast<std::size_t>(data.size()));
        if (written >= 0)
            data = data.sliced(written);
        else if (errno != EINTR)
            m_error = errno;
    }
}

QString CheckedOutput::close() {
    if (m_fd >= 0) {
        send(m_pending);
        m_pending.clear();
        // A file system may tell only when the data goes to the disk that it has no room.
        if (m_error == 0 && m_regular && ::fsync(m_fd) != 0)
            m_error = errno;
        if (::close(m_fd) != 0 && m_error == 0)
            m_error = errno;
        // Keeps the destructor from closing the same number again, which might by then belong to
        // another file.
        m_fd = -1;
    }
    if (m_error == 0)
        return QString();
    // Standard output redirected to a regular file is synced too, but has no file name here and so
    // is not removed.
    if (m_regular && !m_fileName.isEmpty())
        ::unlink(QFile::encodeName(m_fileName).constData());
    return QStringLiteral("cannot write %1 %2: %3").arg(m_what, m_where, reason(m_error));
}

}  // namespace fv::cli
