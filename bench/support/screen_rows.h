#pragma once

#include <QString>

namespace fv {
class DataView;
}

namespace fv::bench {

// The registration of row r of the on-screen benchmarks' rows: unique, so that finding it finds
// that row.
QString registration(long r);

// rows rows of the responsibilities-at-date list (d_con_responsabilidades) with redraw off, row
// 1 current; redraw stays off.
void fillResponsibilities(DataView &view, long rows);

}  // namespace fv::bench
