#pragma once

#include "platform/dataview/layout/page_model.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <functional>
#include <vector>

namespace fv {

// Documents to paint, one after another, each page given when it is painted: made then (a
// print job's views) or held (laid-out page models).
class PageSource {
  public:
    virtual ~PageSource() = default;
    virtual int documentCount() const = 0;
    virtual QPageLayout pageLayout(int document) const = 0;
    virtual int pageCount(int document) const = 0;
    // The fonts of a document's pages; they may grow as its pages are made.
    virtual const FontTable &fonts(int document) const = 0;
    // A page, in order: valid until the next call.
    virtual const Page &page(int document, int page) = 0;
};

// Laid-out page models as a page source.
class PageModels final : public PageSource {
  public:
    explicit PageModels(const std::vector<PageModel> &documents) : m_documents(documents) {}
    int documentCount() const override { return static_cast<int>(m_documents.size()); }
    QPageLayout pageLayout(int document) const override { return m_documents[document].pageLayout; }
    int pageCount(int document) const override {
        return static_cast<int>(m_documents[document].pages.size());
    }
    const FontTable &fonts(int document) const override { return m_documents[document].fonts; }
    const Page &page(int document, int page) override { return m_documents[document].pages[page]; }

  private:
    const std::vector<PageModel> &m_documents;
};

// Paints documents page by page with a painter already active on a paged device (a QPdfWriter,
// or a QPrinter set to full page) that stands on a fresh page with the first document's page
// layout. Page layouts have zero margins, so the origin is the paper's corner; each further
// document starts a new page with its own layout. progress is told (0, total) first and
// (done, total) after every page; returning false stops. The caller ends the painter (or
// aborts the device first when the result is not Done).
enum class OutputResult { Done, Cancelled, Failed };
OutputResult paintDocuments(QPainter &painter, QPagedPaintDevice &device, PageSource &documents,
                            const std::function<bool(int done, int total)> &progress);

}  // namespace fv
