#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace fv::cli {

// An output of a command, the standard output or a file it writes, on which no byte is lost
// unseen: every write must take all its bytes and the output must reach the disk and close
// cleanly, else the first failure is kept and close() says what failed, where and why, e.g.
// "cannot write the record /tmp/run.json: disco cheio". Writes are gathered and passed on in
// blocks. A file whose writing failed is removed, so that no output cut short is left.
class CheckedOutput {
  public:
    // what names the output in the failure: "the record", "the rows".
    static CheckedOutput standardOutput(const QString &what);
    // Creates fileName, or empties it.
    static CheckedOutput file(const QString &what, const QString &fileName);
    CheckedOutput(const CheckedOutput &) = delete;
    CheckedOutput &operator=(const CheckedOutput &) = delete;
    ~CheckedOutput();

    // false once the output failed; the data is then dropped.
    bool write(QByteArrayView data);
    // Passes on what is gathered, has a file's contents written to the disk and closes the
    // output. Returns the failure, empty when every byte was written.
    QString close();

  private:
    CheckedOutput(QString what, QString where, QString fileName, int fd, int error);
    void send(QByteArrayView data);

    QString m_what;          // "the record"
    QString m_where;         // "to the standard output", or the file's name
    QString m_fileName;      // the file to remove when its writing fails; empty: none
    int m_fd;                // -1: not opened, or closed
    int m_error;             // the first failure's errno, 0 while none
    bool m_regular = false;  // a regular file: synced to the disk, and removable
    QByteArray m_pending;
};

}  // namespace fv::cli
