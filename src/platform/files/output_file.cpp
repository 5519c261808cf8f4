/*
 * Writes one output either to a staged temporary renamed over its target or straight to a
 * descriptor, chosen in the constructor by what the name stands for. Data gathers in m_pending
 * until send() passes it on, and commit() flushes the rest, then places or closes the output. The
 * first failure stays in m_error and stops later writing, so commit()'s result tells whether the
 * output is complete; without commit(), gathered data is lost and a staged file dropped.
 */
#include "platform/files/output_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fv {

namespace {
constexpr qsizetype kBlock = 1 << 16;
}  // namespace

OutputFile::OutputFile(const QString &fileName) : m_fileName(fileName), m_target(fileName) {
    const QByteArray name = QFile::encodeName(fileName);
    struct stat link {
    }, named{};
    // lstat sees a link as a link, stat the file behind it; both are needed to tell a dangling
    // link from a name that holds nothing yet.
    const bool exists = ::lstat(name.constData(), &link) == 0;
    if (exists && S_ISLNK(link.st_mode)) {
        if (::stat(name.constData(), &named) != 0) {
            fail(Step::Write, errno);  // names nothing (or cannot be followed)
            return;
        }
    } else {
        named = link;
    }
    if (exists && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) {
        // Opening a FIFO waits here until it has a reader; O_NOCTTY keeps a terminal from becoming
        // the process's controlling one.
        m_fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0)
            fail(Step::Write, errno);
        return;
    }
    // Staging beside the real file keeps the rename within its folder and leaves the link alone.
    if (exists && S_ISLNK(link.st_mode))
        m_target = QFileInfo(fileName).canonicalFilePath();
    if (!QFileInfo(m_target).absoluteDir().exists()) {
        fail(Step::Folder, ENOENT);
        return;
    }
    m_staged = std::make_unique<TemporaryFile>(m_target);
    if (m_staged->error() != 0)
        fail(Step::Create, m_staged->error());
}

OutputFile OutputFile::standardOutput() {
    OutputFile out;
    // A descriptor of its own: closing it checks the output and leaves the process's open.
    out.m_fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (out.m_fd < 0)
        out.fail(Step::Write, errno);
    return out;
}

// The other's descriptor becomes -1, or its destructor would close the one taken over.
OutputFile::OutputFile(OutputFile &&other) noexcept
    : m_fileName(std::move(other.m_fileName)),
      m_target(std::move(other.m_target)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_staged(std::move(other.m_staged)),
      m_byName(std::move(other.m_byName)),
      m_error(other.m_error),
      m_step(other.m_step),
      m_pending(std::move(other.m_pending)) {}

OutputFile::~OutputFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void OutputFile::fail(Step step, int error) {
    if (m_error != 0)
        return;
    m_step = step;
    m_error = error;
}

QString OutputFile::reason() const {
    return systemReason(m_error);
}

bool OutputFile::write(QByteArrayView data) {
    if (m_error != 0)
        return false;
    // With 65,000 bytes gathered, 600 more reach kBlock (65,536): the gathered ones go first to
    // keep the order, then the new data goes out uncopied.
    if (m_pending.size() + data.size() < kBlock) {
        m_pending.append(data);
        return true;
    }
    send(m_pending);
    m_pending.clear();
    send(data);
    return m_error == 0;
}

void OutputFile::send(QByteArrayView data) {
    const int fd = m_staged ? m_staged->handle() : m_fd;
    while (!data.isEmpty() && m_error == 0) {
        const ssize_t written = ::write(fd, data.data(), static_cast<std::size_t>(data.size()));
        if (written >= 0)
            data = data.sliced(written);
        else if (errno != EINTR)
            fail(Step::Write, errno);
    }
}

QString OutputFile::writtenByName() {
    if (m_error != 0)
        return QString();
    if (m_staged)
        return m_staged->fileName();
    if (!m_byName) {
        // A device cannot take a file written by name: it is made aside and copied in.
        m_byName = std::make_unique<TemporaryFile>(
            QDir(QDir::tempPath()).filePath(QFileInfo(m_fileName).fileName()));
        if (m_byName->error() != 0) {
            fail(Step::Create, m_byName->error());
            return QString();
        }
    }
    return m_byName->fileName();
}

bool OutputFile::commit() {
    if (m_byName) {
        QByteArray block(kBlock, Qt::Uninitialized);
        const int from = m_byName->handle();
        for (off_t at = 0; m_error == 0;) {
            // Reads by its own offset through the handle opened with the temporary, so the writer
            // must have filled that very file, not renamed another over it.
            const ssize_t got = ::pread(from, block.data(), kBlock, at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                fail(Step::Write, errno);
            if (got <= 0)
                break;
            at += got;
            send(QByteArrayView(block.constData(), got));
        }
        m_byName.reset();
    }
    send(m_pending);
    m_pending.clear();
    if (m_staged) {
        // finish() comes before replace() so that the contents are on disk before the name points
        // at them; after a failure reset() removes the temporary and the earlier file stays.
        if (m_error == 0) {
            if (const int error = m_staged->finish(); error != 0)
                fail(Step::Write, error);
        }
        if (m_error == 0) {
            if (const int error = m_staged->replace(m_target); error != 0)
                fail(Step::Write, error);
        }
        m_staged.reset();
        return m_error == 0;
    }
    if (m_fd >= 0) {
        // A file system may tell only when the data goes to the disk that it has no room.
        struct stat status {};
        // Only a regular file is synced, here the standard output redirected to one: fsync fails
        // with EINVAL on a pipe or terminal.
        if (m_error == 0 && ::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode) &&
            ::fsync(m_fd) != 0)
            fail(Step::Write, errno);
        if (::close(m_fd) != 0)
            fail(Step::Write, errno);
        // Cleared even when close failed, as Linux has released the descriptor by then and a
        // second close could hit another file.
        m_fd = -1;
    }
    return m_error == 0;
}

}  // namespace fv
