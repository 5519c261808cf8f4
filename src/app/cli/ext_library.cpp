#include "app/cli/ext_commands.h"

#include <dlfcn.h>

namespace fv::cli {

const ExtCommands *loadExtCommands(QString *error) {
    // dlopen from this program, not through QLibrary: a file name without a path is then
    // looked up in the program's own run path, where the build and the installation put it.
    // The library stays loaded: the application it makes lives until the program ends.
    const QLatin1String name(FERROVANE_CLI_EXT_LIBRARY);
    void *library = dlopen(FERROVANE_CLI_EXT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *error = QStringLiteral("cannot load %1: %2").arg(name, QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    using EntryPoint = const ExtCommands *(*)();
    const auto entryPoint = reinterpret_cast<EntryPoint>(dlsym(library, kExtEntryPoint));
    if (!entryPoint) {
        *error = QStringLiteral("%1 has no %2: %3")
                     .arg(name, QLatin1String(kExtEntryPoint), QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    return entryPoint();
}

}  // namespace fv::cli
