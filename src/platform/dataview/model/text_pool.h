#pragma once

#include "platform/dataview/model/pod_buffer.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace fv {

// The texts of a row buffer, one after another in one block: a text whose characters are all
// Latin-1 takes one byte a character, any other two (UTF-16). Texts are added, never removed
// one by one; the pool is emptied whole.
class TextPool {
  public:
    // Where a text is. The top bit of size tells a UTF-16 text.
    struct Ref {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };

    // nullopt when the pool cannot grow past 4 GiB.
    std::optional<Ref> add(QStringView text);
    // The same for a text given as UTF-8, as add of its decoding (invalid bytes as U+FFFD);
    // a Latin-1 one goes from its bytes into the pool without a UTF-16 copy.
    std::optional<Ref> addUtf8(QByteArrayView text);
    QString string(Ref ref) const;
    std::size_t length(Ref ref) const { return ref.size & ~kWide; }
    bool isWide(Ref ref) const { return ref.size & kWide; }
    // sortLetters8 of a text that is not wide.
    std::uint64_t sortLetters8(Ref ref, std::size_t from) const;

    // By compareForSort, and by UTF-16 code unit (compareUnits).
    int compareForSort(Ref a, Ref b) const;
    int compareUnits(Ref a, Ref b) const;

    std::size_t bytes() const { return m_bytes.capacity(); }
    void shrinkToFit() { m_bytes.shrinkToFit(); }
    void release() { m_bytes.release(); }

  private:
    static constexpr std::uint32_t kWide = 0x80000000u;

    // f(units, length) with the text as Latin-1 (unsigned char) or UTF-16 (char16_t) units.
    template <typename F>
    auto visit(Ref ref, F &&f) const;

    PodBuffer<unsigned char> m_bytes;
};

}  // namespace fv
