/*
 * Scales lengths by one factor per axis, 1 unless the units are PBU, and rounds to whole cm1000.
 */
#include "platform/dataview/layout/units.h"

#include <cmath>

namespace fv {

namespace {
constexpr double kPbuAcross = 2540.0 * 7.0 / (96.0 * 32.0);  // cm1000 per unit across
constexpr double kPbuDown = 2540.0 / (96.0 * 4.0);           // cm1000 per unit down
}  // namespace

UnitScale::UnitScale(Units units) {
    if (units == Units::PBU) {
        m_x = kPbuAcross;
        m_y = kPbuDown;
    }
}

int UnitScale::x(int length) const {
    return static_cast<int>(std::lround(length * m_x));
}

int UnitScale::y(int length) const {
    return static_cast<int>(std::lround(length * m_y));
}

QRect UnitScale::rect(int x0, int y0, int width, int height) const {
    // The edges are rounded, not the width, so that neighbours meet: in PBU, x 2 with width 1 runs
    // from 12 to 17, where a rectangle at 3 begins.
    const int left = x(x0), top = y(y0);
    return QRect(left, top, x(x0 + width) - left, y(y0 + height) - top);
}

QLine UnitScale::line(int x0, int y0, int x1, int y1) const {
    return QLine(x(x0), y(y0), x(x1), y(y1));
}

}  // namespace fv
