/*
 * Builds the title, author and subject of a report's PDF information by reading back texts the
 * view displays. documentInfoOf looks up heading objects by name and takes their text on a single
 * row; for the title, titleLine also gathers the neighbours in the same band. pdfCreator stands
 * apart and depends just on the application's version.
 */
#include "platform/dataview/render/document_info.h"

#include "platform/dataview/layout/shown_text.h"
#include "platform/dataview/layout/text_measurer.h"
#include "platform/dataview/layout/units.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace fv {

namespace {

bool showsText(const CompiledObject &object) {
    const ViewObject::Type type = object.def->type;
    return type == ViewObject::Type::Text || type == ViewObject::Type::Column ||
           type == ViewObject::Type::Compute;
}

// The band that holds object; nullptr when none does.
const CompiledBand *bandHolding(const CompiledView &view, const CompiledObject *object) {
    const CompiledBand *found = nullptr;
    // Objects are matched by address, so object must point into this very view; an equal object of
    // another copy gives nullptr.
    view.forEachBand([&](const QString &, const CompiledBand &band) {
        for (const CompiledObject &o : band.objects) {
            if (&o == object)
                found = &band;
        }
    });
    return found;
}

// The texts on the line of title, from it rightwards, as row shows them: each cut at its
// object's right edge, as printed.
QString titleLine(const DataView &view, const CompiledObject &title, long row) {
    const CompiledView &cv = *view.view();
    const CompiledBand *band = bandHolding(cv, &title);
    if (!band)
        return QString();
    const ViewObject &t = *title.def;
    std::vector<const CompiledObject *> line;
    for (const CompiledObject &o : band->objects) {
        // An object is on the line when its top differs from the title's by at most half the
        // title's height: with y 1000 and height 400, tops from 800 to 1200 pass.
        if (showsText(o) && o.def->x >= t.x && std::abs(o.def->y - t.y) * 2 <= t.height &&
            view.isVisible(o, row, 1, 1))
            line.push_back(&o);
    }
    // Reading order is by x, whatever order the band lists its objects in; objects with equal x
    // keep the band's order.
    std::stable_sort(
        line.begin(), line.end(),
        [](const CompiledObject *a, const CompiledObject *b) { return a->def->x < b->def->x; });
    FontTable fonts;
    TextMeasurer measurer(fonts);
    const UnitScale scale(cv.definition.units);
    QStringList texts;
    for (const CompiledObject *o : line)
        texts.append(measurer
                         .clip(fonts.id(o->def->font), shownText(view.displayText(row, *o, 1, 1)),
                               scale.x(o->def->width))
                         .text);
    return texts.join(QLatin1Char(' ')).simplified();
}

QString textOf(const DataView &view, const QString &name, long row) {
    const CompiledObject *object = view.view()->object(name);
    return object ? view.displayText(row, *object, 1, 1).simplified() : QString();
}

}  // namespace

DocumentInfo documentInfoOf(const DataView &view, const QString &fallbackTitle) {
    DocumentInfo info;
    info.title = fallbackTitle;
    if (!view.view())
        return info;
    // Rows count from 1; a view without rows is asked for row 0.
    const long row = view.rowCount() > 0 ? 1 : 0;
    if (const CompiledObject *title = view.view()->object(QStringLiteral("t_titulo"))) {
        // An empty line, say when the title is not visible, leaves the fallback title in place.
        if (QString line = titleLine(view, *title, row); !line.isEmpty())
            info.title = std::move(line);
    }
    QStringList organisation;
    for (const QString &name : {QStringLiteral("t_setor"), QStringLiteral("t_universidade")}) {
        if (QString text = textOf(view, name, row); !text.isEmpty())
            organisation.append(std::move(text));
    }
    // Empty texts were left out above, so a report with just one of the two gets no stray
    // separator.
    info.author = organisation.join(QStringLiteral(" - "));
    info.subject = view.dataObject();
    return info;
}

QString pdfCreator() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("Ferrovane")
                             : QStringLiteral("Ferrovane %1").arg(version);
}

}  // namespace fv
