/*
 * Checks what ItemPainter puts on a page by painting items into an in-memory image and reading the
 * pixels back. Each test starts from a blank white sheet and paints inside an inner scope, so the
 * QPainter has ended before any pixel is read. It then counts ink in whole areas or samples single
 * points. An item's coordinate times kScale gives its pixel, so 2000 lands on pixel 20.
 */
#include "platform/dataview/render/item_painter.h"

#include "layout/view_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace fv {
namespace {

// A 10 x 10 cm white sheet at one pixel per 0.1 mm (0.01 pixel per cm1000).
constexpr qreal kScale = 0.01;

QImage sheet() {
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    return image;
}

// Number of pixels in the rectangle (pixels) that are not white.
int inked(const QImage &image, const QRect &rect) {
    // Any shade other than pure white counts, so antialiased edges are ink too. The rectangle must
    // lie within the image.
    int count = 0;
    // QRect's bottom() and right() are inclusive (top + height - 1), hence the <= in both loops.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

QColor colourAt(const QImage &image, int x, int y) {
    return QColor(image.pixel(x, y));
}

TEST(ItemPainter, TextStandsInItsLineBox) {
    FontTable fonts;
    FontSpec spec;
    spec.size = 20;
    const std::uint16_t font = fonts.id(spec);
    QImage image = sheet();
    {
        QPainter painter(&image);
        ItemPainter items(painter, fonts, kScale);
        items.paint(PageItem::textLine(font, QRect(2000, 2000, 30000, 1000), 2000,
                                       QStringLiteral("Ferrovane")));
    }
    // 20 points is about 7 mm: ink within the line box, and none above or left of it.
    EXPECT_GT(inked(image, QRect(20, 20, 300, 10)), 100);
    // The line box starts at pixel 20. This area covers rows 0 to 18, which leaves row 19 as a
    // margin of one pixel; the next check does the same for columns.
    EXPECT_EQ(inked(image, QRect(0, 0, 1000, 19)), 0);
    EXPECT_EQ(inked(image, QRect(0, 0, 19, 1000)), 0);
    EXPECT_EQ(inked(image, QRect(0, 40, 1000, 960)), 0);
}

TEST(ItemPainter, LinesAndFramesAtScaleWithOffset) {
    FontTable fonts;
    QImage image = sheet();
    {
        QPainter painter(&image);
        ItemPainter items(painter, fonts, kScale);
        // With the offset of 1000 added, the line runs at y = 6000, which is pixel row 60, from x
        // = 10 to 510. The frame's corner at 61000 falls on pixel 610, and a width of 100 is one
        // pixel.
        std::vector<PageItem> page = {PageItem::lineItem(QLine(0, 5000, 50000, 5000), 100),
                                      PageItem::frame(QRect(60000, 60000, 20000, 20000), 100)};
        items.paint(page, QPointF(1000, 1000));
    }
    EXPECT_EQ(colourAt(image, 300, 60), QColor(Qt::black));   // the line, 1 mm thick
    EXPECT_EQ(colourAt(image, 700, 610), QColor(Qt::black));  // the frame's top edge
    EXPECT_EQ(colourAt(image, 710, 710), QColor(Qt::white));  // a frame is not filled
    EXPECT_EQ(colourAt(image, 300, 80), QColor(Qt::white));
}

TEST(ItemPainter, ImagesFillTheirBoxAndMissingOnesDrawNothing) {
    QTemporaryDir folder;
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const QString path = folder.filePath(QStringLiteral("logo.bmp"));
    // If saving failed, the first image would be as absent as the second and the blue checks would
    // mislead.
    ASSERT_TRUE(logo.save(path, "BMP"));
    FontTable fonts;
    QImage image = sheet();
    {
        QPainter painter(&image);
        ItemPainter items(painter, fonts, kScale);
        items.paint(PageItem::image(QRect(10000, 10000, 20000, 10000), path));
        items.paint(PageItem::image(QRect(50000, 50000, 20000, 10000),
                                    folder.filePath(QStringLiteral("nenhum.bmp"))));
    }
    // The box covers pixels 100 to 299 across and 100 to 199 down. Blue near both opposite corners
    // shows that the square logo is stretched to the 2:1 box and not fitted inside it.
    EXPECT_EQ(colourAt(image, 101, 101), QColor(Qt::blue));
    EXPECT_EQ(colourAt(image, 298, 198), QColor(Qt::blue));
    EXPECT_EQ(colourAt(image, 302, 150), QColor(Qt::white));
    EXPECT_EQ(inked(image, QRect(500, 500, 200, 100)), 0);
}

}  // namespace
}  // namespace fv
