#pragma once

#include "platform/dataview/layout/page_model.h"
#include "platform/dataview/render/document_info.h"

#include <QString>

#include <vector>

namespace fv {

// The step after QPdfWriter, which writes neither an outline nor an author or a subject: the
// file written at input is read with qpdf, given the outline (bookmarks, shown when the file
// opens; each entry goes to its page at its place, nested by level) and the document
// information, and written anew at output. The outline's pages count from the file's first.
// Returns what failed, empty when output was written.
QString finishPdf(const QString &input, const QString &output,
                  const std::vector<OutlineEntry> &outline, const DocumentInfo &info);

}  // namespace fv
