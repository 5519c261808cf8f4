#pragma once

#include <QString>

namespace fv {

class DataView;

// Find in a list: the first row from `from` on, going round to row 1 after the last, whose detail
// band shows the text in one of its columns or computed fields (ignoring case and accents:
// "graca" finds "GRAÇA"); 0 when none does or the text is empty.
long findRow(const DataView &view, const QString &text, long from);

}  // namespace fv
