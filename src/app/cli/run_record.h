#pragma once

#include <QJsonObject>

namespace fv {
class DataView;
}

namespace fv::cli {

// The rows of a list as the record of a run shows them:
//   {"view": "d_con_inativos", "rowCount": 2, "currentRow": 1,
//    "rows": [{"row": 1, "selected": false,
//              "stored": {"column": value, ...},       every result column, typed
//              "display": {"object": "text", ...}}]}   every column and computed field of the
//                                                      detail band, as shown
QJsonObject listToJson(const DataView &view);

}  // namespace fv::cli
