#pragma once

#include "platform/host/dialogs/selection_fields.h"
#include "platform/host/response_window.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace fv {

// A selection dialog of the host (w_sel_esp_*): its fields, in the order shown and checked, and
// the layout of the record it returns.
struct SelectionDialogSpec {
    // Two date fields (by slot) of which the second may not be before the first.
    struct Period {
        long start = 1;
        long end = 2;
    };

    QString name = {};
    QString title = {};
    QList<SelectionField> fields = {};
    // string_arg elements the record carries as empty texts when the record passed has none,
    // for screens that expect the array to be that long.
    QList<long> emptyStrings = {};
    std::optional<Period> period = {};
};

// A selection dialog apart from its widgets: the choices it offers, what the user chose, the
// check before it closes and the record it returns.
class SelectionDialogModel {
  public:
    // The criteria the record passed holds (the last confirmed selection of the sheet) are the
    // initial choices; a required date the record lacks starts at today.
    SelectionDialogModel(SelectionDialogSpec spec, s_parms passed, QDate today);

    const SelectionDialogSpec &spec() const { return m_spec; }
    QList<SelectionField> &fields() { return m_spec.fields; }
    const QList<SelectionField> &fields() const { return m_spec.fields; }
    template <typename Field>
    Field &field(qsizetype index) {
        return std::get<Field>(m_spec.fields[index]);
    }

    // The choices of every field that has them. An Error under the lookup's name when one could
    // not be read; the fields read so far keep their choices.
    Result<void> retrieveChoices(const ViewRegistry &views, Transaction &sqlca);

    // Fails when the choices cannot be confirmed: the first thing missing or wrong, under the
    // field's name, its what as the dialog tells the user.
    Result<void> validate() const;
    // The record returned: confirmed (validate() passed) or cancelled (the record passed, with
    // cancelado true). Either keeps what the record passed held in other places.
    s_parms confirmed() const;
    s_parms cancelled() const;

  private:
    SelectionDialogModel(SelectionDialogSpec spec, s_parms passed);
    friend Result<s_parms> confirmSelection(const SelectionDialogSpec &spec, const s_parms &passed,
                                            const s_parms &chosen);

    SelectionDialogSpec m_spec;
    s_parms m_passed;
};

// What the dialog opened with the record passed returns when the user confirms the choices
// that chosen holds (the scripted host answers a dialog so): the record the desktop's dialog
// returns for the same choices, dates at midnight and every element its screen reads; or, as
// the Error's what, the first thing missing or wrong in them, as validate() says it.
Result<s_parms> confirmSelection(const SelectionDialogSpec &spec, const s_parms &passed,
                                 const s_parms &chosen);

// A dialog as the hosts register it: its name and confirmSelection.
ResponseWindow selectionWindow(const SelectionDialogSpec &spec);
// Those dialogs as the hosts register them.
QList<ResponseWindow> selectionWindows(const QList<SelectionDialogSpec> &dialogs);

}  // namespace fv
