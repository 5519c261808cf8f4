#include "platform/dataview/layout/band_sequence.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <utility>
#include <vector>

namespace fv {
namespace {

// The sequence written compactly: H<level> group header, D detail, T<level> trailer, S summary,
// each followed by its row.
std::string describe(const std::vector<BandSlot> &slots) {
    std::string out;
    for (const BandSlot &s : slots) {
        if (!out.empty())
            out += ' ';
        switch (s.kind) {
            case BandSlot::Kind::GroupHeader:
                out += 'H';
                out += std::to_string(s.level);
                break;
            case BandSlot::Kind::Detail:
                out += "D";
                break;
            case BandSlot::Kind::GroupTrailer:
                out += 'T';
                out += std::to_string(s.level);
                break;
            case BandSlot::Kind::Summary:
                out += "S";
                break;
        }
        out += ':';
        out += std::to_string(s.row);
    }
    return out;
}

struct SequenceCase {
    const char *name;
    int groups;
    long rows;
    std::vector<int> breaks;  // breakLevel of rows 2..rows (index 0 is row 2)
    std::string expected;
};
void PrintTo(const SequenceCase &c, std::ostream *os) {
    *os << c.name;
}

class BandSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(BandSequenceTest, OrdersBands) {
    const SequenceCase &c = GetParam();
    std::vector<long> asked;
    // Break levels count from 1, with 0 for no change, while slots count levels from 0. Row 1 has
    // no row before it to differ from, so the table starts at row 2, and a question about a row
    // outside it makes at() throw.
    const auto slots = bandSequence(c.groups, c.rows, [&](long row) {
        asked.push_back(row);
        return c.breaks.at(static_cast<std::size_t>(row - 2));
    });
    EXPECT_EQ(describe(slots), c.expected);
    for (long row : asked)
        EXPECT_GE(row, 2);
}

// InnerBreak has breaks {0, 2}: row 2 changes nothing; row 3 changes level 2, so T1:2 closes the
// inner group on its last row and H1:3 opens the next, while the outer group stays open until
// T0:3.
INSTANTIATE_TEST_SUITE_P(
    Cases, BandSequenceTest,
    ::testing::Values(
        SequenceCase{"NoRows", 2, 0, {}, "S:0"},
        SequenceCase{"OneRowTwoLevels", 2, 1, {}, "H0:1 H1:1 D:1 T1:1 T0:1 S:1"},
        SequenceCase{"NoGroups", 0, 3, {0, 0}, "D:1 D:2 D:3 S:3"},
        SequenceCase{"InnerBreak", 2, 3, {0, 2}, "H0:1 H1:1 D:1 D:2 T1:2 H1:3 D:3 T1:3 T0:3 S:3"},
        // An outer change opens the inner level again too.
        SequenceCase{
            "OuterBreak", 2, 2, {1}, "H0:1 H1:1 D:1 T1:1 T0:1 H0:2 H1:2 D:2 T1:2 T0:2 S:2"},
        SequenceCase{"OneLevel", 1, 4, {0, 1, 0}, "H0:1 D:1 D:2 T0:2 H0:3 D:3 D:4 T0:4 S:4"}),
    [](const auto &p) { return std::string(p.param.name); });

struct PagesCase {
    const char *name;
    std::vector<int> heights;
    int body;
    // Index of the first band on each page. The first page exists even without bands, hence {0}
    // for no heights.
    std::vector<std::size_t> expected;
};
void PrintTo(const PagesCase &c, std::ostream *os) {
    *os << c.name;
}

class BreakPagesTest : public ::testing::TestWithParam<PagesCase> {};

TEST_P(BreakPagesTest, StartsPages) {
    EXPECT_EQ(breakPages(GetParam().heights, GetParam().body), GetParam().expected);
}

// MovesWholeBand: 60 + 50 is over 100, so band 1 starts a page, where 50 + 40 still fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakPagesTest,
    ::testing::Values(PagesCase{"Nothing", {}, 100, {0}}, PagesCase{"ExactFit", {50, 50}, 100, {0}},
                      PagesCase{"MovesWholeBand", {60, 50, 40}, 100, {0, 1}},
                      PagesCase{"ZeroHeightsTakeNoRoom", {100, 0, 0}, 100, {0}},
                      // A band taller than the page stands alone instead of looping.
                      PagesCase{"TallerThanPage", {30, 150, 30}, 100, {0, 1, 2}},
                      // The 23.9 cm form: one detail per page.
                      PagesCase{"HalfPageDetails", {23944, 23944, 23944}, 24846, {0, 1, 2}}),
    [](const auto &p) { return std::string(p.param.name); });

// Runs of equal bands added at once break as the same bands added one by one: runs that fill
// pages exactly, cross several pages, start on a part-filled page, follow a band taller than
// the page or take no room.
TEST(PageBreakerTest, RunsBreakAsSingleBands) {
    const struct {
        int body;
        std::vector<std::pair<int, std::size_t>> runs;  // height, count
    } cases[] = {
        {100, {{25, 8}}},          {100, {{30, 10}}},
        {100, {{60, 1}, {30, 7}}}, {100, {{150, 1}, {0, 3}, {40, 5}}},
        {100, {{0, 4}, {100, 3}}}, {100, {{120, 3}, {10, 25}}},
        {24846, {{23944, 4}}},     {90, {{20, 3}, {45, 1}, {20, 9}, {90, 2}}},
    };
    for (const auto &c : cases) {
        PageBreaker pages(c.body);
        std::vector<int> heights;
        for (const auto &[height, count] : c.runs) {
            pages.add(height, count);
            heights.insert(heights.end(), count, height);
        }
        EXPECT_EQ(pages.starts(), breakPages(heights, c.body)) << "body " << c.body;
    }
}

}  // namespace
}  // namespace fv
