#pragma once

#include "platform/db/value.h"

#include <QString>

namespace fv {

// Display of a value through an edit mask or a display format:
//  - "dd/mm/yyyy" or "DD/MM/YYYY": day, month, four-digit year;
//  - "###.###-#/##": the stored characters placed into the '#' positions in order;
//  - "[general]" or empty: the value as stored;
//  - "[shortdate] [time]": the system's short date, a blank, the time;
//  - any other format: the value as stored.
// NULL shows as an empty string under every mask and format.
QString formatValue(const Value &value, const QString &maskOrFormat);

}  // namespace fv
