/*
 * Keeps an export under a temporary name until commit() flushes it, syncs it, closes it and
 * renames it over the final name, in that order. A failure at any step throws with automatic
 * removal still on, so the temporary goes away and the final name keeps what it had.
 */
#include "platform/dataview/export/staged_file.h"

#include "platform/runtime_error.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace fv {

namespace {
std::filesystem::path localPath(const QString &fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}
}  // namespace

StagedFile::StagedFile(QString fileName) : m_fileName(std::move(fileName)) {
    const QFileInfo target(m_fileName);
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        throw RuntimeError(
            QStringLiteral("Exportação: a pasta \"%1\" não existe").arg(folder.path()));
    // The temporary sits in the target's own folder because a rename replaces a file in one step
    // only within a file system. Qt fills in the XXXXXX with a unique name.
    m_file.setFileTemplate(
        folder.filePath(QStringLiteral(".%1-XXXXXX.part").arg(target.fileName())));
    if (!m_file.open())
        throw RuntimeError(QStringLiteral("Exportação: não foi possível gravar na pasta \"%1\": %2")
                               .arg(folder.path(), m_file.errorString()));
}

void StagedFile::fail(const QString &what) const {
    throw RuntimeError(
        QStringLiteral("Exportação: falha ao gravar \"%1\": %2").arg(m_fileName, what));
}

void StagedFile::write(const QByteArray &data) {
    if (m_file.write(data) != data.size())
        fail(m_file.errorString());
}

void StagedFile::commit() {
    if (!m_file.isOpen() && !m_file.open())  // released: written by name
        fail(m_file.errorString());
    if (!m_file.flush())
        fail(m_file.errorString());
    // Flushing only hands the data to the system. Without the sync before the rename, a crash
    // could leave the final name on a file whose data never reached the disk.
    if (::fsync(m_file.handle()) != 0)
        fail(QString::fromStdString(std::generic_category().message(errno)));
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail(m_file.errorString());
    // Temporary files are private to their owner; the export is an ordinary file.
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
    std::error_code error;
    // Unlike QFile::rename(), this replaces an existing file.
    std::filesystem::rename(localPath(m_file.fileName()), localPath(m_fileName), error);
    if (error)
        fail(QString::fromStdString(error.message()));
    m_file.setAutoRemove(false);
}

}  // namespace fv
