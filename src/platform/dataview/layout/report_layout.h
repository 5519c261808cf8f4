#pragma once

#include "platform/dataview/layout/band_renderer.h"
#include "platform/dataview/layout/band_sequence.h"
#include "platform/dataview/layout/page_model.h"
#include "platform/dataview/model/dataview.h"

#include <vector>

namespace fv {

// The paper of a view's page setup; "printer default" paper or orientation take the
// context's default page layout. Its margins are zero: items carry the view's margins.
QPageLayout pageLayoutOf(const PageSetup &setup, const LayoutContext &context);

// The height (cm1000) of a printed page's body, between the header under the top margin and the
// footer above the bottom margin: where the other bands are broken into pages.
int pageBodyHeight(const CompiledView &view, const QPageLayout &paper,
                   const BandRenderer &renderer);

// The pages of one view as layoutReport lays them out, made one at a time: the bands are broken
// into pages when it is built, from their heights alone, and the items of a page are made when
// asked, so that a printer or a PDF takes each page as it is laid out and none is held. The
// view must outlive it, unchanged. A control without a data object is a RuntimeError.
class ReportPages {
  public:
    ReportPages(const DataView &view, const LayoutContext &context);
    ReportPages(const ReportPages &) = delete;
    ReportPages &operator=(const ReportPages &) = delete;

    const QPageLayout &pageLayout() const { return m_pageLayout; }
    int paperWidth() const { return m_paperWidth; }    // cm1000, in the layout's orientation
    int paperHeight() const { return m_paperHeight; }  // cm1000
    int pageCount() const { return static_cast<int>(m_starts.size()); }
    // The bands printed between the page headers and footers, in order, and the first of them on
    // every page: what a page shows besides its header and footer.
    const std::vector<BandSlot> &slots() const { return m_slots; }
    const std::vector<std::size_t> &pageStarts() const { return m_starts; }
    // The fonts of the pages made so far.
    const FontTable &fonts() const { return m_fonts; }
    // The bitmaps the pages made so far looked up and did not find.
    const MissingBitmaps &missingBitmaps() const { return m_renderer.missingBitmaps(); }

    // Appends the items of page (from 0) to items, and to outline the group headers on it that
    // print a text, at that page.
    void layout(int page, std::vector<PageItem> &items, std::vector<OutlineEntry> &outline);

  private:
    const CompiledView &m_cv;
    QPageLayout m_pageLayout;
    int m_paperWidth = 0, m_paperHeight = 0;
    FontTable m_fonts;
    BandRenderer m_renderer;
    bool m_demoMark = false;
    int m_left = 0, m_headerTop = 0, m_footerTop = 0, m_bodyTop = 0;
    std::vector<BandSlot> m_slots;
    std::vector<int> m_heights;         // per slot, cm1000
    std::vector<std::size_t> m_starts;  // first slot of every page
};

// Lays out every row of a view into pages, as printed: the header at the top of every page,
// the footer at its bottom, between them the group headers, details, group trailers and the
// summary in order, none split across pages. Row columns of a page's header show the first
// row on the page, those of its footer the last. page() and pageCount() are the page's place
// in the view's pages. A view without rows gives one page with its header and footer. Every
// group header that prints a text is an outline entry at its page and place, and every bitmap
// not found in the context's folder is named in the model's missingBitmaps. With the context's
// demoMark every page begins with the demo mark as a watermark across the paper.
// A control without a data object is a RuntimeError.
PageModel layoutReport(const DataView &view, const LayoutContext &context);

}  // namespace fv
