/*
 * Looks up columns, arguments and objects of a loaded view by name with linear, case-insensitive
 * scans, the first match winning and a miss giving -1 or null.
 */
#include "platform/dataview/model/definition.h"

namespace fv {

int ViewDefinition::columnIndex(const QString &wanted) const {
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ViewDefinition::argumentIndex(const QString &wanted) const {
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i).name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The pointer aims into this definition's own lists, so it holds only while the definition lives
// and its bands are unchanged.
const ViewObject *ViewDefinition::object(const QString &wanted) const {
    auto inBand = [&wanted](const Band &band) -> const ViewObject * {
        for (const ViewObject &o : band.objects) {
            // Unnamed objects are skipped, so an empty name finds nothing.
            if (!o.name.isEmpty() && o.name.compare(wanted, Qt::CaseInsensitive) == 0)
                return &o;
        }
        return nullptr;
    };
    if (const ViewObject *o = inBand(header))
        return o;
    for (const GroupLevel &g : groups) {
        if (const ViewObject *o = inBand(g.header))
            return o;
        if (const ViewObject *o = inBand(g.trailer))
            return o;
    }
    for (const Band *band : {&detail, &footer, &summary}) {
        if (const ViewObject *o = inBand(*band))
            return o;
    }
    return nullptr;
}

}  // namespace fv
