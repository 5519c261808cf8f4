#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fv {

namespace text_order_detail {
// The letter each Latin-1 character sorts as, by its code: upper case without its accent.
inline constexpr auto kLatin1Letters = [] {
    constexpr char16_t kAccented[64] = {
        u'A', u'A', u'A', u'A', u'A', u'A', u'Æ', u'C', u'E', u'E', u'E', u'E', u'I',
        u'I', u'I', u'I', u'Ð', u'N', u'O', u'O', u'O', u'O', u'O', u'×', u'Ø', u'U',
        u'U', u'U', u'U', u'Y', u'Þ', u'ß', u'A', u'A', u'A', u'A', u'A', u'A', u'Æ',
        u'C', u'E', u'E', u'E', u'E', u'I', u'I', u'I', u'I', u'Ð', u'N', u'O', u'O',
        u'O', u'O', u'O', u'÷', u'Ø', u'U', u'U', u'U', u'U', u'Y', u'Þ', u'Y'};
    struct Table {
        unsigned char letter[256];
    } table{};
    for (int c = 0; c < 256; ++c) {
        const int letter =
            c >= 'a' && c <= 'z' ? c - 'a' + 'A' : (c >= 0xC0 ? kAccented[c - 0xC0] : c);
        table.letter[c] = static_cast<unsigned char>(letter);
    }
    return table;
}();

// The letter a character sorts as; beyond Latin-1, itself.
inline char16_t sortLetter(char16_t c) {
    return c <= 0xFF ? kLatin1Letters.letter[c] : c;
}
}  // namespace text_order_detail

// Three-way order of two texts by UTF-16 code unit, the texts given as UTF-16 (char16_t) or as
// Latin-1 (unsigned char, each byte the code unit it stands for). Returns -1, 0 or 1.
template <typename A, typename B>
int compareUnits(const A *x, std::size_t nx, const B *y, std::size_t ny) {
    const std::size_t n = std::min(nx, ny);
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t a = x[i];
        const char16_t b = y[i];
        if (a != b)
            return a < b ? -1 : 1;
    }
    return nx == ny ? 0 : (nx < ny ? -1 : 1);
}

// The order in which a data view sorts texts: by letter, ignoring case and the accents of
// Latin-1, so that names sort as the office reads them (ÂNGELA among the A's, not after Z);
// between texts equal in that, by code unit, so that the order is total and stable. Texts as
// for compareUnits. Returns -1, 0 or 1. Inline: sorting calls it for every comparison.
template <typename A, typename B>
int compareForSort(const A *x, std::size_t nx, const B *y, std::size_t ny) {
    using text_order_detail::sortLetter;
    const std::size_t n = std::min(nx, ny);
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t a = sortLetter(x[i]);
        const char16_t b = sortLetter(y[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (nx != ny)
        return nx < ny ? -1 : 1;
    return compareUnits(x, nx, y, ny);
}

// Eight sort letters of a Latin-1 text from position from, the first in the top byte, zero past
// the text's end. Of two texts with the same letters before from, the one whose number is
// smaller sorts first by compareForSort; equal numbers decide nothing.
inline std::uint64_t sortLetters8(const unsigned char *s, std::size_t n, std::size_t from) {
    std::uint64_t letters = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        letters = letters << 8 | (i < n ? text_order_detail::kLatin1Letters.letter[s[i]] : 0u);
    return letters;
}

inline int compareForSort(std::u16string_view x, std::u16string_view y) {
    return compareForSort(x.data(), x.size(), y.data(), y.size());
}

}  // namespace fv
