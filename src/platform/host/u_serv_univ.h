#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace fv {

class Transaction;
class u_dwi;

// The ancestor's service object iu_serv_univ. Registering a control binds it to the transaction
// passed; the first control registered in role "M" is the sheet's main control, the one the
// print-record command prints. The other arguments are kept as given.
class u_serv_univ {
  public:
    struct Registration {
        QString control;                       // first argument
        QString role;                          // "M"
        QString update;                        // "N"
        QString focus;                         // fifth argument: the control that takes the focus
        std::optional<bool> option1, option2;  // eight-argument form only
        std::optional<QString> mode;           // "C"; eight-argument form only
        int argumentCount = 0;                 // 8 or 5
    };

    int uf_registra(u_dwi &control, const QString &role, Transaction &transaction,
                    const QString &update, u_dwi &focus, bool option1, bool option2,
                    const QString &mode);
    int uf_registra(u_dwi &control, const QString &role, Transaction &transaction,
                    const QString &update, u_dwi &focus);

    const QList<Registration> &registrations() const { return m_registrations; }
    // The main control; nullptr when none was registered (or it has been destroyed).
    u_dwi *mainControl() const;

  private:
    int add(u_dwi &control, Transaction &transaction, Registration registration);

    QList<Registration> m_registrations;
    std::weak_ptr<u_dwi> m_main;
};

}  // namespace fv
