#pragma once

#include "platform/host/records.h"
#include "platform/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace fv {

class Transaction;
class ViewRegistry;

// The fields the selection dialogs are made of. Each field knows its place in the dialog's
// record (the element of one s_parms array), reads its value from a record, writes it back, and
// says what is missing or wrong in the words the dialog shows (an Error under the field's name). A
// field with choices reads them from its host lookup view.

// The responsibility type, by description (dddw_desc_tip_responsab), in long_arg[slot]. The
// screens hold the code in a 16-bit integer, so the dialog takes -32768 to 32767 only. Once its
// choices are read, a code that is none of them is refused as no choice at all, since the dialog
// offers no other (a host that asks no lookup, the scripted one, takes any code).
struct TypeField {
    struct Choice {
        qint64 code = 0;
        QString description;
    };
    static inline const QString kLabel = QStringLiteral("Responsabilidade");

    long slot = 1;
    QString name = QStringLiteral("cod_respons");
    std::optional<qint64> value = {};
    QList<Choice> choices = {};
    bool choicesRead = false;

    void read(const s_parms &record);
    void write(s_parms &record) const;
    Result<void> check() const;
    Result<void> retrieveChoices(const ViewRegistry &views, Transaction &sqlca);
};

// The unit, found by code, acronym or name in dddw_sig_ord, its 12-character code in
// string_arg[slot]; like the type, once its choices are read a code that is none of them is
// refused as no choice.
struct UnitField {
    struct Choice {
        QString code;
        QString acronym;
        QString name;  // acronym and name, as the lookup shows the unit

        // 1 to 6: the last of the code's two-character pairs that is not "00" (a unit of a
        // higher level has "00" in the pairs of the levels below it).
        int level() const;
    };
    static inline const QString kLabel = QStringLiteral("Unidade");
    static inline const QString kSearchHint = QStringLiteral("Procurar por código, sigla ou nome");

    long slot = 1;
    QString name = QStringLiteral("cod_org");
    QString value = {};
    QList<Choice> choices = {};
    bool choicesRead = false;

    void read(const s_parms &record);
    void write(s_parms &record) const;
    Result<void> check() const;
    Result<void> retrieveChoices(const ViewRegistry &views, Transaction &sqlca);
    // The choices whose code, acronym or name contains text, ignoring case and accents, as
    // indexes into choices; every choice for a blank text.
    QList<qsizetype> find(const QString &text) const;
};

// Titular ("T") or substitute ("S"), in string_arg[slot].
struct ProfileField {
    static inline const QString kLabel = QStringLiteral("Perfil");
    static inline const QString kTitular = QStringLiteral("Titular");
    static inline const QString kSubstituto = QStringLiteral("Substituto");

    long slot = 2;
    QString name = QStringLiteral("tipo_perfil");
    QString value = {};

    void read(const s_parms &record);
    void write(s_parms &record) const;
    Result<void> check() const;
};

// A date, at midnight in datetime_arg[slot]. A required date says `missing` when absent and
// starts at today in a dialog opened without one; an optional date (empty `missing`) may be
// null, which the dialog offers as `noneText`. A text entered that is no date (a day its month
// lacks, or no date at all) is kept as `typed` and refused, required or optional.
struct DateField {
    long slot = 1;
    QString name = {};
    QString label = {};
    QString missing = {};
    QString noneText = {};
    QDate value = {};
    QString typed = {};

    bool optional() const { return missing.isEmpty(); }
    void read(const s_parms &record);
    void write(s_parms &record) const;
    // The date entered as "dd/mm/yyyy" or "yyyy-mm-dd"; a blank text is no date.
    void take(const QString &text);
    Result<void> check() const;
};

using SelectionField = std::variant<TypeField, UnitField, ProfileField, DateField>;

// What the dialog writes beside a field: "Responsabilidade", "Unidade", "Perfil", a date's label.
QString fieldLabel(const SelectionField &field);
// The field's name: its editor's name, and the name of its value in a web form.
QString fieldName(const SelectionField &field);
// What the field says is missing or wrong in its value; empty when it is accepted.
Result<void> fieldCheck(const SelectionField &field);

}  // namespace fv
