#include "app/cli/ext_commands.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace fv::cli {

const ExtCommands *loadExtCommands(QString *error) {
    // The library lies at FERROVANE_CLI_EXT_LIBRARY from the program's folder, in the build as
    // installed. It stays loaded: the application it makes lives until the program ends.
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) {
        *error = QStringLiteral("cannot tell where the program is: %1")
                     .arg(QString::fromLocal8Bit(failed.message()));
        return nullptr;
    }
    const std::string path =
        (program.parent_path() / FERROVANE_CLI_EXT_LIBRARY).lexically_normal().string();
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *error = QStringLiteral("cannot load %1").arg(QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    using EntryPoint = const ExtCommands *(*)();
    const auto entryPoint = reinterpret_cast<EntryPoint>(dlsym(library, kExtEntryPoint));
    if (!entryPoint) {
        *error = QStringLiteral("%1 has no %2: %3")
                     .arg(QString::fromStdString(path), QLatin1String(kExtEntryPoint),
                          QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    return entryPoint();
}

}  // namespace fv::cli
