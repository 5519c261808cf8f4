#include "platform/host/desktop/application_icon.h"

#include "desktop/qt_application.h"

#include <QImage>

#include <gtest/gtest.h>

namespace fv {
namespace {

// The icon is the program's own, drawn at each size a window asks for, not a theme's.
TEST(ApplicationIconTest, IsBuiltInAtTheSizesWindowsDraw) {
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
        const QImage drawn = icon.pixmap(side).toImage();
        ASSERT_EQ(drawn.size(), QSize(side, side));
        int opaque = 0;  // the drawing, not a blank square
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                opaque += qAlpha(drawn.pixel(x, y)) == 255;
        }
        EXPECT_GT(opaque, side * side / 4) << side;
    }
}

}  // namespace
}  // namespace fv
