#include "platform/dataview/model/text_pool.h"

#include "platform/dataview/model/text_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace fv;

namespace {

TextPool::Id added(TextPool &pool, const QString &text) {
    const std::optional<TextPool::Id> id = pool.add(text);
    EXPECT_TRUE(id.has_value());
    return id.value_or(0);
}

// A text the pool holds is not held again, whether it came as UTF-16 or UTF-8, and reads back
// as given; Latin-1 and UTF-16 texts of the same letters are different texts.
TEST(TextPoolTest, HoldsEachTextOnce) {
    TextPool pool;
    const QString texts[] = {"ANA", "", "Ωmega", "ANA ", "ÂNGELA", "Ωmega", "ANA", "", "ÂNGELA"};
    std::vector<TextPool::Id> ids;
    for (const QString &text : texts)
        ids.push_back(added(pool, text));
    EXPECT_EQ(pool.count(), 5u);
    EXPECT_EQ(ids[6], ids[0]);
    EXPECT_EQ(ids[7], ids[1]);
    EXPECT_EQ(ids[5], ids[2]);
    EXPECT_EQ(ids[8], ids[4]);
    EXPECT_EQ(pool.addUtf8("\xC3\x82NGELA"), ids[4]);
    EXPECT_EQ(pool.addUtf8("\xCE\xA9mega"), ids[2]);
    EXPECT_NE(added(pool, "ANA\u0100"), added(pool, "ANA\u00C0"));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(pool.string(ids[i]), texts[i]) << i;
        EXPECT_EQ(pool.length(ids[i]), static_cast<std::size_t>(texts[i].size())) << i;
        EXPECT_EQ(pool.isWide(ids[i]), texts[i] == "Ωmega") << i;
    }
}

// UTF-16 texts after Latin-1 ones of odd lengths start aligned and read back whole.
TEST(TextPoolTest, ReadsUtf16TextsAfterTextsOfOddLength) {
    TextPool pool;
    const QString texts[] = {"a", "Ω", "abc", "ΩΩ", "", "Ωa", "x"};
    std::vector<TextPool::Id> ids;
    for (const QString &text : texts)
        ids.push_back(added(pool, text));
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(pool.string(ids[i]), texts[i]) << i;
}

// The places follow compareForSort, with texts held twice (once the index went) in one place.
TEST(TextPoolTest, PlacesTextsInTheirSortOrder) {
    const QString texts[] = {"ana maria",
                             "ANA MARIA",
                             "ÂNGELA",
                             "ANA MARIA DA SILVA SANTOS",
                             "ANA MARIA DA SILVA SANTOZ",
                             "ana maria da silva santos",
                             "",
                             "A",
                             "ZULMIRA",
                             "ANA MARIA DA SÍLVA SANTOS"};
    for (const bool wide : {false, true}) {
        TextPool pool;
        std::vector<TextPool::Id> ids;
        for (const QString &text : texts)
            ids.push_back(added(pool, text));
        if (wide)
            ids.push_back(added(pool, "Ωmega"));
        pool.dropIndex();
        ids.push_back(added(pool, "ÂNGELA"));
        ids.push_back(added(pool, "ÂNGELA"));  // the text added last is still found
        ASSERT_EQ(ids[ids.size() - 1], ids[ids.size() - 2]);
        ASSERT_NE(ids.back(), ids[2]);
        const std::vector<std::uint32_t> places = pool.sortPlaces();
        ASSERT_EQ(places.size(), pool.count());
        for (const TextPool::Id a : ids) {
            for (const TextPool::Id b : ids) {
                const int order = pool.compareForSort(a, b);
                EXPECT_EQ(places[a] < places[b], order < 0) << a << "," << b << " wide " << wide;
                EXPECT_EQ(places[a] == places[b], order == 0) << a << "," << b << " wide " << wide;
            }
        }
    }
}

// A column of texts that seldom repeat gives up its index: an early text is then held again.
// One whose texts repeat keeps it.
TEST(TextPoolTest, GivesUpAnIndexThatFindsFewTexts) {
    TextPool distinct;
    const TextPool::Id first = added(distinct, "0");
    for (int i = 1; i < 70000; ++i)
        added(distinct, QString::number(i));
    EXPECT_NE(added(distinct, "0"), first);

    TextPool repeated;
    for (int i = 0; i < 70000; ++i)
        added(repeated, QString::number(i % 3 == 0 ? i : i % 100));
    EXPECT_EQ(added(repeated, "5"), added(repeated, "5"));
    const std::size_t count = repeated.count();
    added(repeated, "7");
    EXPECT_EQ(repeated.count(), count);
}

}  // namespace
