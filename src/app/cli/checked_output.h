#pragma once

#include "platform/files/output_file.h"

#include <QByteArrayView>
#include <QString>

namespace fv::cli {

// An output of a command, the standard output or a file it writes (by the rule of OutputFile),
// on which no byte is lost unseen: every write must take all its bytes and the output must
// reach the disk and close cleanly, else close() says what failed, where and why, e.g. "cannot
// write the record /tmp/run.json: disco cheio". A file whose writing failed keeps what it held.
class CheckedOutput {
  public:
    // what names the output in the failure: "the record", "the rows".
    static CheckedOutput standardOutput(const QString &what);
    static CheckedOutput file(const QString &what, const QString &fileName);

    // false once the output failed; the data is then dropped.
    bool write(QByteArrayView data) { return m_out.write(data); }
    // Returns the failure, empty when every byte was written.
    QString close();

  private:
    CheckedOutput(QString what, QString where, OutputFile out);

    QString m_what;   // "the record"
    QString m_where;  // "to the standard output", or the file's name
    OutputFile m_out;
};

}  // namespace fv::cli
