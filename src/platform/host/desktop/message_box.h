#pragma once

#include "platform/host/host_services.h"

#include <QMessageBox>

#include <memory>

namespace fv {

// MessageBox as the desktop shows it: the icon, the buttons of the set with their Portuguese
// captions in order, the default button (1-based; out of range: the first) and Escape or the
// close button counting as the last button.
std::unique_ptr<QMessageBox> makeMessageBox(const QString &title, const QString &text, Icon icon,
                                            Buttons buttons, int defaultButton, QWidget *parent);

// The number (from 1) of the button the user pressed in a box made by makeMessageBox; the last
// button when the box was closed otherwise.
int pressedButton(const QMessageBox &box);

}  // namespace fv
