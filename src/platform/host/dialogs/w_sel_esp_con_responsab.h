#pragma once

#include "platform/host/records.h"
#include "platform/host/response_window.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace fv {

class Transaction;
class ViewRegistry;

// The selection dialog of the responsibilities-at-date query, apart from its widgets: the
// choices it offers, what the user chose, the check before it closes and the record it returns.
// Confirmed, the record holds long_arg[1] the responsibility type, string_arg[1] the unit,
// string_arg[2] the profile ("T" or "S") and datetime_arg[1] the reference date (midnight).
class w_sel_esp_con_responsab {
  public:
    static inline const QString kName = QStringLiteral("w_sel_esp_con_responsab");

    struct TypeChoice {
        qint64 code = 0;
        QString description;
    };
    struct UnitChoice {
        QString code;
        QString acronym;
        QString name;  // acronym and name, as the lookup shows the unit
    };

    // The criteria the record passed already holds are the initial choices; the reference
    // date is today when it holds none.
    w_sel_esp_con_responsab(s_parms passed, QDate today);

    // The lists, from dddw_desc_tip_responsab (by description) and dddw_sig_ord. False with
    // *error when a lookup could not be read.
    bool retrieveChoices(const ViewRegistry &views, Transaction &sqlca, QString *error);
    const QList<TypeChoice> &types() const { return m_types; }
    const QList<UnitChoice> &units() const { return m_units; }
    // The units whose acronym or name contains text, ignoring case and accents, as indexes into
    // units(); every unit for a blank text.
    QList<qsizetype> findUnits(const QString &text) const;

    // What the user chose.
    std::optional<qint64> cod_respons;
    QString cod_org;
    QString tipo_perfil;
    QDate data;

    // Empty when the choices can be confirmed; otherwise the first thing missing or wrong, as
    // the dialog tells the user.
    QString validate() const;
    // The record returned: confirmed (validate() empty) or cancelled (the record passed, with
    // cancelado true).
    s_parms confirmed() const;
    s_parms cancelled() const;

  private:
    s_parms m_passed;
    QList<TypeChoice> m_types;
    QList<UnitChoice> m_units;
};

// The check a confirmed record of the dialog passes before the dialog closes with it, on every
// host (the scripted host answers the dialog through it too): empty when accepted, otherwise
// what is missing or wrong. The responsibility type must fit the 16-bit integer the screen
// holds it in (-32768 to 32767).
QString checkSelEspConResponsab(const s_parms &record);

// The dialog as the hosts register it: its name and check.
ResponseWindow selEspConResponsabWindow();

}  // namespace fv
