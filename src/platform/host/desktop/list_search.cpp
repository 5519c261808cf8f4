/*
 * Searches the displayed text of a list row by row. The wanted text and the row's text go through
 * the same folding, so that a plain substring test can compare them.
 */
#include "platform/host/desktop/list_search.h"

#include "platform/dataview/model/dataview.h"

namespace fv {

namespace {

// Without case and accents.
QString folded(const QString &text) {
    QString plain;
    // Form D splits "Ç" into "C" and a combining cedilla, which the mark test then drops.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark())
            plain.append(c);
    }
    return plain.toCaseFolded();
}

bool shows(const DataView &view, const CompiledBand &detail, long row, const QString &wanted) {
    for (const CompiledObject &object : detail.objects) {
        const ViewObject::Type type = object.def->type;
        if ((type == ViewObject::Type::Column || type == ViewObject::Type::Compute) &&
            folded(view.displayText(row, object)).contains(wanted))
            return true;
    }
    return false;
}

}  // namespace

long findRow(const DataView &view, const QString &text, long from) {
    const long rows = view.rowCount();
    const QString wanted = folded(text.trimmed());
    if (!view.view() || rows == 0 || wanted.isEmpty())
        return 0;
    const long start = from >= 1 && from <= rows ? from : 1;
    for (long i = 0; i < rows; ++i) {
        // Rows count from 1: with 5 rows and start 4, the order is 4, 5, 1, 2, 3.
        const long row = (start - 1 + i) % rows + 1;
        if (shows(view, view.view()->detail, row, wanted))
            return row;
    }
    return 0;
}

}  // namespace fv
