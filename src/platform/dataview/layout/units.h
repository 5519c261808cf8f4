#pragma once

#include "platform/dataview/model/definition.h"

#include <QLine>
#include <QRect>

namespace fv {

// Converts lengths of a view's units into thousandths of a centimetre (cm1000).
//
// A PowerBuilder layout unit (PBU) is a fraction of a 96-dpi screen pixel: 7/32 of a pixel
// across and 1/4 of a pixel down (4.571 and 4 units per pixel). So one unit is
// 2540 * 7 / (96 * 32) = 5.788 cm1000 across and 2540 / (96 * 4) = 6.615 cm1000 down;
// d_con_inativos, 3379 units wide with margins of 110, then takes 20.83 cm and fits an A4
// portrait page (21.0 cm) as well as a landscape one.
class UnitScale {
  public:
    explicit UnitScale(Units units);

    int x(int length) const;  // a horizontal length or position
    int y(int length) const;  // a vertical length or position
    QRect rect(int x0, int y0, int width, int height) const;
    QLine line(int x0, int y0, int x1, int y1) const;

  private:
    double m_x = 1.0;
    double m_y = 1.0;
};

}  // namespace fv
