#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fv {

// The top-level parts of one plain SELECT, read from its text (quoted texts, quoted names and
// parenthesised parts are skipped whole): its select items and its ORDER BY terms, each mapped
// to the select item it sorts by.
struct SelectShape {
    struct OrderTerm {
        int item = 0;  // index in items
        bool descending = false;
    };

    QStringList items;       // as written, trimmed
    QList<OrderTerm> order;  // empty without ORDER BY
    qsizetype orderBy = -1;  // offset of the ORDER BY, -1 without one

    // nullopt for anything but one plain SELECT whose ORDER BY, if any, names its own select
    // items (by their text, alias or position): a compound select (UNION ...), WITH, TOP,
    // INTO, LIMIT, OFFSET, FETCH, FOR, NULLS FIRST/LAST, or a term that is no select item.
    static std::optional<SelectShape> of(const QString &sql);
};

}  // namespace fv
