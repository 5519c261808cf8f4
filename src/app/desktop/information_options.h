#pragma once

#include <optional>

namespace fv {

// --help (-h) and --version (-v): answered on standard output before any window system is
// needed, so that they work on a terminal without a display and at build time, where the
// manual page is made from them. Returns the exit code when the arguments ask for either;
// otherwise nothing, and the application starts.
std::optional<int> answerInformationOptions(int argc, char *argv[]);

}  // namespace fv
