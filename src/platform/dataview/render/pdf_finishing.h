#pragma once

#include "platform/dataview/layout/page_model.h"
#include "platform/dataview/render/document_info.h"

#include <QString>

#include <vector>

namespace fv {

// The step after QPdfWriter, which writes neither an outline nor an author or a subject: the
// file written at input is copied to output with an incremental update appended (PDF 1.4,
// 3.4.5) that adds the outline (bookmarks, shown when the file opens; each entry goes to its
// page at its place, nested by level) and the document information. Only the trailer, the
// catalog, the information dictionary and the pages an entry goes to are read, so that
// finishing costs little beside painting whatever the number of pages. The outline's pages
// count from the file's first. Returns what failed, empty when output was written; output is
// not created when input is not a file QPdfWriter wrote.
QString finishPdf(const QString &input, const QString &output,
                  const std::vector<OutlineEntry> &outline, const DocumentInfo &info);

}  // namespace fv
