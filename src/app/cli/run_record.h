#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstddef>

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

// A list exported by the run (export=FILE), with the number of host entries recorded before it:
//   {"type": "export", "view": "d_con_inativos", "file": "/abs/inativos.xlsx", "format": "xlsx",
//    "rows": 2, "outcome": "written" | "failed", "error": "..." (failed only)}
struct ExportRecord {
    std::size_t after = 0;
    QString view, file, format;
    long rows = 0;
    QString error;  // empty: written
};
QJsonObject exportToJson(const ExportRecord &record);

// The host's entries with the exports put in among them where they happened.
QJsonArray entriesWithExports(const QJsonArray &hostEntries, const QList<ExportRecord> &exports);

}  // namespace fv::cli
