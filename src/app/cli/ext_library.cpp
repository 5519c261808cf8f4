#include "app/cli/ext_commands.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace fv::cli {

Result<const ExtCommands *> loadExtCommands() {
    // The library lies at FERROVANE_CLI_EXT_LIBRARY from the program's folder, in the build as
    // installed. It stays loaded: the application it makes lives until the program ends.
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed)
        return Error{{},
                     QStringLiteral("não foi possível saber onde está o programa: %1")
                         .arg(QString::fromLocal8Bit(failed.message()))};
    const std::string path =
        (program.parent_path() / FERROVANE_CLI_EXT_LIBRARY).lexically_normal().string();
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return Error{
            {},
            QStringLiteral("não foi possível carregar %1").arg(QString::fromLocal8Bit(dlerror()))};
    using EntryPoint = const ExtCommands *(*)();
    const auto entryPoint = reinterpret_cast<EntryPoint>(dlsym(library, kExtEntryPoint));
    if (!entryPoint)
        return Error{QString::fromStdString(path),
                     QStringLiteral("não tem %1: %2")
                         .arg(QLatin1String(kExtEntryPoint), QString::fromLocal8Bit(dlerror()))};
    return entryPoint();
}

}  // namespace fv::cli
