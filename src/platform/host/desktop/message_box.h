#pragma once

#include "platform/host/host_services.h"

#include <QMessageBox>

#include <memory>

namespace fv {

// MessageBox as the desktop shows it: the icon, the buttons of the set with their Portuguese
// captions in order, the default button (1-based; out of range: the first) and Escape or the
// close button counting as the last button. A detail shows under the text. The box is wide
// enough for its title to be read whole.
std::unique_ptr<QMessageBox> makeMessageBox(const QString &title, const QString &text, Icon icon,
                                            Buttons buttons, int defaultButton, QWidget *parent,
                                            const QString &detail = {});

// A failure told as its sentence and, on the lines after it, the driver's or the system's own
// words: the sentence, and the rest as the detail of its message box.
struct FailureText {
    QString sentence;
    QString detail;
};
FailureText splitFailure(const QString &message);

// The number (from 1) of the button the user pressed in a box made by makeMessageBox; the last
// button when the box was closed otherwise.
int pressedButton(const QMessageBox &box);

}  // namespace fv
