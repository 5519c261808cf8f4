/*
 * Builds a QMessageBox from the host's icon and button set, and afterwards turns the clicked
 * button back into its number. Both directions count along box.buttons(), so makeMessageBox and
 * pressedButton must agree on that order. splitFailure prepares a message for the box's text and
 * detail.
 */
#include "platform/host/desktop/message_box.h"

#include "platform/host/desktop/dialog_buttons.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace fv {

namespace {

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::StopSign:
            return QMessageBox::Critical;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Room for the title and the title bar's buttons: a spacer across the box's grid.
void fitTitle(QMessageBox &box) {
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    // The spacer goes in a new row below the existing ones, spanning every column, so it sets a
    // minimum width without moving anything.
    grid->addItem(new QSpacerItem(titleRoom(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const QString &title, const QString &text, Icon icon,
                                            Buttons buttons, int defaultButton, QWidget *parent,
                                            const QString &detail) {
    auto box =
        std::make_unique<QMessageBox>(qtIcon(icon), title, text, QMessageBox::NoButton, parent);
    box->setInformativeText(detail);
    const QStringList captions = buttonCaptions(buttons);
    for (const QString &caption : captions)
        box->addButton(caption, QMessageBox::ActionRole);
    const QList<QAbstractButton *> made = box->buttons();
    // With three buttons, 2 gives index 1, while 0 or 4 gives index 0. The set must have at least
    // one caption, since at() and last() need an element.
    const int index = defaultButton >= 1 && defaultButton <= made.size() ? defaultButton - 1 : 0;
    box->setDefaultButton(qobject_cast<QPushButton *>(made.at(index)));
    box->setEscapeButton(made.last());
    fitTitle(*box);
    return box;
}

FailureText splitFailure(const QString &message) {
    const qsizetype end = message.indexOf(QLatin1Char('\n'));
    if (end < 0)
        return {message, QString()};
    // "A\nB\nC" gives "A" and "B\nC": only the first line break splits.
    return {message.left(end), message.mid(end + 1).trimmed()};
}

int pressedButton(const QMessageBox &box) {
    const QList<QAbstractButton *> made = box.buttons();
    // With no clicked button the search gives -1, which becomes the count, matching the escape
    // button.
    const qsizetype index = made.indexOf(box.clickedButton());
    return index < 0 ? static_cast<int>(made.size()) : static_cast<int>(index) + 1;
}

}  // namespace fv
