#pragma once

#include "platform/host/dialogs/selection_dialog_model.h"

#include <QHash>
#include <QString>
#include <QUrlQuery>

namespace fv {

// A selection dialog as a web form: the dialog kit's fields in their order, each named after
// the field (cod_respons, cod_org with its search cod_org_busca, tipo_perfil, a date by its
// name, an optional date's "none" box by its name and "_nenhuma"), and the refusals beside the
// fields they are about.
class SelectionForm {
  public:
    // The dialog opened with the record passed (the session's last selection).
    SelectionForm(const SelectionDialogSpec &spec, const s_parms &passed, QDate today);

    // The fields take what the form sent (absent or unreadable values are empty, which their
    // checks refuse), and the checks run: false when a field is refused. search: the unit
    // search's text; searching alone (the form's Procurar) checks nothing.
    bool take(const QUrlQuery &query);
    bool searching() const { return m_searching; }
    // The fields' values as the query items take() reads them back, in the fields' order.
    QList<std::pair<QString, QString>> queryItems() const;

    SelectionDialogModel &model() { return m_model; }
    // The refusal of each field by name; the period's is the end date's.
    const QHash<QString, QString> &refusals() const { return m_refusals; }

    // The form, sent by GET to action with the hidden field selecao=1; lookupError, when the
    // choices could not be read, is shown above it.
    QString html(const QString &action, const QString &lookupError) const;

  private:
    QString fieldHtml(const SelectionField &field) const;

    SelectionDialogModel m_model;
    QString m_search;
    bool m_searching = false;
    QHash<QString, QString> m_refusals;
};

// The one-value prompt as a web form: its title as the label of the text field "valor", the
// edit mask as its pattern and length, the refusal beside it.
QString promptFormHtml(const QString &title, const QString &editMask, const QString &value,
                       const QString &refusal, const QString &action);

}  // namespace fv
