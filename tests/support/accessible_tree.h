#pragma once

#include <QAccessible>
#include <QComboBox>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace fv::test {

// Every interface of the accessible tree under root, root first; a table's cells are left out.
inline void forEachAccessible(QAccessibleInterface *root,
                              const std::function<void(QAccessibleInterface *)> &visit) {
    if (!root)
        return;
    visit(root);
    if (root->role() == QAccessible::Table)
        return;
    for (int i = 0; i < root->childCount(); ++i)
        forEachAccessible(root->child(i), visit);
}

// The inputs a user reaches under root (boxes, lists, edits, buttons) that have no accessible
// name, each as its role and object name.
inline QStringList unnamedInputs(QWidget &root) {
    static const QList<QAccessible::Role> inputs{QAccessible::ComboBox,   QAccessible::EditableText,
                                                 QAccessible::List,       QAccessible::SpinBox,
                                                 QAccessible::CheckBox,   QAccessible::RadioButton,
                                                 QAccessible::PushButton, QAccessible::Table};
    QStringList unnamed;
    forEachAccessible(QAccessible::queryAccessibleInterface(&root), [&](QAccessibleInterface *a) {
        if (inputs.contains(a->role()) && !a->state().invisible &&
            a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(QStringLiteral("%1 %2").arg(a->role()).arg(
                a->object() ? a->object()->objectName() : QString()));
    });
    return unnamed;
}

// The text of the label that the accessible tree ties to widget (its Label relation), which a
// screen reader says before a combo box's value; empty with none.
inline QString labelOf(QWidget *widget) {
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
    const auto labels = a ? a->relations(QAccessible::Label) : decltype(a->relations())();
    return labels.isEmpty() ? QString() : labels.constFirst().first->text(QAccessible::Name);
}

// The combo boxes shown under root with no label tied to them, by object name.
inline QStringList unlabelledBoxes(QWidget &root) {
    QStringList unlabelled;
    for (QComboBox *box : root.findChildren<QComboBox *>()) {
        if (box->isVisibleTo(&root) && labelOf(box).isEmpty())
            unlabelled.append(box->objectName());
    }
    return unlabelled;
}

// The accessible name of the widget.
inline QString accessibleName(QWidget *widget) {
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString();
}

}  // namespace fv::test
