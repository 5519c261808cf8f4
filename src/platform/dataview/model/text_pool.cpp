/*
 * Stores texts in one byte block, hands out their numbers and orders them. A text to add is
 * normally written after the last one, and its offset goes to keep or keepOther, which either
 * accept it by recording its end or cut the block back to that offset and return the number of an
 * equal text. Width follows from the characters alone, so equal texts have the same width and
 * bytes, and a byte comparison settles equality. Once the index is dropped, only a repeat of the
 * text added last is recognised, so equal texts can then have different numbers; sortPlaces still
 * gives them one place.
 */
#include "platform/dataview/model/text_pool.h"

#include "platform/dataview/model/text_order.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>

namespace fv {

namespace {

// An end offset has 31 bits, since the top bit of its number marks a UTF-16 text; a larger block
// would run into that mark.
constexpr std::size_t kMaxBytes = 0x7FFFFFFFu;
// Repeats of the text added last are caught before any lookup and do not count. Fewer than 16384
// finds by this lookup drop the index until release().
constexpr std::uint32_t kIndexTrial = 65536;  // lookups that tell whether an index pays

// Joins the code units with OR: the result exceeds 0xFF exactly when one of them does. An empty
// text counts as Latin-1.
bool isLatin1(QStringView text) {
    char16_t any = 0;
    for (const char16_t c :
         std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())))
        any |= c;
    return any <= 0xFF;
}

// 32 bits of a hash of the bytes, eight at a time.
std::uint32_t hashBytes(const unsigned char *p, std::size_t n, bool wide) {
    // Length and width go into the seed because the bytes alone do not tell them: the last word is
    // filled up with zeros, so "a" and "a" followed by a zero byte would otherwise hash alike.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (n << 1 | (wide ? 1 : 0));
    const auto mix = [&h](std::uint64_t word) {
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        // Copied rather than read through a 64-bit pointer, as a Latin-1 text can start at any
        // address.
        std::memcpy(&word, p, 8);
        mix(word);
    }
    if (n > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, n);
        mix(word);
    }
    h *= 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(h >> 32);
}

// Whether n bytes are alike, eight at a time: the texts of a row buffer are short, where a call
// of memcmp costs more than the comparing.
bool sameBytes(const unsigned char *a, const unsigned char *b, std::size_t n) {
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    for (; n > 0; ++a, ++b, --n) {
        if (*a != *b)
            return false;
    }
    return true;
}

// Only bytes from 0x80 up have their top bit set, so one test of the joined words answers for the
// whole text.
bool isAscii(const unsigned char *p, std::size_t n) {
    std::uint64_t any = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        any |= word;
    }
    for (; n > 0; ++p, --n)
        any |= *p;
    return (any & 0x8080808080808080ull) == 0;
}

// Keeps the letters beside the number, so that sorting compares integers without going back to the
// text's bytes.
struct LetterItem {
    std::uint64_t letters;
    TextPool::Id id;
};

}  // namespace

// The width is known only at run time, so f is compiled for both unit types and must return the
// same type for each. Its pointer leads into m_bytes and is of no use once the block changes.
template <typename F>
auto TextPool::visit(Id id, F &&f) const {
    const unsigned char *at = m_bytes.data() + unitsAt(id);
    if (isWide(id))
        return f(reinterpret_cast<const char16_t *>(at), length(id));
    return f(at, length(id));
}

// Counts characters as code units. Measuring from unitsAt leaves out the padding byte of a UTF-16
// text, so the division by two is exact.
std::size_t TextPool::length(Id id) const {
    const std::size_t bytes = end(id) - unitsAt(id);
    return isWide(id) ? bytes / 2 : bytes;
}

std::optional<TextPool::Id> TextPool::add(QStringView text) {
    const auto length = static_cast<std::size_t>(text.size());
    const bool latin1 = isLatin1(text);
    const std::size_t offset = m_bytes.size();
    // With the block ending at 5, a UTF-16 text of three units skips byte 5 and takes 6 to 11, so
    // end is 12. The size is checked before the block grows, so a refusal changes nothing.
    const std::size_t units = offset + (latin1 ? 0 : offset % 2);
    const std::size_t end = units + (latin1 ? length : 2 * length);
    if (end > kMaxBytes)
        return std::nullopt;
    m_bytes.resize(end);
    unsigned char *out = m_bytes.data() + units;
    if (latin1) {
        for (std::size_t i = 0; i < length; ++i)
            out[i] = static_cast<unsigned char>(text.utf16()[i]);
    } else {
        std::memcpy(out, text.utf16(), 2 * length);
    }
    return keep(offset, !latin1);
}

