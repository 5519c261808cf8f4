/*
 * Shows laid-out pages one at a time, drawn on a sheet widget inside a scroll area. The
 * constructor flattens the documents into one list of page references and connects the controls to
 * slots that change the current page or the zoom. Those slots end in refresh(), which redraws the
 * sheet and brings the controls into line with the new state. The references point into
 * m_documents, so that vector must stay unchanged for as long as the preview lives.
 */
#include "platform/dataview/render/print_preview.h"

#include "platform/dataview/render/item_painter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fv {

namespace {
constexpr qreal kMinZoom = 0.25;
constexpr qreal kMaxZoom = 4.0;
constexpr int kZoomPresets[] = {50, 75, 100, 125, 150, 200};
}  // namespace

// The sheet of paper that shows one page.
class PreviewPage : public QWidget {
  public:
    explicit PreviewPage(QWidget *parent) : QWidget(parent) {
        // Qt no longer clears the background with this attribute, so paintEvent has to fill the
        // whole widget itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void show(const PageModel *document, const Page *page, qreal zoom) {
        m_document = document;
        m_page = page;
        // Paper sizes are in thousandths of a centimetre, 2540 to the inch. At 96 dpi and zoom
        // 1.0, a width of 21000 gives 21000 * 96 / 2540, or 794 pixels.
        m_scale = zoom * logicalDpiX() / 2540.0;
        const QSize size = document ? QSize(qRound(document->paperWidth * m_scale),
                                            qRound(document->paperHeight * m_scale))
                                    : QSize(0, 0);
        setFixedSize(size);
        // Turning to a page of the same size leaves the fixed size as it was, which alone would
        // cause no repaint.
        QWidget::update();
    }

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!m_document || !m_page)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        ItemPainter items(painter, m_document->fonts, m_scale);
        items.paint(*m_page);
    }

  private:
    const PageModel *m_document = nullptr;
    const Page *m_page = nullptr;
    qreal m_scale = 1.0;
};

PrintPreview::PrintPreview(std::vector<PageModel> documents, QWidget *parent)
    : QWidget(parent), m_documents(std::move(documents)) {
    // Both loops go by reference over the member, not the moved-from parameter: pointers to copies
    // would dangle.
    for (const PageModel &document : m_documents) {
        for (const Page &page : document.pages)
            m_pages.push_back({&document, &page});
    }

    m_previous = new QToolButton(this);
    m_previous->setText(QStringLiteral("< Anterior"));
    m_next = new QToolButton(this);
    m_next->setText(QStringLiteral("Próxima >"));
    // The page typed is shown once confirmed, not at each digit.
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pagina"));
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setPrefix(QStringLiteral("Página "));
    m_pageBox->setSuffix(QStringLiteral(" de %1").arg(pageCount()));
    // Without pages the range is 0 to 0, which lets the field hold the 0 that refresh() sets.
    m_pageBox->setRange(std::min(1, pageCount()), pageCount());
    auto *print = new QToolButton(this);
    print->setText(QStringLiteral("Imprimir..."));
    print->setObjectName(QStringLiteral("imprimir"));
    auto *fit = new QToolButton(this);
    fit->setText(QStringLiteral("Página inteira"));
    fit->setObjectName(QStringLiteral("pagina_inteira"));
    auto *zoomOutButton = new QToolButton(this);
    zoomOutButton->setText(QStringLiteral("-"));
    auto *zoomInButton = new QToolButton(this);
    zoomInButton->setText(QStringLiteral("+"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setAccessibleName(QStringLiteral("Ampliação"));
    m_zoomBox->setEditable(true);
    // Each item carries its factor as data, 0.75 for "75%", so a choice from the list needs no
    // parsing.
    for (int percent : kZoomPresets)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);

    auto *bar = new QHBoxLayout;
    bar->addWidget(print);
    bar->addSpacing(12);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_next);
    bar->addStretch();
    bar->addWidget(zoomOutButton);
    bar->addWidget(m_zoomBox);
    bar->addWidget(zoomInButton);
    bar->addWidget(fit);

    m_sheet = new PreviewPage(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_sheet);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll);

    connect(print, &QToolButton::clicked, this, &PrintPreview::printRequested);
    connect(fit, &QToolButton::clicked, this, &PrintPreview::fitToPage);
    // Shortcuts, so that the pages turn before the scroll area takes the keys to scroll.
    // A field being edited keeps Home and End for its text.
    const std::pair<Qt::Key, void (PrintPreview::*)()> turns[] = {
        {Qt::Key_PageDown, &PrintPreview::nextPage},
        {Qt::Key_PageUp, &PrintPreview::previousPage},
        {Qt::Key_Home, &PrintPreview::firstPage},
        {Qt::Key_End, &PrintPreview::lastPage},
    };
    for (const auto &[key, turn] : turns) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        // The keys work while the focus is in the preview or one of its children, not elsewhere in
        // the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, turn);
    }
    connect(m_pageBox, &QSpinBox::valueChanged, this, &PrintPreview::setCurrentPage);
    connect(m_previous, &QToolButton::clicked, this, &PrintPreview::previousPage);
    connect(m_next, &QToolButton::clicked, this, &PrintPreview::nextPage);
    connect(zoomInButton, &QToolButton::clicked, this, &PrintPreview::zoomIn);
    connect(zoomOutButton, &QToolButton::clicked, this, &PrintPreview::zoomOut);
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toReal()); });
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const qreal percent = m_zoomBox->currentText().remove(u'%').trimmed().toDouble(&ok);
        setZoom(ok ? percent / 100.0 : m_zoom);
    });

    // Set directly because setCurrentPage() returns early without pages, and refresh() must run in
    // that case too.
    m_current = m_pages.empty() ? 0 : 1;
    refresh();
}

