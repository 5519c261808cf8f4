#pragma once

#include "platform/files/output_file.h"
#include "platform/result.h"

#include <QByteArrayView>
#include <QString>

namespace fv::cli {

// An output of a command, the standard output or a file it writes (by the rule of OutputFile),
// on which no byte is lost unseen: every write must take all its bytes and the output must
// reach the disk and close cleanly, else close() says what failed, where and why, e.g. "não foi
// possível gravar o registro em /tmp/run.json: disco cheio". A file whose writing failed keeps
// what it held.
class CheckedOutput {
  public:
    // what names the output in the failure: "o registro", "as linhas".
    static CheckedOutput standardOutput(const QString &what);
    static CheckedOutput file(const QString &what, const QString &fileName);

    // false once the output failed; the data is then dropped.
    bool write(QByteArrayView data) { return m_out.write(data); }
    // Fails unless every byte was written.
    Result<void> close();

  private:
    CheckedOutput(QString what, QString where, OutputFile out);

    QString m_what;   // "o registro"
    QString m_where;  // "na saída padrão", or "em " and the file's name
    OutputFile m_out;
};

}  // namespace fv::cli
