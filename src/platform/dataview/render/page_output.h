#pragma once

#include "platform/dataview/layout/page_model.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <functional>
#include <vector>

namespace fv {

// Paints documents page by page with a painter already active on a paged device (a QPdfWriter,
// or a QPrinter set to full page) that stands on a fresh page with the first document's page
// layout. Page layouts have zero margins, so the origin is the paper's corner; each further
// document starts a new page with its own layout. progress is told (0, total) first and
// (done, total) after every page; returning false stops. The caller ends the painter (or
// aborts the device first when the result is not Done).
enum class OutputResult { Done, Cancelled, Failed };
OutputResult paintDocuments(QPainter &painter, QPagedPaintDevice &device,
                            const std::vector<PageModel> &documents,
                            const std::function<bool(int done, int total)> &progress);

}  // namespace fv