std::optional<TextPool::Id> TextPool::addUtf8(QByteArrayView text) {
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    const auto size = static_cast<std::size_t>(text.size());
    const std::size_t offset = m_bytes.size();
    // The UTF-8 size is an upper bound for a Latin-1 text, which may still fit after decoding; add
    // measures the real size.
    if (offset + size > kMaxBytes)
        return add(QString::fromUtf8(text));  // which tells whether it fits
    if (isAscii(in, size)) {                  // most texts: their bytes are their Latin-1 ones
        // The text of the row before, as rows often repeat it, is known without a copy.
        if (m_ends.size() > 0 && holds(m_last, in, size, false))
            return m_last;
        m_bytes.append(in, size);
        return keepOther(offset, false);
    }
    // A Latin-1 character takes one byte in UTF-8 below U+0080 and two (C2 or C3, then a
    // continuation byte) from it on; any other byte leaves the text to add().
    m_bytes.resize(offset + size);
    unsigned char *out = m_bytes.data() + offset;
    std::size_t length = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = in[i];
        if (c < 0x80) {
            out[length++] = c;
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < size && (in[i + 1] & 0xC0) == 0x80) {
            // For é, the bytes C3 A9 give 0xC0 | 0x29 = 0xE9. The lead bytes C2 and C3 cover just
            // U+0080 to U+00FF.
            out[length++] = static_cast<unsigned char>((c & 0x1F) << 6 | (in[++i] & 0x3F));
        } else {
            // Takes back the partly decoded text first, since add writes its own copy from the end
            // of the block.
            m_bytes.resize(offset);
            return add(QString::fromUtf8(text));
        }
    }
    // Each two-byte character leaves one reserved byte unused. These must go before keep, which
    // takes the text to reach to the end of the block.
    m_bytes.resize(offset + length);
    return keep(offset, false);
}

bool TextPool::holds(Id id, const unsigned char *units, std::size_t size, bool wide) const {
    return isWide(id) == wide && end(id) - unitsAt(id) == size &&
           sameBytes(m_bytes.data() + unitsAt(id), units, size);
}

std::uint32_t TextPool::hash(Id id) const {
    return hashBytes(m_bytes.data() + unitsAt(id), end(id) - unitsAt(id), isWide(id));
}

// The offset is where the block ended before the text, so cutting back to it also removes a
// padding byte.
std::optional<TextPool::Id> TextPool::keep(std::size_t offset, bool wide) {
    const std::size_t units = offset + (wide ? offset % 2 : 0);
    const unsigned char *text = m_bytes.data() + units;
    const std::size_t size = m_bytes.size() - units;
    // Rows often repeat the value of the row before (a servant's appointments one after
    // another): that text is checked first, without a hash.
    if (m_ends.size() > 0 && holds(m_last, text, size, wide)) {
        m_bytes.resize(offset);
        return m_last;
    }
    return keepOther(offset, wide);
}

std::optional<TextPool::Id> TextPool::keepOther(std::size_t offset, bool wide) {
    const std::size_t units = offset + (wide ? offset % 2 : 0);
    const unsigned char *text = m_bytes.data() + units;
    const std::size_t size = m_bytes.size() - units;
    // The highest number given out is therefore 2^32 - 2, and number + 1 still fits the lower half
    // of an index slot.
    if (m_ends.size() == std::numeric_limits<Id>::max()) {
        m_bytes.resize(offset);
        return std::nullopt;
    }
    const auto next = static_cast<Id>(m_ends.size());
    // Judged once, at the lookup that completes the trial; an index that passes it stays.
    if (m_indexed && ++m_lookups == kIndexTrial && m_found < kIndexTrial / 4)
        dropIndex();
    const std::uint32_t textHash = m_indexed ? hashBytes(text, size, wide) : 0;
    if (m_indexed) {
        const std::size_t mask = m_slots.size() - 1;
        // While there are no slots yet, mask is meaningless, and the size test stops the loop
        // before it reads one. Otherwise an empty slot ends the search, which exists because the
        // table is at most half full.
        for (std::size_t slot = textHash & mask; m_slots.size() > 0 && m_slots[slot] != 0;
             slot = (slot + 1) & mask) {
            const Id held = static_cast<Id>(m_slots[slot]) - 1;
            // The stored hash rules out nearly all other texts without reading their bytes; equal
            // hashes still need the comparison.
            if (m_slots[slot] >> 32 == textHash && holds(held, text, size, wide)) {
                m_bytes.resize(offset);
                ++m_found;
                return m_last = held;
            }
        }
    }
    m_ends.push_back(static_cast<std::uint32_t>(m_bytes.size()) | (wide ? kWide : 0));
    if (m_indexed) {
        // Keeps at least half of the slots empty: the first text creates 1024, and the 513th makes
        // them 2048. growIndex already places the new text, so it must not be placed again.
        if (2 * m_ends.size() > m_slots.size())
            growIndex();
        else
            index(next, textHash);
    }
    return m_last = next;
}

// Does not look for an equal text, which the caller must have ruled out. Needs an empty slot, or
// the loop would not end.
void TextPool::index(Id id, std::uint32_t hash) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = hash & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = std::uint64_t(hash) << 32 | (std::uint64_t(id) + 1);
}

