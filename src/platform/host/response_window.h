#pragma once

#include "platform/dataview/layout/band_renderer.h"
#include "platform/host/records.h"
#include "platform/result.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace fv {

class HostServices;
class Transaction;
class ViewRegistry;

// What a response window may read while it is open: the view definitions, the connected
// transaction, the host's date, the host's services (for a window that prints; null where a
// window is built without a host) and how the host lays lists out on screen (its bitmap folder).
struct WindowEnvironment {
    const ViewRegistry &views;
    Transaction &sqlca;
    QDate today;
    HostServices *host = nullptr;
    LayoutContext lists{};
};

// A response window of the host (w_sel_esp_*, w_con_carga_atual_proc) as a host implementation
// offers it: its name and how it confirms a record of choices.
struct ResponseWindow {
    QString name;
    // A window that asks for choices (w_sel_esp_*): the record it returns when the user confirms
    // the choices a record holds, opened with the record passed; or, as the Error's what, what is
    // missing or wrong in them, in the words the window shows the user. Unset: a confirmed record
    // is what the window returns.
    std::function<Result<s_parms>(const s_parms &passed, const s_parms &chosen)> confirms;
    // A window that shows something of its own (w_con_carga_atual_proc): what it shows when opened
    // with a record, as the scripted host records it. Unset for a window that shows only the
    // fields it asks for.
    std::function<QJsonObject(const s_parms &passed, const WindowEnvironment &environment)> shows =
        {};
    // A window whose one answer is how the user closed it (w_con_carga_atual_proc): the record it
    // returns, from the record passed and whether the user cancelled. A scripted record then
    // answers it only through its cancelado. Unset: a scripted record is what the window returns.
    std::function<s_parms(const s_parms &passed, bool cancelled)> closes = {};
};

}  // namespace fv
