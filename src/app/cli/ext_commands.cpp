// The entry point of ferrovane-cli-ext, the parts of ferrovane-cli's commands that need the GUI
// or the workbook writer.

#include "app/cli/ext_commands.h"

#include <QGuiApplication>

namespace fv::cli {

namespace {

// Headless: the screens' reports are laid out with real fonts, but no window is ever shown.
std::unique_ptr<QCoreApplication> guiApplication(int &argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

constexpr ExtCommands kExtCommands{&guiApplication, &runCommand, &runHelp, &queryToFileCommand};

}  // namespace

}  // namespace fv::cli

extern "C" Q_DECL_EXPORT const fv::cli::ExtCommands *ferrovane_cli_ext_commands() {
    return &fv::cli::kExtCommands;
}
