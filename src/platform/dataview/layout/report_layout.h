#pragma once

#include "platform/dataview/layout/band_renderer.h"
#include "platform/dataview/layout/page_model.h"
#include "platform/dataview/model/dataview.h"

namespace fv {

// The paper of a view's page setup; "printer default" paper or orientation take the
// context's default page layout. Its margins are zero: items carry the view's margins.
QPageLayout pageLayoutOf(const PageSetup &setup, const LayoutContext &context);

// Lays out every row of a view into pages, as printed: the header at the top of every page,
// the footer at its bottom, between them the group headers, details, group trailers and the
// summary in order, none split across pages. Row columns of a page's header show the first
// row on the page, those of its footer the last. page() and pageCount() are the page's place
// in the view's pages. A view without rows gives one page with its header and footer. Every
// group header that prints a text is an outline entry at its page and place.
// A control without a data object is a RuntimeError.
PageModel layoutReport(const DataView &view, const LayoutContext &context);

}  // namespace fv