// Doubling moves the texts to other slots, so each is hashed again from its bytes. The size is a
// power of two because slots are picked with size - 1 as a mask.
void TextPool::growIndex() {
    m_slots.release();
    m_slots.resize(std::bit_ceil(std::max<std::size_t>(1024, 2 * m_ends.size())));
    for (Id id = 0; id < m_ends.size(); ++id)
        index(id, hash(id));
}

void TextPool::dropIndex() {
    m_slots.release();
    m_indexed = false;
}

QString TextPool::string(Id id) const {
    const auto size = static_cast<qsizetype>(length(id));
    if (size == 0)
        return QStringLiteral("");  // an empty text, not a null one
    const unsigned char *at = m_bytes.data() + unitsAt(id);
    if (isWide(id))
        return QString(reinterpret_cast<const QChar *>(at), size);
    return QString::fromLatin1(reinterpret_cast<const char *>(at), size);
}

// The two visits nest so that a Latin-1 text can be compared with a UTF-16 one without converting
// either.
int TextPool::compareForSort(Id a, Id b) const {
    return visit(a, [&](const auto *x, std::size_t nx) {
        return visit(
            b, [&](const auto *y, std::size_t ny) { return fv::compareForSort(x, nx, y, ny); });
    });
}

int TextPool::compareUnits(Id a, Id b) const {
    if (!isWide(a) && !isWide(b)) {  // bytes are the code units
        const std::size_t na = length(a), nb = length(b);
        // Latin-1 texts have no padding, so start is where their units begin. memcmp compares
        // unsigned bytes, which matches code unit order.
        const int c =
            std::memcmp(m_bytes.data() + start(a), m_bytes.data() + start(b), std::min(na, nb));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return na == nb ? 0 : (na < nb ? -1 : 1);
    }
    return visit(a, [&](const auto *x, std::size_t nx) {
        return visit(b,
                     [&](const auto *y, std::size_t ny) { return fv::compareUnits(x, nx, y, ny); });
    });
}

// Eight letters of each text at a time, each computed once a text; texts that share their
// letters up to their ends go by compareForSort.
void TextPool::sortLatin1(Id *first, Id *last, std::size_t from) const {
    const auto count = static_cast<std::size_t>(last - first);
    std::vector<LetterItem> items(count);
    for (std::size_t i = 0; i < count; ++i) {
        items[i] = {sortLetters8(m_bytes.data() + start(first[i]), length(first[i]), from),
                    first[i]};
    }
    std::sort(items.begin(), items.end(),
              [](const LetterItem &a, const LetterItem &b) { return a.letters < b.letters; });
    for (std::size_t i = 0; i < count; ++i)
        first[i] = items[i].id;
    const std::size_t next = from + 8;
    for (std::size_t run = 0; run < count;) {
        std::size_t end = run + 1;
        while (end < count && items[end].letters == items[run].letters)
            ++end;
        Id *runFirst = first + run;
        Id *runLast = first + end;
        if (end - run > 1) {
            // Goes on to the next eight letters while some text of the run has more. After that
            // the letters are used up, and compareForSort settles what is left, such as "Ana" and
            // "ANA", by length and code unit.
            if (std::any_of(runFirst, runLast, [&](Id id) { return length(id) > next; })) {
                sortLatin1(runFirst, runLast, next);
            } else {
                std::sort(runFirst, runLast, [&](Id a, Id b) { return compareForSort(a, b) < 0; });
            }
        }
        run = end;
    }
}

// Lets a caller compare two texts by comparing two integers. One UTF-16 text sends the whole pool
// to the comparing sort, as the packed letters exist for Latin-1 only.
std::vector<std::uint32_t> TextPool::sortPlaces() const {
    std::vector<Id> order(count());
    std::iota(order.begin(), order.end(), Id(0));
    if (std::any_of(order.begin(), order.end(), [&](Id id) { return isWide(id); })) {
        std::sort(order.begin(), order.end(), [&](Id a, Id b) { return compareForSort(a, b) < 0; });
    } else {
        sortLatin1(order.data(), order.data() + order.size(), 0);
    }
    std::vector<std::uint32_t> places(count());
    std::uint32_t place = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // compareForSort finds only identical texts equal, so comparing neighbours by code unit is
        // enough: "ANA" and "Ana" get places 0 and 1, while a text held twice gets one place.
        if (i > 0 && compareUnits(order[i - 1], order[i]) != 0)
            ++place;
        places[order[i]] = place;
    }
    return places;
}

std::size_t TextPool::bytes() const {
    return m_bytes.capacity() + sizeof(std::uint32_t) * m_ends.capacity() +
           sizeof(std::uint64_t) * m_slots.capacity();
}

// Leaves the index as it is; dropIndex frees that.
void TextPool::shrinkToFit() {
    m_bytes.shrinkToFit();
    m_ends.shrinkToFit();
}

// Gives the index a new trial, even if it was dropped before. m_last may keep its old number,
// because it is read only when the pool has texts.
void TextPool::release() {
    m_bytes.release();
    m_ends.release();
    m_slots.release();
    m_indexed = true;
    m_lookups = m_found = 0;
}

}  // namespace fv
