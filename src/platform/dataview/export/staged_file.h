#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

namespace fv {

// A file written under a temporary name in the folder of its final name and renamed over it
// once complete, so that the final name never holds half a file: until commit() nothing
// changes there, and a staged file dropped without commit() removes its temporary. Failures
// throw RuntimeError saying what failed and where.
class StagedFile {
  public:
    // Creates the temporary file, open for writing.
    explicit StagedFile(QString fileName);
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    const QString &fileName() const { return m_fileName; }
    // For a writer that writes the temporary file by its name: call release() first.
    QString temporaryName() const { return m_file.fileName(); }
    void release() { m_file.close(); }

    // Writes data, all of it.
    void write(const QByteArray &data);
    // Makes sure everything written reached the disk, makes the temporary an ordinary file and
    // renames it over the final name.
    void commit();

  private:
    [[noreturn]] void fail(const QString &what) const;

    QString m_fileName;
    QTemporaryFile m_file;
};

}  // namespace fv
