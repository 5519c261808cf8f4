/*
 * Keeps a record of the controls a sheet registers and remembers which one is the main control.
 * Both forms of uf_registra go through add, which binds the control to its transaction before
 * recording it.
 */
#include "platform/host/u_serv_univ.h"

#include "platform/host/u_dwi.h"

namespace fv {

int u_serv_univ::uf_registra(u_dwi &control, const QString &role, Transaction &transaction,
                             const QString &update, u_dwi &focus, bool option1, bool option2,
                             const QString &mode) {
    return add(control, transaction,
               {control.ClassName(), role, update, focus.ClassName(), option1, option2, mode, 8});
}

int u_serv_univ::uf_registra(u_dwi &control, const QString &role, Transaction &transaction,
                             const QString &update, u_dwi &focus) {
    return add(control, transaction,
               {control.ClassName(), role, update, focus.ClassName(), std::nullopt, std::nullopt,
                std::nullopt, 5});
}

int u_serv_univ::add(u_dwi &control, Transaction &transaction, Registration registration) {
    control.SetTransObject(transaction);
    // The weak pointer is also expired once its control has been destroyed, so the next "M"
    // registration then takes the place over.
    if (registration.role == QLatin1String("M") && m_main.expired())
        m_main = control.weak_from_this();
    m_registrations.append(std::move(registration));
    return 1;
}

// The raw pointer does not keep the control alive.
u_dwi *u_serv_univ::mainControl() const {
    return m_main.lock().get();
}

}  // namespace fv
