#pragma once

namespace fv {

// Makes the workstation's locale the default for formats such as "[shortdate]". A machine
// without a configured locale (the "C" locale) gets the office's own, Brazilian Portuguese.
void useWorkstationLocale();

}  // namespace fv
