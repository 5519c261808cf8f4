/*
 * Turns laid-out page items into QPainter calls, converting cm1000 to device pixels by one scale
 * factor. Each item is dispatched on its kind; texts and lines go through small caches of the
 * current font and pen, so that the painter is touched only on a change. Those caches assume that
 * nobody else changes the painter's font or pen between calls. Resolved fonts and loaded images
 * are kept for the painter object's lifetime.
 */
#include "platform/dataview/render/item_painter.h"

#include "platform/dataview/layout/fonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <cmath>

namespace fv {

ItemPainter::ItemPainter(QPainter &painter, const FontTable &fonts, qreal scale)
    : m_painter(painter), m_fonts(fonts), m_scale(scale) {
    m_painter.setBrush(Qt::NoBrush);
}

void ItemPainter::paint(const Page &page, QPointF offset) {
    paint(page.items, offset);
}

void ItemPainter::paint(const std::vector<PageItem> &items, QPointF offset) {
    for (const PageItem &item : items)
        paint(item, offset);
}

void ItemPainter::paint(const PageItem &item, QPointF offset) {
    const qreal s = m_scale;
    const qreal ox = offset.x(), oy = offset.y();
    switch (item.kind) {
        case PageItem::Kind::Text: {
            const ResolvedFont &f = font(item.font);
            if (m_currentFont != item.font) {
                m_painter.setFont(f.font);
                m_currentFont = item.font;
            }
            setPen(0);
            // drawText places the baseline, while item.y is the top of the text, hence the ascent.
            // It is already in device pixels and must not be scaled again.
            m_painter.drawText(QPointF((ox + item.textX) * s, (oy + item.y) * s + f.ascent),
                               item.text);
            break;
        }
        case PageItem::Kind::Line:
            setPen(item.pen);
            m_painter.drawLine(QLineF((ox + item.x) * s, (oy + item.y) * s, (ox + item.x2) * s,
                                      (oy + item.y2) * s));
            break;
        case PageItem::Kind::Rect:
            setPen(item.pen);
            m_painter.drawRect(QRectF((ox + item.x) * s, (oy + item.y) * s, (item.x2 - item.x) * s,
                                      (item.y2 - item.y) * s));
            break;
        case PageItem::Kind::Image:
            if (const QImage &img = image(item.text); !img.isNull())
                m_painter.drawImage(QRectF((ox + item.x) * s, (oy + item.y) * s,
                                           (item.x2 - item.x) * s, (item.y2 - item.y) * s),
                                    img);
            break;
        case PageItem::Kind::Watermark:
            paintWatermark(item, offset);
            break;
    }
}

void ItemPainter::paintWatermark(const PageItem &item, QPointF offset) {
    const qreal s = m_scale;
    const QRectF box((offset.x() + item.x) * s, (offset.y() + item.y) * s, (item.x2 - item.x) * s,
                     (item.y2 - item.y) * s);
    QFont font = resolveFont(FontSpec{QStringLiteral("Arial"), 10, true});
    font.setPixelSize(1000);  // measured at this size, then scaled to the diagonal
    QPainterPath letters;
    letters.addText(0, 0, font, item.text);
    const QRectF shape = letters.boundingRect();
    // A text without visible letters has an empty outline; leaving here also keeps the division by
    // its width below from being by zero.
    if (shape.isEmpty() || box.isEmpty())
        return;
    // Along the diagonal, three fifths of its length.
    const qreal diagonal = std::hypot(box.width(), box.height());
    // For a box of 3000 by 4000 pixels the diagonal is 5000 and the text 3000 long; letters 6000
    // wide get factor 0.5.
    const qreal factor = diagonal * 0.6 / shape.width();
    QTransform placed;
    placed.translate(box.center().x(), box.center().y());
    // Device y grows downwards, so the negative angle makes the text rise to the right. The
    // transform applies to the letters in reverse order of these calls: centred on the origin,
    // scaled, turned, then moved to the box's centre.
    placed.rotateRadians(-std::atan2(box.height(), box.width()));
    placed.scale(factor, factor);
    placed.translate(-shape.center().x(), -shape.center().y());
    m_painter.save();
    m_painter.fillPath(placed.map(letters), QColor(kWatermarkGrey));
    m_painter.restore();
}

const ItemPainter::ResolvedFont &ItemPainter::font(std::uint16_t index) {
    // The font table may have grown since the last call. Resizing can move the slots, so a
    // reference returned earlier does not outlive it.
    if (index >= m_resolved.size())
        m_resolved.resize(static_cast<std::size_t>(m_fonts.size()));
    ResolvedFont &slot = m_resolved[index];
    if (!slot.ready) {
        // A point on the device is logicalDpiY / 72 pixels; the layout's point is 2540 / 72
        // cm1000, so that many pixels times the scale.
        QPaintDevice *device = m_painter.device();
        const FontSpec &spec = m_fonts.at(index);
        QFont f = resolveFont(spec);
        // A 10 point font in a preview at zoom 2 and 96 dpi has scale 2 * 96 / 2540, which gives
        // 20 points here; on a 1200 dpi device at scale 1200 / 2540 it stays 10.
        f.setPointSizeF(spec.size * m_scale * 2540.0 / device->logicalDpiY());
        slot.font = QFont(f, device);
        slot.ascent = QFontMetricsF(slot.font, device).ascent();
        slot.ready = true;
    }
    return slot;
}

const QImage &ItemPainter::image(const QString &path) {
    auto it = m_images.constFind(path);
    // A failed load is stored too, as a null image, so an unreadable file is not tried again for
    // each item.
    if (it == m_images.constEnd())
        it = m_images.insert(path, QImage(path));
    return *it;
}

void ItemPainter::setInk(const QColor &ink) {
    if (ink == m_ink)
        return;
    m_ink = ink;
    // No width equals -1, so the next setPen builds a pen in the new colour even when the width is
    // unchanged.
    m_currentPen = -1;
}

void ItemPainter::setPen(int width) {
    if (width == m_currentPen)
        return;
    QPen pen(m_ink);
    pen.setWidthF(width * m_scale);  // 0: cosmetic, the thinnest line the device draws
    m_painter.setPen(pen);
    m_currentPen = width;
}

}  // namespace fv
