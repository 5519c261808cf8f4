#pragma once

#include "platform/host/w_sheet_man_universal.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace fv {

class HostContext;

// The query screens this build offers, by class name (the SheetFactory of the host).
std::unique_ptr<w_sheet_man_universal> createScreen(const QString &className, HostContext &context);
QStringList screenClassNames();

}  // namespace fv
