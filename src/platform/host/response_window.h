#pragma once

#include "platform/host/records.h"

#include <QString>

#include <functional>

namespace fv {

// A response window of the host (w_sel_esp_*, w_con_carga_atual_proc) as a host implementation
// offers it: its name and the check a confirmed record must pass before the window closes with
// it. The check gives an empty text when the record is accepted, otherwise what is wrong, in the
// words the window shows the user.
struct ResponseWindow {
    QString name;
    std::function<QString(const s_parms &)> check;
};

}  // namespace fv
