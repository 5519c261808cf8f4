#pragma once

#include "platform/dataview/layout/page_model.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace fv {

class PreviewPage;

// Print preview of laid-out documents (a print job's, or one view's): one page at a time on
// a white sheet, with page navigation (the buttons, the page field "Página N de M", Page Up and
// Page Down, Home and End), zoom (fit to page among them) and a print button, which asks the
// host to print (printRequested). The host opens it as it sees fit.
class PrintPreview : public QWidget {
    Q_OBJECT
  public:
    explicit PrintPreview(std::vector<PageModel> documents, QWidget *parent = nullptr);
    ~PrintPreview() override;

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    int currentPage() const { return m_current; }  // from 1; 0 when there is none
    qreal zoom() const { return m_zoom; }          // 1.0: the paper's real size

  public Q_SLOTS:
    void setCurrentPage(int page);  // clamped to 1..pageCount()
    void nextPage() { setCurrentPage(m_current + 1); }
    void previousPage() { setCurrentPage(m_current - 1); }
    void firstPage() { setCurrentPage(1); }
    void lastPage() { setCurrentPage(pageCount()); }
    void setZoom(qreal zoom);  // clamped to 0.25..4
    void zoomIn() { setZoom(m_zoom * 1.25); }
    void zoomOut() { setZoom(m_zoom / 1.25); }
    // The zoom that shows the whole page in the space the preview gives it.
    void fitToPage();

  Q_SIGNALS:
    void currentPageChanged(int page);
    void printRequested();

  private:
    struct PageRef {
        const PageModel *document = nullptr;
        const Page *page = nullptr;
    };
    void refresh();

    std::vector<PageModel> m_documents;
    std::vector<PageRef> m_pages;  // every page of every document, in order
    int m_current = 0;
    qreal m_zoom = 1.0;
    PreviewPage *m_sheet = nullptr;
    QScrollArea *m_scroll = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
};

}  // namespace fv
