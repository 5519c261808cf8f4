#pragma once

#include <QString>

namespace fv {

// The system's words for errno error.
QString systemReason(int error);

// A file written under a temporary name beside the name it is meant for, ".<name>-XXXXXX.part"
// in the same folder, until it is placed there or dropped:
// - While it exists it is locked (flock) by the process that writes it, and SIGINT or SIGTERM
//   remove it before the process ends (a handler installed where the signal had its default
//   action).
// - Making one removes the stale temporaries of the same name left by a process that was
//   killed: those of this user, regular files, that no process holds locked any longer.
// - Dropped without being placed, it is removed.
// Failures are the system's errno, for the caller to word.
class TemporaryFile {
  public:
    // Creates the temporary for target, open for reading and writing; error() says why not.
    explicit TemporaryFile(const QString &target);
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile();

    int error() const { return m_error; }  // 0 once created
    int handle() const { return m_fd; }
    const QString &fileName() const { return m_fileName; }

    // Makes sure its contents reached the disk and gives it the mode of a new file (read and
    // write for all, less the umask) instead of a temporary's (its owner's alone).
    // Returns 0 or the errno of what failed.
    int finish();
    // Renames it to target, replacing what target names. Returns 0 or the errno.
    int replace(const QString &target);
    // Renames it to target unless target names anything at all (a dangling link included).
    // Returns 0, EEXIST when target is taken, or another errno.
    int placeAsNew(const QString &target);

  private:
    void close();

    QString m_fileName;
    int m_fd = -1;
    int m_error = 0;
    int m_slot = -1;  // in the list of files to remove on a signal; -1: not listed
    bool m_placed = false;
};

}  // namespace fv
