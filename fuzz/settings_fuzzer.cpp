// An installation settings file (INI), read as the desktop and the headless runs read it.
// Properties: reading leaves the file byte for byte as it was, and a connection and host
// settings that read without a problem are written and read back the same.

#include "fuzz_input.h"
#include "platform/host/desktop/settings_store.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A new name for each input: QSettings keeps what it read of a file by its name.
QString newFile(const QTemporaryDir &dir) {
    static quint64 count = 0;
    return dir.filePath(QStringLiteral("%1.ini").arg(++count));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const QTemporaryDir dir;
    const QByteArray input = fv::fuzz::bytesOf(data, size);
    const QString path = newFile(dir);
    {
        QFile file(path);
        fv::fuzz::require(file.open(QIODevice::WriteOnly) && file.write(input) == input.size(),
                          "the input is written", path);
    }
    std::optional<fv::ConnectionSettings> connection;
    fv::HostSettings host;
    {
        const fv::SettingsStore store(path);
        store.storedConnection();
        connection = store.connection();
        host = store.host();
        store.frameGeometry();
        store.frameState();
    }
    fv::fuzz::require(contents(path) == input, "reading leaves the file as it was");
    QFile::remove(path);
    if (!connection)
        return 0;

    const QString written = newFile(dir);
    {
        fv::SettingsStore store(written);
        store.setConnection(*connection);
        store.setHost(host);
        fv::fuzz::require(store.sync(), "the settings are written", written);
    }
    const fv::SettingsStore store(written);
    fv::fuzz::require(store.connection() == connection, "the connection reads back as written",
                      QString::fromUtf8(contents(written)));
    fv::fuzz::require(store.host() == host, "the host settings read back as written",
                      QString::fromUtf8(contents(written)));
    QFile::remove(written);
    return 0;
}
