/*
 * Gives the inputs of a dialog the names and descriptions that assistive technology reads. Names
 * come from the labels by way of their buddies; a refusal is stored on its field and, when it
 * shows in a label, announced from there.
 */
#include "platform/host/desktop/field_names.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QRegularExpression>

namespace fv {

namespace {

bool takesFocus(const QWidget &widget) {
    return widget.focusPolicy() & Qt::TabFocus;
}

// What a label says, without the mnemonic's ampersand and the final colon.
QString spokenText(const QLabel &label) {
    // Matches an ampersand that no other follows: "&Nome:" ends as "Nome", and "A && B" as "A &
    // B", since only the second of the pair goes.
    static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    QString text = label.text();
    text.remove(mnemonic);
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

bool hasOwnName(const QWidget &input) {
    if (!input.accessibleName().isEmpty())
        return true;
    const auto *button = qobject_cast<const QAbstractButton *>(&input);
    return button && !button->text().isEmpty();
}

}  // namespace

void nameFieldsByLabels(QWidget &dialog) {
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        QWidget *buddy = label->buddy();
        if (!buddy)
            continue;
        const QString name = spokenText(*label);
        // The buddy goes first, as findChildren leaves it out; it is then the new buddy whenever
        // it takes the focus itself.
        QList<QWidget *> inputs{buddy};
        inputs += buddy->findChildren<QWidget *>();
        inputs.removeIf([](const QWidget *w) { return !takesFocus(*w); });
        if (inputs.isEmpty())
            continue;
        label->setBuddy(inputs.first());
        for (QWidget *input : inputs) {
            if (!hasOwnName(*input))
                input->setAccessibleName(name);
        }
    }
}

void describeRefusal(QWidget &field, const QString &refusal, QWidget *shownIn) {
    field.setAccessibleDescription(refusal);
    if (shownIn) {
        QAccessibleEvent alert(shownIn, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

}  // namespace fv
