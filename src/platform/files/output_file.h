#pragma once

#include "platform/files/temporary_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace fv {

// An output the user names, written by the one rule every output of the programs follows:
// - A regular file, or a name that holds nothing yet, is written under a temporary name beside
//   it (TemporaryFile) and renamed over it once complete, so that it never holds half a file
//   and an earlier file stays until then; a failed or interrupted output leaves it as it was.
// - A device, FIFO, socket or terminal (the standard output among them) is written in place:
//   opened as it is, never truncated, replaced or removed.
// - A symbolic link is followed to the file it names, which the two rules above then treat: a
//   regular file there is replaced, the link stays a link. A link that names nothing is
//   refused (ENOENT): it would create a file wherever it points.
// Writes are gathered and passed on in blocks; the first failure is kept and every later write
// dropped. Failures are the system's errno and the step that failed, for the caller to word.
class OutputFile {
  public:
    enum class Step {
        Folder,  // the folder of the file does not exist
        Create,  // no temporary can be made in the folder
        Write,   // opening in place, writing, reaching the disk, closing or renaming failed
    };

    explicit OutputFile(const QString &fileName);
    static OutputFile standardOutput();
    OutputFile(OutputFile &&) noexcept;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
    ~OutputFile();

    // The name given; empty for the standard output.
    const QString &fileName() const { return m_fileName; }
    bool failed() const { return m_error != 0; }
    Step failedStep() const { return m_step; }
    int error() const { return m_error; }
    // The system's words for the failure.
    QString reason() const;

    // false once the output failed.
    bool write(QByteArrayView data);
    // For a writer that writes a file by its name (the workbook writer): the name to write
    // instead of calling write(), which commit() then places; the folder it lies in holds the
    // writer's own scratch files too. Empty when the output failed.
    QString writtenByName();
    // Passes on what is gathered; a staged file reaches the disk, becomes an ordinary file and
    // takes its name. Returns false on failure.
    bool commit();

  private:
    OutputFile() = default;
    void fail(Step step, int error);
    void send(QByteArrayView data);

    QString m_fileName;
    QString m_target;                         // the file a staged output replaces
    int m_fd = -1;                            // written in place; -1: staged or closed
    std::unique_ptr<TemporaryFile> m_staged;  // a file to replace
    std::unique_ptr<TemporaryFile> m_byName;  // written by name, then copied in place
    int m_error = 0;
    Step m_step = Step::Write;
    QByteArray m_pending;
};

}  // namespace fv
