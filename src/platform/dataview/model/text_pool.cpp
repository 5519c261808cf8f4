#include "platform/dataview/model/text_pool.h"

#include "platform/dataview/model/text_order.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace fv {

namespace {
bool isLatin1(QStringView text) {
    char16_t any = 0;
    for (const char16_t c :
         std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())))
        any |= c;
    return any <= 0xFF;
}
}  // namespace

template <typename F>
auto TextPool::visit(Ref ref, F &&f) const {
    const unsigned char *at = m_bytes.data() + ref.offset;
    if (ref.size & kWide)
        return f(reinterpret_cast<const char16_t *>(at), length(ref));
    return f(at, length(ref));
}

std::optional<TextPool::Ref> TextPool::add(QStringView text) {
    const auto length = static_cast<std::size_t>(text.size());
    const bool latin1 = isLatin1(text);
    // A UTF-16 text starts at an even offset, so that its units are aligned.
    const std::size_t offset = m_bytes.size() + (latin1 ? 0 : m_bytes.size() % 2);
    const std::size_t end = offset + (latin1 ? length : 2 * length);
    if (end > std::numeric_limits<std::uint32_t>::max() || length >= kWide)
        return std::nullopt;
    m_bytes.resize(end);
    unsigned char *out = m_bytes.data() + offset;
    if (latin1) {
        for (std::size_t i = 0; i < length; ++i)
            out[i] = static_cast<unsigned char>(text.utf16()[i]);
    } else {
        std::memcpy(out, text.utf16(), 2 * length);
    }
    return Ref{static_cast<std::uint32_t>(offset),
               static_cast<std::uint32_t>(length) | (latin1 ? 0 : kWide)};
}

std::optional<TextPool::Ref> TextPool::addUtf8(QByteArrayView text) {
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    const auto size = static_cast<std::size_t>(text.size());
    const std::size_t offset = m_bytes.size();
    if (offset + size > std::numeric_limits<std::uint32_t>::max())
        return add(QString::fromUtf8(text));  // which tells whether it fits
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
            out[length++] = static_cast<unsigned char>((c & 0x1F) << 6 | (in[++i] & 0x3F));
        } else {
            m_bytes.resize(offset);
            return add(QString::fromUtf8(text));
        }
    }
    m_bytes.resize(offset + length);
    return Ref{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)};
}

QString TextPool::string(Ref ref) const {
    const auto size = static_cast<qsizetype>(length(ref));
    if (size == 0)
        return QStringLiteral("");  // an empty text, not a null one
    const unsigned char *at = m_bytes.data() + ref.offset;
    if (ref.size & kWide)
        return QString(reinterpret_cast<const QChar *>(at), size);
    return QString::fromLatin1(reinterpret_cast<const char *>(at), size);
}

std::uint64_t TextPool::sortLetters8(Ref ref, std::size_t from) const {
    return fv::sortLetters8(m_bytes.data() + ref.offset, length(ref), from);
}

int TextPool::compareForSort(Ref a, Ref b) const {
    return visit(a, [&](const auto *x, std::size_t nx) {
        return visit(
            b, [&](const auto *y, std::size_t ny) { return fv::compareForSort(x, nx, y, ny); });
    });
}

int TextPool::compareUnits(Ref a, Ref b) const {
    if (!isWide(a) && !isWide(b)) {  // bytes are the code units
        const std::size_t na = length(a), nb = length(b);
        const int c =
            std::memcmp(m_bytes.data() + a.offset, m_bytes.data() + b.offset, std::min(na, nb));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return na == nb ? 0 : (na < nb ? -1 : 1);
    }
    return visit(a, [&](const auto *x, std::size_t nx) {
        return visit(b,
                     [&](const auto *y, std::size_t ny) { return fv::compareUnits(x, nx, y, ny); });
    });
}

}  // namespace fv
