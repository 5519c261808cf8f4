#pragma once

#include "foundation/screen_row.h"
#include "platform/host/dialogs/selection_dialog_model.h"
#include "platform/host/w_sheet_man_universal.h"
#include "reports/print_flow.h"

#include <QList>

#include <memory>
#include <optional>

namespace fv {

class HostContext;

using ScreenFactory = std::unique_ptr<w_sheet_man_universal> (*)(HostContext &context);

// Everything the hosts and the common events know of one query screen, kept beside its class:
// how its sheet is made, its window and control rows, the selection dialogs it opens and, for a
// screen whose print-report command prints individual reports, its print flow.
struct ScreenDescriptor {
    ScreenRow screen;
    ScreenFactory create;
    QList<SelectionDialogSpec> dialogs = {};
    std::optional<PrintFlowRow> printFlow = {};
};

// The factory of a screen class.
template <typename Screen>
std::unique_ptr<w_sheet_man_universal> makeScreen(HostContext &context) {
    return std::make_unique<Screen>(context);
}

}  // namespace fv
