#pragma once

#include "platform/dataview/layout/page_model.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointF>

#include <vector>

namespace fv {

// The light grey a watermark is filled with.
inline constexpr QRgb kWatermarkGrey = qRgb(0xD0, 0xD0, 0xD0);

// Paints page items with a QPainter. scale is device pixels per cm1000 (a printer at 1200 dpi:
// 1200 / 2540; a screen preview: its zoom times logicalDpi / 2540). Positions are taken from
// the painter's origin plus offset, in cm1000; the painter's own transform is left alone.
// Fonts are resolved once per font of the table, bitmaps loaded once per file; a bitmap that
// cannot be read draws nothing. A watermark is drawn as the outline of its letters filled in a
// light grey, so that it shows under the items painted after it and is no text of the page.
class ItemPainter {
  public:
    ItemPainter(QPainter &painter, const FontTable &fonts, qreal scale);

    // The colour of the texts and lines painted from now on; black unless set.
    void setInk(const QColor &ink);

    void paint(const Page &page, QPointF offset = {});
    void paint(const std::vector<PageItem> &items, QPointF offset = {});
    void paint(const PageItem &item, QPointF offset = {});

  private:
    struct ResolvedFont {
        QFont font;
        qreal ascent = 0;  // device pixels
        bool ready = false;
    };
    const ResolvedFont &font(std::uint16_t index);
    const QImage &image(const QString &path);
    void paintWatermark(const PageItem &item, QPointF offset);
    void setPen(int width);

    QPainter &m_painter;
    const FontTable &m_fonts;
    qreal m_scale;
    std::vector<ResolvedFont> m_resolved;  // by font index, filled on first use
    int m_currentFont = -1;
    int m_currentPen = -1;
    QColor m_ink = Qt::black;
    QHash<QString, QImage> m_images;
};

}  // namespace fv
