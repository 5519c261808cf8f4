#pragma once

#include "platform/host/records.h"
#include "platform/result.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace fv {

// The answers a scripted run gives, each list used in order:
//
//   {"today": "2024-06-14",
//    "messageBoxes": [1, 2],                      button numbers
//    "dialogs": {"w_sel_esp_con_responsab": [{...s_parms...}, "cancel", "none"]},
//    "prompts": ["1234", null],                   null: the user cancels
//    "printDialogs": ["print", "cancel"],
//    "cancelProgress": [2]}                      "Cancelar" once 2 steps are done
//
// A dialog answer is a record, "cancel" (the record passed, with cancelado true) or "none" (the
// window returns nothing). A selection dialog takes from a record the choices its fields show
// and returns what the desktop's dialog returns for them; another window returns the record. Each
// progress display takes the next step of cancelProgress and is cancelled when it shows that many
// steps done; a step beyond its last is never reached. When a list runs out: a message box answers
// its default button, a dialog is cancelled, a prompt is cancelled, a print dialog prints, a
// progress display runs to its end. An answer the window would refuse (a button the box lacks, a
// text the edit mask does not let through, a record of choices the dialog refuses) is recorded and
// the next answer is used. A window whose one answer is how it was closed (w_con_carga_atual_proc)
// takes a record only for its cancelado: {"cancelado": false} is its "Fechar"; what such a window
// shows is recorded in its dialog entry ("shown").
struct HostScript {
    struct DialogAnswer {
        enum class Kind { Record, Cancel, None };
        Kind kind = Kind::Cancel;
        s_parms record;
    };

    std::optional<QDate> today;  // the system date when absent
    QList<int> messageBoxes;
    QHash<QString, QList<DialogAnswer>> dialogs;  // key: window name in lower case
    QList<QString> prompts;                       // a null QString cancels
    QList<bool> printDialogs;                     // true prints, false cancels
    QList<int> cancelProgress;                    // steps done when the user cancels

    // The script, or an Error whose where names the wrong field.
    static Result<HostScript> fromJson(const QJsonObject &json);
};

}  // namespace fv
