#pragma once

#include "platform/host/menu.h"
#include "platform/host/w_sheet_man_universal.h"
#include "screens/screen_descriptor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace fv {

class HostContext;

// The query screens this build offers, in menu order.
const QList<const ScreenDescriptor *> &screenDescriptors();
// The screen of a class name (case-insensitive); nullptr when none.
const ScreenDescriptor *findScreen(const QString &className);

// The sheet of a screen class (the SheetFactory of the host); nullptr when none.
std::unique_ptr<w_sheet_man_universal> createScreen(const QString &className, HostContext &context);
QStringList screenClassNames();
// Whether the screen's print-report command prints individual reports (the others declare the
// event without a script).
bool printsReports(const QString &className);
// The selection dialogs the screens open, for the hosts to register.
QList<SelectionDialogSpec> screenDialogs();
// The frame menu's query list for the given screen classes, in registry order; the caption is
// the screen's title text without its trailing blank and colon.
QList<ScreenMenuEntry> screenMenuEntries(const QStringList &classNames);

}  // namespace fv
