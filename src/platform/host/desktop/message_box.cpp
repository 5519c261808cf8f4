#include "platform/host/desktop/message_box.h"

#include <QPushButton>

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

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const QString &title, const QString &text, Icon icon,
                                            Buttons buttons, int defaultButton, QWidget *parent) {
    auto box =
        std::make_unique<QMessageBox>(qtIcon(icon), title, text, QMessageBox::NoButton, parent);
    const QStringList captions = buttonCaptions(buttons);
    for (const QString &caption : captions)
        box->addButton(caption, QMessageBox::ActionRole);
    const QList<QAbstractButton *> made = box->buttons();
    const int index = defaultButton >= 1 && defaultButton <= made.size() ? defaultButton - 1 : 0;
    box->setDefaultButton(qobject_cast<QPushButton *>(made.at(index)));
    box->setEscapeButton(made.last());
    return box;
}

int pressedButton(const QMessageBox &box) {
    const QList<QAbstractButton *> made = box.buttons();
    const qsizetype index = made.indexOf(box.clickedButton());
    return index < 0 ? static_cast<int>(made.size()) : static_cast<int>(index) + 1;
}

}  // namespace fv
