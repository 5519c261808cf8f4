/*
 * Computes where sheets and top-level windows go, in whole pixels and without moving anything.
 * Except for fittedToScreen, which asks the window for its screen and style, the functions depend
 * on their arguments alone.
 */
#include "platform/host/desktop/sheet_arrangement.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace fv {

QList<QRect> tiledPlaces(QSize area, int count) {
    QList<QRect> places;
    if (count <= 0 || area.isEmpty())
        return places;
    // Five sheets: the root 2.24 rounds up to 3 columns, and (5 + 2) / 3 gives 2 rows; the last
    // row holds 5 - 3 = 2.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int inRow = row + 1 < rows ? columns : count - row * columns;
        const int column = i % columns;
        // Edges are multiplied before dividing, so neighbours share them and no pixel is lost: 100
        // across 3 gives 0, 33, 66, 100.
        const int left = area.width() * column / inRow;
        const int right = area.width() * (column + 1) / inRow;
        const int top = area.height() * row / rows;
        const int bottom = area.height() * (row + 1) / rows;
        places.append(QRect(left, top, right - left, bottom - top));
    }
    return places;
}

QList<QRect> cascadedPlaces(QSize area, const QList<QSize> &sizes, int step) {
    QList<QRect> places;
    int offset = 0;
    for (const QSize &size : sizes) {
        if (offset > 0 && (offset > area.width() / 2 || offset > area.height() / 2))
            offset = 0;
        const QPoint at(offset, offset);
        places.append(QRect(at, size.boundedTo(QSize(std::max(0, area.width() - offset),
                                                     std::max(0, area.height() - offset)))));
        offset += step;
    }
    return places;
}

// step must not be 0, or a taken point would loop forever.
QPoint freePlace(QPoint wanted, const QList<QPoint> &taken, int step) {
    QPoint place = wanted;
    while (taken.contains(place))
        place += QPoint(step, step);
    return place;
}

QSize fittedFirstSize(QSize wanted, QSize available, int decoration) {
    // The minimum comes last, so a tiny screen still gives 1 by 1.
    return wanted.boundedTo(available - QSize(decoration, decoration)).expandedTo(QSize(1, 1));
}

QSize fittedToScreen(QSize wanted, const QWidget &window) {
    const QScreen *screen = window.screen();
    if (!screen)
        return wanted;
    const int decoration = 2 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return fittedFirstSize(wanted, screen->availableGeometry().size(), decoration);
}

}  // namespace fv
