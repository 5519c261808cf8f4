/*
 * Flattens a report into one ordered run of band slots, finds the compiled band behind a slot, and
 * breaks a run of band heights into pages. A slot holds only kind, level and row, so breaking
 * works on heights alone, and the page starts it yields are indexes into the same run.
 */
#include "platform/dataview/layout/band_sequence.h"

#include <algorithm>

namespace fv {

std::vector<BandSlot> bandSequence(int groupCount, long rowCount,
                                   const std::function<int(long row)> &breakLevel) {
    std::vector<BandSlot> slots;
    // Two bands a row is only a starting size when there are groups; the vector grows if breaks
    // add more.
    slots.reserve(static_cast<std::size_t>(rowCount) * (groupCount > 0 ? 2 : 1) + 1);
    auto trailers = [&](int fromLevel, long lastRow) {
        for (int level = groupCount - 1; level >= fromLevel; --level)
            slots.push_back({BandSlot::Kind::GroupTrailer, level, lastRow});
    };
    for (long row = 1; row <= rowCount; ++row) {
        int opens = 0;  // first level (0-based) that opens a group at this row
        if (row > 1) {
            const int level = groupCount > 0 ? breakLevel(row) : 0;
            // Turns the 1-based level into a 0-based one. With three groups and breakLevel(5) ==
            // 2, opens is 1: trailers 2 and 1 print with row 4, then headers 1 and 2 with row 5.
            // Level 0 gives groupCount, so neither loop runs.
            opens = level > 0 ? level - 1 : groupCount;
            trailers(opens, row - 1);
        }
        for (int level = opens; level < groupCount; ++level)
            slots.push_back({BandSlot::Kind::GroupHeader, level, row});
        slots.push_back({BandSlot::Kind::Detail, 0, row});
    }
    // Without rows no group was opened, so only the summary remains, with row 0.
    if (rowCount > 0)
        trailers(0, rowCount);
    slots.push_back({BandSlot::Kind::Summary, 0, rowCount});
    return slots;
}

const CompiledBand &bandOf(const CompiledView &view, const BandSlot &slot) {
    switch (slot.kind) {
        case BandSlot::Kind::GroupHeader:
            return view.groups.at(slot.level).header;
        case BandSlot::Kind::GroupTrailer:
            return view.groups.at(slot.level).trailer;
        case BandSlot::Kind::Summary:
            return view.summary;
        case BandSlot::Kind::Detail:
            break;
    }
    return view.detail;
}

std::vector<std::size_t> breakPages(const std::vector<int> &heights, int bodyHeight) {
    PageBreaker pages(bodyHeight);
    for (const int height : heights)
        pages.add(height);
    return pages.starts();
}

void PageBreaker::add(int height, std::size_t count) {
    while (count > 0) {
        // A page with nothing used takes the band whatever its height, so a band taller than the
        // body cannot leave an empty page before it.
        if (m_used > 0 && m_used + height > m_body) {
            m_starts.push_back(m_next);
            m_used = 0;
        }
        // This band goes on the page, then those after it while they fit.
        const long long room = m_body - m_used - height;
        // With body 100, 30 used and ten bands of 20, room is 50 and fit is 1 + 50 / 20 = 3; the
        // other seven go round again. A height of 0 would divide by zero, and all such bands fit
        // anyway.
        const std::size_t fit =
            height > 0 ? 1 + static_cast<std::size_t>(std::max(0LL, room) / height) : count;
        const std::size_t placed = std::min(fit, count);
        m_used += static_cast<long long>(height) * static_cast<long long>(placed);
        m_next += placed;
        count -= placed;
    }
}

}  // namespace fv
