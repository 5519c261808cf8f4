#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

namespace fv {

// Where the frame puts its sheets when it arranges them, inside an area of the given size; every
// place lies wholly inside the area.

// Lado a lado: a grid of as many columns as the square root of the count rounded up, and the
// rows that takes, that fills the area; the last row's places share its width.
QList<QRect> tiledPlaces(QSize area, int count);

// Cascata: each sheet one step further right and down than the one before, in its own size cut
// to what is left of the area from there; when a step would leave less than half the area, the
// cascade starts again at the top left.
QList<QRect> cascadedPlaces(QSize area, const QList<QSize> &sizes, int step);

// Where a new sheet goes: the wanted point, moved by step right and down while a sheet already
// open starts there (taken), so that it does not hide that one exactly.
QPoint freePlace(QPoint wanted, const QList<QPoint> &taken, int step);

// The first size of a top-level window (the frame, the preview): the wanted size, cut to the
// screen's available area less the window manager's frame around it (decoration each way).
QSize fittedFirstSize(QSize wanted, QSize available, int decoration);
// The same on the window's screen, the decoration the style's title bar twice over.
QSize fittedToScreen(QSize wanted, const QWidget &window);

}  // namespace fv
