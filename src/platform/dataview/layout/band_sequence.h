#pragma once

#include "platform/dataview/model/compiled_view.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace fv {

// The bands a report prints between its page headers and footers, in order: for each row the
// headers of the groups it opens, its detail, then the trailers of the groups it closes; the
// summary last. Group levels are numbered from 0 (outermost).
struct BandSlot {
    enum class Kind : std::uint8_t { GroupHeader, Detail, GroupTrailer, Summary };
    Kind kind = Kind::Detail;
    int level = 0;  // group bands: the group level
    long row = 0;   // the row shown: a group header's first row, a trailer's last row, the
                    // summary's last row (0 when there are no rows)
};

// breakLevel(row) gives the outermost level (1-based) that opens a new group at row, 0 when
// none does (DataView::groupBreakLevel); it is asked for rows 2..rowCount, since the first row
// opens every level.
std::vector<BandSlot> bandSequence(int groupCount, long rowCount,
                                   const std::function<int(long row)> &breakLevel);

const CompiledBand &bandOf(const CompiledView &view, const BandSlot &slot);

// Breaks bands of the given heights into pages of bodyHeight: a band goes to the next page
// when it does not fit in what is left of the current one; a band taller than a whole page
// stands alone on its page. Returns the index of the first band of every page; there is always
// at least one page, starting at 0.
std::vector<std::size_t> breakPages(const std::vector<int> &heights, int bodyHeight);

// The same breaking, band after band as they are added.
class PageBreaker {
  public:
    explicit PageBreaker(int bodyHeight) : m_body(bodyHeight) {}
    // count bands of the same height, one after the other: worked out a page at a time.
    void add(int height, std::size_t count = 1);
    const std::vector<std::size_t> &starts() const { return m_starts; }

  private:
    int m_body;
    long long m_used = 0;    // of the current page
    std::size_t m_next = 0;  // the index of the next band added
    std::vector<std::size_t> m_starts{0};
};

}  // namespace fv
