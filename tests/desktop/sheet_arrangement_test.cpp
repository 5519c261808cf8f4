/*
 * Checks the geometry helpers that place and size sheets, with plain sizes and points and no
 * window. One test holds tiling to rules for one to seven sheets, while the others compare
 * cascades, free places and first sizes with worked results.
 */
#include "platform/host/desktop/sheet_arrangement.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(SheetArrangementTest, TilesFillTheAreaWithoutOverlapping) {
    const QSize area(1200, 700);
    for (int count = 1; count <= 7; ++count) {
        SCOPED_TRACE(count);
        const QList<QRect> tiles = tiledPlaces(area, count);
        ASSERT_EQ(tiles.size(), count);
        // Tiles that lie inside the area, never overlap and add up to its 840000 square pixels can
        // leave no gap, so the sum completes the checks above it.
        qint64 covered = 0;
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(tiles[i]));
            EXPECT_FALSE(tiles[i].isEmpty());
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_FALSE(tiles[i].intersects(tiles[j]));
            covered += qint64{tiles[i].width()} * tiles[i].height();
        }
        EXPECT_EQ(covered, qint64{area.width()} * area.height());
    }
    // Three tiles make two rows of 350; the last one, alone in its row, takes the full 1200.
    EXPECT_EQ(tiledPlaces(area, 3), (QList<QRect>{QRect(0, 0, 600, 350), QRect(600, 0, 600, 350),
                                                  QRect(0, 350, 1200, 350)}));
    EXPECT_TRUE(tiledPlaces(area, 0).isEmpty());
}

TEST(SheetArrangementTest, ACascadeStepsDownInsideTheAreaAndStartsAgain) {
    const QSize area(1000, 600);
    // With a step of 150, the second sheet is cut to the 850 by 450 left beyond (150, 150). The
    // fourth would start at (450, 450) and end at 650, below the 600 of the area, so it goes back
    // to the corner.
    const QList<QRect> places = cascadedPlaces(
        area, {QSize(800, 500), QSize(1500, 900), QSize(300, 200), QSize(300, 200)}, 150);
    EXPECT_EQ(places, (QList<QRect>{QRect(0, 0, 800, 500), QRect(150, 150, 850, 450),
                                    QRect(300, 300, 300, 200), QRect(0, 0, 300, 200)}));
}

TEST(SheetArrangementTest, ANewSheetGoesOffTheSheetsAtItsPlace) {
    EXPECT_EQ(freePlace(QPoint(10, 10), {}, 24), QPoint(10, 10));
    // (10, 10) and (34, 34) are taken, so two steps of 24 lead to (58, 58); (90, 0) is not on that
    // diagonal and blocks nothing.
    EXPECT_EQ(freePlace(QPoint(10, 10), {QPoint(10, 10), QPoint(34, 34), QPoint(90, 0)}, 24),
              QPoint(58, 58));
}

TEST(SheetArrangementTest, AFirstSizeFitsTheScreenWithItsDecoration) {
    struct Case {
        QSize wanted, available, fitted;
    };
    // The 40 for the decoration comes off the available size before the comparison: 1024 by 768
    // leaves 984 by 728, so a height of 760 is cut although it is below 768. Each side is limited
    // by itself, as the last case cuts only the height.
    for (const Case &c : {Case{QSize(1280, 800), QSize(1024, 768), QSize(984, 728)},
                          Case{QSize(1000, 760), QSize(1024, 768), QSize(984, 728)},
                          Case{QSize(1280, 800), QSize(1920, 1080), QSize(1280, 800)},
                          Case{QSize(1280, 800), QSize(1600, 800), QSize(1280, 760)}}) {
        SCOPED_TRACE(c.available.width());
        EXPECT_EQ(fittedFirstSize(c.wanted, c.available, 40), c.fitted);
    }
}

}  // namespace
}  // namespace fv