// QWidget's destructor deletes the sheet after m_documents is gone, so the sheet must not use its
// page pointers while being destroyed.
PrintPreview::~PrintPreview() = default;

void PrintPreview::setCurrentPage(int page) {
    if (m_pages.empty())
        return;
    // nextPage() and previousPage() rely on this clamp: on page 5 of 5, next asks for 6, gets 5
    // and stops below without a signal. The check for no pages comes first because std::clamp
    // needs a lower bound no greater than the upper one.
    page = std::clamp(page, 1, pageCount());
    if (page == m_current)
        return;
    m_current = page;
    refresh();
    Q_EMIT currentPageChanged(m_current);
}

void PrintPreview::setZoom(qreal zoom) {
    // A zoomIn() from 3.5 asks for 4.375 and gets 4.0.
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    refresh();
}

void PrintPreview::fitToPage() {
    const PageModel *document = m_current > 0 ? m_pages[m_current - 1].document : nullptr;
    if (!document || document->paperWidth <= 0 || document->paperHeight <= 0)
        return;
    const qreal pixelsPerCm1000 = m_sheet->logicalDpiX() / 2540.0;
    const QSize room = m_scroll->viewport()->size() - QSize(8, 8);
    // The smaller ratio makes both sides fit. With 794 by 600 pixels of room, a 21000 by 29700
    // page at 96 dpi gives about 1.00 and 0.53, so 0.53 is used.
    setZoom(std::min(room.width() / (document->paperWidth * pixelsPerCm1000),
                     room.height() / (document->paperHeight * pixelsPerCm1000)));
}

void PrintPreview::refresh() {
    const PageRef ref = m_current > 0 ? m_pages[m_current - 1] : PageRef{};
    m_sheet->show(ref.document, ref.page, m_zoom);
    const QString page = QStringLiteral("Página %1 de %2").arg(m_current).arg(pageCount());
    // Otherwise setValue() would emit valueChanged and call setCurrentPage() from inside
    // refresh().
    const QSignalBlocker quiet(m_pageBox);
    m_pageBox->setValue(m_current);
    m_pageBox->setAccessibleName(page);
    m_sheet->setAccessibleName(page);
    m_previous->setEnabled(m_current > 1);
    m_next->setEnabled(m_current < pageCount());
    // Only the text is rounded: two zoomIn() steps from 1.0 make 1.5625 and show 156%.
    m_zoomBox->setEditText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
}

}  // namespace fv
