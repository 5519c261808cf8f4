/*
 * Builds the items a page is made of and numbers the fonts they use. The box-shaped kinds share
 * one helper for their corners, while a line keeps its own end points, which may run in any
 * direction.
 */
#include "platform/dataview/layout/page_model.h"

#include <limits>
#include <stdexcept>

namespace fv {

std::uint16_t FontTable::id(const FontSpec &spec) {
    // Fonts are only appended, so an index already stored in an item stays valid as the table
    // grows.
    const qsizetype found = m_fonts.indexOf(spec);
    if (found >= 0)
        return static_cast<std::uint16_t>(found);
    // At 65535 fonts one more still gets index 65535; at 65536 the next index would wrap to 0 and
    // name the wrong font.
    if (m_fonts.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("FontTable: more than 65536 distinct fonts");
    m_fonts.append(spec);
    return static_cast<std::uint16_t>(m_fonts.size() - 1);
}

namespace {

// An item covering a box: its corners are x, y and x2, y2.
PageItem spanning(PageItem::Kind kind, const QRect &box) {
    PageItem item;
    item.kind = kind;
    item.x = box.x();
    item.y = box.y();
    // Not box.right(), which is one less than this in QRect; box() subtracts x again and gets the
    // same width back.
    item.x2 = box.x() + box.width();
    item.y2 = box.y() + box.height();
    return item;
}

}  // namespace

PageItem PageItem::textLine(std::uint16_t font, const QRect &box, int textX, QString text) {
    PageItem item = spanning(Kind::Text, box);
    item.font = font;
    item.textX = textX;
    item.text = std::move(text);
    return item;
}

PageItem PageItem::lineItem(const QLine &line, int pen) {
    PageItem item;
    item.kind = Kind::Line;
    item.x = line.x1();
    item.y = line.y1();
    item.x2 = line.x2();
    item.y2 = line.y2();
    item.pen = pen;
    return item;
}

PageItem PageItem::frame(const QRect &box, int pen) {
    PageItem item = spanning(Kind::Rect, box);
    item.pen = pen;
    return item;
}

PageItem PageItem::image(const QRect &box, QString path) {
    PageItem item = spanning(Kind::Image, box);
    item.text = std::move(path);
    return item;
}

PageItem PageItem::watermark(const QRect &box, QString text) {
    PageItem item = spanning(Kind::Watermark, box);
    item.text = std::move(text);
    return item;
}

}  // namespace fv
