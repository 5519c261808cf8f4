#include "platform/dataview/export/export_table.h"

#include "platform/dataview/expr/format.h"
#include "platform/dataview/model/dataview.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <utility>

namespace fv {

namespace {

// An object's place in its band, never empty.
struct Box {
    // Right and bottom are exclusive: a box from 0 to 20 and one from 20 to 40 touch but do not
    // overlap.
    int left = 0, top = 0, right = 0, bottom = 0;

    static Box of(const CompiledObject &object) {
        const ViewObject &o = *object.def;
        // A width or height below 1 counts as 1; with an empty box the strict comparisons below
        // could miss an object placed at another's edge.
        return {o.x, o.y, o.x + std::max(o.width, 1), o.y + std::max(o.height, 1)};
    }
    bool overlapsVertically(const Box &b) const { return top < b.bottom && b.top < bottom; }
    bool overlaps(const Box &b) const {
        return left < b.right && b.left < right && overlapsVertically(b);
    }
    Box united(const Box &b) const {
        return {std::min(left, b.left), std::min(top, b.top), std::max(right, b.right),
                std::max(bottom, b.bottom)};
    }
};

bool showsValue(const CompiledObject &object) {
    return object.def->type == ViewObject::Type::Column ||
           object.def->type == ViewObject::Type::Compute;
}

bool isText(const CompiledObject &object) {
    return object.def->type == ViewObject::Type::Text;
}

// The places of a band's columns and computed fields: their boxes, those that overlap merged.
QList<Box> valuePlaces(const CompiledBand &band) {
    QList<Box> places;
    for (const CompiledObject &object : band.objects) {
        if (showsValue(object))
            places.append(Box::of(object));
    }
    // Each merge starts the scan again, because the grown box may now reach one already passed
    // over. With spans 0-10, 20-30 and 8-22 on one line, the first takes in the third and becomes
    // 0-22, and only then overlaps 20-30. A merge removes one box, so the loop ends, and no two
    // places left overlap.
    for (bool merged = true; merged;) {
        merged = false;
        for (qsizetype i = 0; i < places.size() && !merged; ++i) {
            for (qsizetype j = i + 1; j < places.size() && !merged; ++j) {
                if (places[i].overlaps(places[j])) {
                    places[i] = places[i].united(places[j]);
                    places.removeAt(j);
                    merged = true;
                }
            }
        }
    }
    // Sorting waits until the merging is done, since a union can move a box's left or top edge.
    // This order becomes the column order of the band.
    std::sort(places.begin(), places.end(), [](const Box &a, const Box &b) {
        return a.left != b.left ? a.left < b.left : a.top < b.top;
    });
    return places;
}

// The header band's texts on its lowest line, left to right, when that line holds texts only.
QList<const CompiledObject *> headingLine(const QList<const CompiledObject *> &printed) {
    if (printed.isEmpty())
        return {};
    // Lowest means the largest top edge, not the largest bottom edge; among equal ones the first
    // in band order is taken.
    const auto lowest =
        std::max_element(printed.begin(), printed.end(),
                         [](const auto *a, const auto *b) { return a->def->y < b->def->y; });
    const Box bottom = Box::of(**lowest);
    QList<const CompiledObject *> line;
    for (const CompiledObject *object : printed) {
        if (!Box::of(*object).overlapsVertically(bottom))
            continue;
        // One column or computed field on the line means there are no headings at all; its texts
        // then stay with the heading block.
        if (!isText(*object))
            return {};
        line.append(object);
    }
    std::sort(line.begin(), line.end(),
              [](const auto *a, const auto *b) { return a->def->x < b->def->x; });
    return line;
}

// Among the headings that overlap the column horizontally, the one whose left edge is nearest
// the column's (the leftmost of equally near ones).
const CompiledObject *headingOf(const Box &column, const QList<const CompiledObject *> &headings) {
    const CompiledObject *nearest = nullptr;
    int distance = 0;
    for (const CompiledObject *heading : headings) {
        const Box h = Box::of(*heading);
        if (h.right <= column.left || column.right <= h.left)
            continue;
        // The strict comparison keeps the earlier of two equally near headings, which is the left
        // one because headingLine() sorted them. For a column at 100, headings starting at 90 and
        // 110 are both 10 away, and the one at 90 stays.
        if (!nearest || std::abs(h.left - column.left) < distance) {
            nearest = heading;
            distance = std::abs(h.left - column.left);
        }
    }
    return nearest;
}

// The texts of a band that overlap none of its value places: its labels.
QList<const CompiledObject *> labelsOf(const CompiledBand &band, const QList<Box> &places) {
    QList<const CompiledObject *> labels;
    for (const CompiledObject &object : band.objects) {
        const Box box = Box::of(object);
        if (isText(object) && std::none_of(places.begin(), places.end(),
                                           [&](const Box &p) { return p.overlaps(box); }))
            labels.append(&object);
    }
    return labels;
}

// The label a form prints for the value at place: the nearest of the band's labels and value
// places on its line to its left, when that is a label; else the nearest of them right above it
// (overlapping it horizontally, less than its height above), when that is a label, or a value
// starting at the same left edge, whose label then heads this one too (a field on two lines);
// nullptr when none is.
const CompiledObject *labelOf(const Box &place, const QList<Box> &places,
                              const QList<const CompiledObject *> &labels) {
    // The nearest label or value place that before accepts: one of the pair, or neither.
    auto nearest = [&](auto before, auto distance) {
        std::pair<const CompiledObject *, const Box *> found{nullptr, nullptr};
        int best = std::numeric_limits<int>::max();
        auto nearer = [&](const Box &box) {
            if (!before(box) || distance(box) >= best)
                return false;
            best = distance(box);
            return true;
        };
        for (const CompiledObject *text : labels) {
            if (nearer(Box::of(*text)))
                found = {text, nullptr};
        }
        for (const Box &other : places) {
            if (nearer(other))
                found = {nullptr, &other};
        }
        return found;
    };
    const auto left =
        nearest([&](const Box &b) { return b.overlapsVertically(place) && b.right <= place.left; },
                [&](const Box &b) { return place.left - b.right; });
    if (left.first)
        return left.first;
    const auto [above, aboveValue] = nearest(
        [&](const Box &b) {
            return b.bottom <= place.top && place.top - b.bottom < place.bottom - place.top &&
                   b.left < place.right && place.left < b.right;
        },
        [&](const Box &b) { return place.top - b.bottom; });
    if (aboveValue && aboveValue->left == place.left)
        return labelOf(*aboveValue, places, labels);
    return above;
}

// Objects gathered into lines of vertically overlapping ones, top to bottom, each left to right.
QList<QList<const CompiledObject *>> linesOf(QList<const CompiledObject *> objects) {
    std::sort(objects.begin(), objects.end(), [](const auto *a, const auto *b) {
        return a->def->y != b->def->y ? a->def->y < b->def->y : a->def->x < b->def->x;
    });
    QList<QList<const CompiledObject *>> lines;
    for (const CompiledObject *object : objects) {
        // The comparison is with the line's first object, the highest one, so staggered objects
        // cannot chain into one tall line. Spans 0-20, 15-35 and 30-50 give two lines: the third
        // overlaps the second but not the first.
        if (lines.isEmpty() || !Box::of(*lines.last().first()).overlapsVertically(Box::of(*object)))
            lines.append(QList<const CompiledObject *>());
        lines.last().append(object);
    }
    // The objects were gathered by top edge first, so a line whose objects differ slightly in
    // height is not yet in left-to-right order.
    for (QList<const CompiledObject *> &line : lines) {
        std::sort(line.begin(), line.end(),
                  [](const auto *a, const auto *b) { return a->def->x < b->def->x; });
    }
    return lines;
}

// The texts that lines of objects show on row, each line's visible texts joined by a blank,
// without empty lines.
QStringList linesShown(const DataView &view, const QList<QList<const CompiledObject *>> &lines,
                       long row) {
    QStringList out;
    for (const QList<const CompiledObject *> &line : lines) {
        QStringList parts;
        for (const CompiledObject *object : line) {
            if (!view.isVisible(*object, row))
                continue;
            const QString text = view.displayText(row, *object).trimmed();
            if (!text.isEmpty())
                parts.append(text);
        }
        if (!parts.isEmpty())
            out.append(parts.join(QLatin1Char(' ')));
    }
    return out;
}

// Whole numbers a workbook holds exactly (a double's 53 bits).
constexpr qint64 kLargestExactNumber = qint64(1) << 53;
bool fitsWorkbook(qint64 n) {
    return n >= -kLargestExactNumber && n <= kLargestExactNumber;
}

// Whether text is exactly the whole number n as QString::number writes it, compared in place.
bool showsNumber(QStringView text, qint64 n) {
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return text == QLatin1String(digits, end);
}

// Whether text is exactly the date as dayMonthYear() writes it, for a date a workbook can hold
// (the years 1900 to 9999), compared in place.
bool showsWorkbookDate(QStringView text, QDate date) {
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (text.size() != 10 || year < 1900 || year > 9999)
        return false;
    const char form[10] = {
        char('0' + day / 10),    char('0' + day % 10),        '/',
        char('0' + month / 10),  char('0' + month % 10),      '/',
        char('0' + year / 1000), char('0' + year / 100 % 10), char('0' + year / 10 % 10),
        char('0' + year % 10)};
    return text == QLatin1String(form, sizeof form);
}

// The heading an object of the column declares for it; nullptr when none does.
const QString *ownHeading(const ExportColumn &column) {
    for (const CompiledObject *object : column.objects) {
        if (!object->def->heading.isEmpty())
            return &object->def->heading;
    }
    return nullptr;
}

}  // namespace

ExportTable::ExportTable(const CompiledView &view) : m_view(&view) {
    QList<const CompiledObject *> printed;
    for (const CompiledObject &object : view.header.objects) {
        if (showsValue(object) || isText(object))
            printed.append(&object);
    }
    const QList<const CompiledObject *> headings = headingLine(printed);
    for (const CompiledObject *heading : headings)
        printed.removeOne(heading);
    m_blockLines = linesOf(printed);

    auto addBand = [&](const CompiledBand &band, int level) {
        const QList<Box> places = valuePlaces(band);
        const QList<const CompiledObject *> labels = labelsOf(band, places);
        const qsizetype first = m_columns.size();
        for (const Box &place : places) {
            const CompiledObject *heading = headingOf(place, headings);
            m_columns.append(
                {level, {}, heading, heading ? nullptr : labelOf(place, places, labels)});
        }
        for (const CompiledObject &object : band.objects) {
            if (!showsValue(object) && !isText(object))
                continue;
            const Box box = Box::of(object);
            const auto place = std::find_if(places.begin(), places.end(),
                                            [&](const Box &p) { return p.overlaps(box); });
            if (place != places.end())
                m_columns[first + (place - places.begin())].objects.append(&object);
        }
    };
    for (qsizetype g = 0; g < view.groups.size(); ++g)
        addBand(view.groups[g].header, static_cast<int>(g) + 1);
    addBand(view.detail, 0);
}

QStringList ExportTable::headings(const DataView &view) const {
    QHash<const CompiledObject *, QList<qsizetype>> takers;
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].heading && !ownHeading(m_columns[c]))
            takers[m_columns[c].heading].append(c);
    }
    static const QRegularExpression blanks(QStringLiteral("\\s{2,}"));
    QStringList out;
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        const ExportColumn &column = m_columns[c];
        if (const QString *own = ownHeading(column)) {
            out.append(*own);
            continue;
        }
        if (column.label) {
            out.append(view.displayText(0, *column.label).trimmed());
            continue;
        }
        if (!column.heading) {
            const ViewObject &object = *column.objects.first()->def;
            out.append(!object.name.isEmpty() ? object.name
                       : object.type == ViewObject::Type::Column
                           ? m_view->definition.columns.at(column.objects.first()->column).name
                           : object.expression);
            continue;
        }
        const QString text = view.displayText(0, *column.heading).trimmed();
        const QList<qsizetype> &sharing = takers[column.heading];
        const QStringList parts = text.split(blanks);
        out.append(sharing.size() > 1 && parts.size() == sharing.size() ? parts[sharing.indexOf(c)]
                                                                        : text);
    }
    return out;
}

