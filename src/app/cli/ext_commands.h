#pragma once

#include "app/cli/commands.h"
#include "platform/result.h"

#include <QCoreApplication>

#include <memory>

namespace fv::cli {

// The parts of the commands that need Qt's GUI, widgets and printing (run, which lays reports
// out with fonts) or the workbook writer, libxlsxwriter with libcrypto (query --output), are
// built into a library of their own, ferrovane-cli-ext. ferrovane-cli loads it only for them,
// so that the rest starts without those libraries.
struct ExtCommands {
    // The application run runs in: a QGuiApplication, on the offscreen platform unless
    // QT_QPA_PLATFORM names another.
    std::unique_ptr<QCoreApplication> (*guiApplication)(int &argc, char **argv);
    Command run;
    QString (*runHelp)();
    Command queryToFile;  // query with --output or --format
};

// The library's entry point: extern "C" const ExtCommands *ferrovane_cli_ext_commands().
inline constexpr char kExtEntryPoint[] = "ferrovane_cli_ext_commands";

// Loads the library; fails saying what went wrong (the dynamic loader's message names the file).
Result<const ExtCommands *> loadExtCommands();

}  // namespace fv::cli
