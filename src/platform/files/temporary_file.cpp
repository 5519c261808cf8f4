#include "platform/files/temporary_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <linux/limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fv {

namespace {

// The temporaries the signal handler removes, process-wide as signal dispositions are: a fixed
// table, so that the handler reads it without allocating or locking. A temporary made while the
// table is full is still removed when dropped, and as stale by the next run.
struct Slot {
    std::atomic<bool> used{false};
    std::atomic<bool> armed{false};
    char path[PATH_MAX];
};
std::array<Slot, 64> g_slots;

void onSignal(int signal) {
    for (Slot &slot : g_slots) {
        if (slot.armed.load())
            ::unlink(slot.path);
    }
    // Ends the process as the signal would have.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signal : {SIGINT, SIGTERM}) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
                continue;  // ignored, or handled by the program itself
            struct sigaction action {};
            action.sa_handler = onSignal;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
    });
}

int listForSignals(const QByteArray &path) {
    if (path.size() >= PATH_MAX)
        return -1;
    installHandlers();
    for (int i = 0; i < static_cast<int>(g_slots.size()); ++i) {
        Slot &slot = g_slots[i];
        bool expected = false;
        if (!slot.used.compare_exchange_strong(expected, true))
            continue;
        std::memcpy(slot.path, path.constData(), static_cast<std::size_t>(path.size()) + 1);
        slot.armed.store(true);
        return i;
    }
    return -1;
}

void unlist(int index) {
    if (index < 0)
        return;
    g_slots[index].armed.store(false);
    g_slots[index].used.store(false);
}

// ".<name>-" and ".part" around six characters.
bool isTemporaryOf(const QString &entry, const QString &name) {
    const QString prefix = u'.' + name + u'-';
    const QLatin1String suffix(".part");
    return entry.size() == prefix.size() + 6 + suffix.size() && entry.startsWith(prefix) &&
           entry.endsWith(suffix);
}

// Removes the temporaries of name in folder that a process killed left: this user's regular
// files that no process holds locked.
void removeStale(const QString &folder, const QString &name) {
    const QByteArray encodedFolder = QFile::encodeName(folder);
    DIR *dir = ::opendir(encodedFolder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isTemporaryOf(QFile::decodeName(entry->d_name), name))
            continue;
        const int fd =
            ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // Checked on the file locked, then that the name still holds that very file.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(::dirfd(dir), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// The mode of a new file: read and write for all, less the process's umask, read where the
// kernel tells it (umask() cannot read it without changing it for every thread).
mode_t newFileMode() {
    unsigned mask = 022;
    if (FILE *status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        }
        std::fclose(status);
    }
    return 0666 & ~static_cast<mode_t>(mask);
}

}  // namespace

QString systemReason(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

TemporaryFile::TemporaryFile(const QString &target) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    removeStale(folder, info.fileName());
    const QByteArray pattern = QFile::encodeName(
        QDir(folder).filePath(QStringLiteral(".%1-XXXXXX.part").arg(info.fileName())));
    for (;;) {
        QByteArray name = pattern;
        m_fd = ::mkostemps(name.data(), 5, O_CLOEXEC);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        m_fileName = QFile::decodeName(name);
        m_slot = listForSignals(name);
        // Another run's removeStale may have taken it before it was locked: then it has no name
        // left, and another is made.
        struct stat status {};
        if (::flock(m_fd, LOCK_EX) == 0 && ::fstat(m_fd, &status) == 0 && status.st_nlink > 0)
            return;
        close();
    }
}

TemporaryFile::~TemporaryFile() {
    close();
}

void TemporaryFile::close() {
    if (m_fd >= 0 && !m_placed)
        ::unlink(QFile::encodeName(m_fileName).constData());
    unlist(m_slot);
    m_slot = -1;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int TemporaryFile::finish() {
    if (::fsync(m_fd) != 0)
        return errno;
    return ::fchmod(m_fd, newFileMode()) == 0 ? 0 : errno;
}

int TemporaryFile::replace(const QString &target) {
    if (::rename(QFile::encodeName(m_fileName).constData(),
                 QFile::encodeName(target).constData()) != 0)
        return errno;
    m_placed = true;
    close();
    return 0;
}

int TemporaryFile::placeAsNew(const QString &target) {
    const QByteArray from = QFile::encodeName(m_fileName);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL)
            return errno;
        // A file system without the flag: a link refuses a taken name as well.
        if (::link(from.constData(), to.constData()) != 0)
            return errno;
        ::unlink(from.constData());
    }
    m_placed = true;
    close();
    return 0;
}

}  // namespace fv
