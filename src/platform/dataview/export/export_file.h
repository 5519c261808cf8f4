#pragma once

#include "platform/files/output_file.h"

#include <QByteArrayView>
#include <QString>

namespace fv {

// The file of a list export, written by the rule of OutputFile: a regular file is replaced only
// when complete, a device or FIFO is written in place, a link is followed. Failures throw
// RuntimeError saying what failed and where.
class ExportFile {
  public:
    explicit ExportFile(const QString &fileName);

    const QString &fileName() const { return m_out.fileName(); }
    // For a writer that writes the file by its name.
    QString writtenByName();
    void write(QByteArrayView data);
    void commit();

  private:
    void check() const;

    OutputFile m_out;
};

}  // namespace fv
