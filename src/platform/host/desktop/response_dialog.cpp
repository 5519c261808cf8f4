/*
 * Keeps response windows in a hash keyed by lower-cased name and fills it with the given selection
 * dialogs first, then the one fixed window, which would replace a selection dialog of the same
 * name.
 */
#include "platform/host/desktop/response_dialog.h"

#include "platform/host/desktop/selection_dialog_widget.h"
#include "platform/host/desktop/w_con_carga_atual_proc_dialog.h"

namespace fv {

void ResponseDialogRegistry::add(ResponseDialogEntry entry) {
    // The key is taken first because the next line moves the entry away.
    const QString key = entry.window.name.toLower();
    m_entries.insert(key, std::move(entry));
}

const ResponseDialogEntry *ResponseDialogRegistry::find(const QString &name) const {
    const auto found = m_entries.constFind(name.toLower());
    // The pointer leads into the hash, so a later add() may invalidate it.
    return found == m_entries.constEnd() ? nullptr : &*found;
}

QList<ResponseWindow> ResponseDialogRegistry::windows() const {
    QList<ResponseWindow> windows;
    for (const ResponseDialogEntry &entry : m_entries)
        windows.append(entry.window);
    return windows;
}

ResponseDialogRegistry shippedResponseDialogs(const QList<SelectionDialogSpec> &selectionDialogs) {
    ResponseDialogRegistry registry;
    addSelectionDialogs(registry, selectionDialogs);
    // One registry.add({<window>, <factory>}) per other response window of the host.
    registry.add({conCargaAtualProcWindow(), &makeConCargaAtualProcDialog});
    return registry;
}

}  // namespace fv