QStringList ExportTable::headingBlock(const DataView &view) const {
    return linesShown(view, m_blockLines, view.rowCount() > 0 ? 1 : 0);
}

QString ExportTable::bandText(const DataView &view, const CompiledBand &band, long row) {
    QList<const CompiledObject *> printed;
    for (const CompiledObject &object : band.objects) {
        if (showsValue(object) || isText(object))
            printed.append(&object);
    }
    return linesShown(view, linesOf(printed), row).join(QLatin1Char(' '));
}

const CompiledObject *ExportTable::shown(const DataView &view, long row, int column) const {
    // Band order decides between objects sharing a place, so the first visible one hides the
    // others from the export.
    for (const CompiledObject *object : m_columns.at(column).objects) {
        if (view.isVisible(*object, row))
            return object;
    }
    return nullptr;
}

ExportCell ExportTable::cell(const DataView &view, long row, int column) const {
    const CompiledObject *object = shown(view, row, column);
    if (!object)
        return {};
    ExportCell cell;
    Value value;  // what the object shows, unless it is a text: texts are never typed
    if (object->compute) {
        // Evaluated once, for both its value and its text.
        value = view.evaluate(*object->compute, row);
        cell.text = object->display.apply(value);
    } else if (object->def->type == ViewObject::Type::Column) {
        // Read once, for both its text and its value.
        const Value stored = view.getItem(row, object->column);
        cell.text = view.columnText(row, *object, stored);
        if (m_view->columnTypes.at(object->column).kind != ColumnType::Kind::Char)
            value = stored;
    } else {
        cell.text = view.displayText(row, *object);
    }
    if (value.isInteger() && fitsWorkbook(value.asInteger()) &&
        showsNumber(cell.text, value.asInteger())) {
        cell.value = value;
    } else if (value.isDateTime()) {
        const QDate date = value.asDateTime().date();
        if (showsWorkbookDate(cell.text, date))
            cell.value = Value::dateTime(date);
    }
    return cell;
}

}  // namespace fv
