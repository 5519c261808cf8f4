/*
 * Answers the help and version options with constant text and plain C output, using no Qt object.
 * The arguments are looked through in order and the first match decides, so "-v -h" prints only
 * the version. An argument that matches neither is passed over without a message and left for Qt.
 */
#include "app/desktop/information_options.h"

#include <cstdio>
#include <cstring>

namespace fv {

namespace {

// Written with fputs, which adds no line end, so the text carries its own last one. An option
// added to the function below has to be described here by hand.
constexpr const char *kHelp =
    "Usage: ferrovane [options] [Qt options]\n"
    "The desktop application of Ferrovane, the query side of the audit office's system: who\n"
    "holds which responsibility in which unit, as titular or substitute, the printed lists\n"
    "(A4 landscape) and the registration form of a servant with the IRPF statement marked.\n"
    "\n"
    "The screens are in the Consultas menu; Arquivo prints or previews the active list;\n"
    "Opções edits the settings and connects again; Ajuda > Sobre tells the version, the\n"
    "connection in use and the licence. On the first start, without settings, it creates the\n"
    "demo database and opens on it.\n"
    "\n"
    "Options:\n"
    "  -h, --help      Show this help and exit.\n"
    "  -v, --version   Show the version and exit.\n"
    "\n"
    "Qt's own options are accepted as well, e.g. -platform NAME or -style NAME.\n"
    "\n"
    "Files:\n"
    "  ~/.config/Ferrovane/Ferrovane.conf\n"
    "         The settings: connection (a password is never stored), bitmaps folder,\n"
    "         printer (print/printer) or PDF folder, the organisation's address.\n"
    "  ~/.local/share/Ferrovane/Ferrovane/ferrovane-demo.db\n"
    "         The demo database made on the first start.\n"
    "  /usr/share/ferrovane/sql\n"
    "         The tables and indexes of each database backend.\n"
    "  /usr/share/doc/ferrovane/README.md\n"
    "         The settings and the headless runs in detail.\n"
    "\n"
    "See also ferrovane-cli(1) for headless runs of the same screens.\n";

// Compares the whole argument, so neither a joined form such as "-hv" nor "--help=x" matches.
bool isOption(const char *argument, const char *shortName, const char *longName) {
    return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}

}  // namespace

std::optional<int> answerInformationOptions(int argc, char *argv[]) {
    // Starts after the program name; without further arguments the loop does not run and the
    // application starts.
    for (int i = 1; i < argc; ++i) {
        if (isOption(argv[i], "-h", "--help")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (isOption(argv[i], "-v", "--version")) {
            // The two literals are joined at compile time, so FERROVANE_VERSION must be defined as
            // a quoted string; puts adds the line end.
            std::puts("ferrovane " FERROVANE_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace fv
