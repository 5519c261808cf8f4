#pragma once

#include "platform/dataview/layout/page_model.h"
#include "platform/dataview/render/document_info.h"
#include "platform/result.h"

#include <QString>

#include <vector>

namespace fv {

// The step after QPdfWriter, which writes neither an outline nor an author or a subject: an
// incremental update (PDF 1.4, 3.4.5) appended to the file QPdfWriter wrote adds the outline
// (bookmarks, shown when the file opens; each entry goes to its page at its place, nested by
// level) and the document information. Only the trailer, the catalog, the information
// dictionary and the pages an entry goes to are read, and the painted file is neither copied
// nor rewritten, so that finishing costs little beside painting whatever the number of pages.
// The outline's pages count from the file's first. An error says what failed; a file that is not
// one QPdfWriter wrote is left as it was, and one whose update could not be written whole is to
// be discarded.
Result<void> finishPdf(const QString &file, const std::vector<OutlineEntry> &outline,
                       const DocumentInfo &info);

}  // namespace fv
