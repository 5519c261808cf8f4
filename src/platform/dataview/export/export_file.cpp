/*
 * Wraps OutputFile so that a failed step becomes a RuntimeError with a message for the user: each
 * operation runs on m_out and then calls check.
 */
#include "platform/dataview/export/export_file.h"

#include "platform/runtime_error.h"

#include <QFileInfo>

namespace fv {

ExportFile::ExportFile(const QString &fileName) : m_out(fileName) {
    check();
}

void ExportFile::check() const {
    if (!m_out.failed())
        return;
    // The absolute path makes the message name a full folder even when the file name was relative.
    const QString folder = QFileInfo(m_out.fileName()).absolutePath();
    switch (m_out.failedStep()) {
        case OutputFile::Step::Folder:
            throw RuntimeError(QStringLiteral("Exportação: a pasta \"%1\" não existe").arg(folder));
        case OutputFile::Step::Create:
            throw RuntimeError(
                QStringLiteral("Exportação: não foi possível gravar na pasta \"%1\": %2")
                    .arg(folder, m_out.reason()));
        // Write failures leave the switch for the throw below, which names the file instead of the
        // folder.
        case OutputFile::Step::Write:
            break;
    }
    throw RuntimeError(QStringLiteral("Exportação: falha ao gravar \"%1\": %2")
                           .arg(m_out.fileName(), m_out.reason()));
}

QString ExportFile::writtenByName() {
    const QString name = m_out.writtenByName();
    check();
    return name;
}

void ExportFile::write(QByteArrayView data) {
    m_out.write(data);
    check();
}

void ExportFile::commit() {
    // Without the check after it, a failure in this last step would pass unnoticed.
    m_out.commit();
    check();
}

}  // namespace fv
