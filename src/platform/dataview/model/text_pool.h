#pragma once

#include "platform/dataview/model/pod_buffer.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace fv {

// The texts of one column of a row buffer, one after another in one block, known by their
// number: a text whose characters are all Latin-1 takes one byte a character, any other two
// (UTF-16). Adding the text added last, or one the pool's index holds, gives that text's number
// instead of holding it again. The index goes when it finds less than one text in four of the
// first it is asked for (a column of texts seldom repeated, whose index would cost more than
// it saves), or when dropped. Texts are added, never removed one by one; the pool is emptied
// whole.
class TextPool {
  public:
    using Id = std::uint32_t;

    // nullopt when the pool cannot grow past 2 GiB or 2^32 texts.
    std::optional<Id> add(QStringView text);
    // The same for a text given as UTF-8, as add of its decoding (invalid bytes as U+FFFD);
    // a Latin-1 one goes from its bytes into the pool without a UTF-16 copy.
    std::optional<Id> addUtf8(QByteArrayView text);
    // Gives back the index's memory; texts added from then on are not looked up.
    void dropIndex();

    std::size_t count() const { return m_ends.size(); }
    // Asks the processor for where a text lies, ahead of its reading.
    void prefetch(Id id) const {
        if (id < m_ends.size())
            __builtin_prefetch(m_ends.data() + (id == 0 ? 0 : id - 1));
    }
    QString string(Id id) const;
    std::size_t length(Id id) const;
    bool isWide(Id id) const { return m_ends[id] & kWide; }

    // By compareForSort, and by UTF-16 code unit (compareUnits).
    int compareForSort(Id a, Id b) const;
    int compareUnits(Id a, Id b) const;
    // The place of each text in the order of compareForSort, from 0, by its number: texts
    // equal in it have one place, and a text before another a smaller one.
    std::vector<std::uint32_t> sortPlaces() const;

    std::size_t bytes() const;
    void shrinkToFit();
    void release();

  private:
    static constexpr std::uint32_t kWide = 0x80000000u;  // in an end: the text is UTF-16

    std::size_t start(Id id) const { return id == 0 ? 0 : m_ends[id - 1] & ~kWide; }
    std::size_t end(Id id) const { return m_ends[id] & ~kWide; }
    // The first byte of a text's units: UTF-16 ones start at an even offset, so that they are
    // aligned, with a byte before them when the text before ended at an odd one.
    std::size_t unitsAt(Id id) const { return start(id) + (isWide(id) ? start(id) % 2 : 0); }
    // f(units, length) with the text as Latin-1 (unsigned char) or UTF-16 (char16_t) units.
    template <typename F>
    auto visit(Id id, F &&f) const;

    // The text written after the last one, from offset to the end of the bytes, as the pool's
    // next text or, when it is the text added last or the index holds it, as the one held (the
    // bytes written dropped).
    std::optional<Id> keep(std::size_t offset, bool wide);
    // The same, the text known not to be the one added last.
    std::optional<Id> keepOther(std::size_t offset, bool wide);
    bool holds(Id id, const unsigned char *units, std::size_t size, bool wide) const;
    std::uint32_t hash(Id id) const;
    // Places a text in the index, which has room for it.
    void index(Id id, std::uint32_t hash);
    void growIndex();
    // Sorts the Latin-1 texts [first, last), tied on their letters before position from.
    void sortLatin1(Id *first, Id *last, std::size_t from) const;

    PodBuffer<unsigned char> m_bytes;
    PodBuffer<std::uint32_t> m_ends;  // each text's end offset, kWide set for a UTF-16 one
    // Open addressing, while indexed: a text's hash in the top half, its number + 1 in the
    // bottom one; 0 when empty.
    PodBuffer<std::uint64_t> m_slots;
    bool m_indexed = true;
    std::uint32_t m_lookups = 0;  // in the index, until it is known whether it pays
    std::uint32_t m_found = 0;
    Id m_last = 0;  // the text added last, when there is one
};

}  // namespace fv
