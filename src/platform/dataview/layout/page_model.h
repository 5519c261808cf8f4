#pragma once

#include "platform/dataview/model/definition.h"

#include <QLine>
#include <QList>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace fv {

// Laid-out pages: positioned items ready to paint on any device.
//
// Every length here is in thousandths of a centimetre (cm1000) and every position is measured
// from the top-left corner of the paper (the margins are already applied).

// The fonts of a page model, each held once; items refer to them by index so that a painter
// resolves each font once, not per item.
class FontTable {
  public:
    // Index of spec, adding it when new.
    std::uint16_t id(const FontSpec &spec);
    const FontSpec &at(std::uint16_t index) const { return m_fonts.at(index); }
    int size() const { return static_cast<int>(m_fonts.size()); }

  private:
    QList<FontSpec> m_fonts;
};

struct PageItem {
    // Watermark: a text across the box's diagonal from bottom left to top right, light, painted
    // under the items after it; a page's first item.
    enum class Kind : std::uint8_t { Text, Line, Rect, Image, Watermark };

    Kind kind = Kind::Text;
    std::uint16_t font = 0;  // Text: index in the model's FontTable
    // Text, Rect, Image: the box from (x, y) to (x2, y2). Line: from (x, y) to (x2, y2).
    // A Text item is one line of text; its box is that line's box inside the object.
    int x = 0, y = 0, x2 = 0, y2 = 0;
    int textX = 0;  // Text: where the text starts, alignment applied
    int pen = 0;    // Line, Rect: pen width (0 = the thinnest the device draws)
    QString text;   // Text, Watermark: the text shown. Image: the bitmap file's full path

    QRect box() const { return QRect(x, y, x2 - x, y2 - y); }
    QLine line() const { return QLine(x, y, x2, y2); }

    static PageItem textLine(std::uint16_t font, const QRect &box, int textX, QString text);
    static PageItem lineItem(const QLine &line, int pen);
    static PageItem frame(const QRect &box, int pen);
    static PageItem image(const QRect &box, QString path);
    static PageItem watermark(const QRect &box, QString text);
};

struct Page {
    std::vector<PageItem> items;
};

// A place in the pages a reader can go to (a PDF bookmark): where a group starts, named by the
// texts its header shows. Levels count from 0, the outermost group.
struct OutlineEntry {
    int level = 0;
    int page = 0;  // index in the model's pages
    int y = 0;     // cm1000 from the top of the paper
    QString title;
};

struct PageModel {
    QPageLayout pageLayout;               // paper size and orientation; its own margins are zero
    int paperWidth = 0, paperHeight = 0;  // cm1000, in the layout's orientation
    FontTable fonts;
    std::vector<Page> pages;
    std::vector<OutlineEntry> outline;  // every group start that prints a header, in order
    QStringList missingBitmaps;         // full paths of the bitmap files not found, each once
};

}  // namespace fv
