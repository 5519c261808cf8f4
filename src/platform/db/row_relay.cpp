/*
 * Serialises the calls of a row reader into byte blocks and replays them, in the same order, on
 * the target sink. The value methods append tagged records to m_filling, which only the reading
 * thread touches; endRow() passes a block that is full enough to send(). From there the blocks go
 * through m_sent to work(), whose deliver() decodes them, and return through m_spare to be filled
 * again. One mutex and one condition variable serve both directions. finish() must come last: it
 * sends the remainder, joins the thread and rethrows a failure.
 */
#include "platform/db/row_relay.h"

#include <algorithm>
#include <cstring>

namespace fv {

namespace {

// A threshold, not a limit: the size is checked at the end of a row only, so a block holds whole
// rows and a long row can make it larger.
constexpr std::size_t kBlockBytes = 128 * 1024;  // a block goes once it holds this much
constexpr std::size_t kBlocksOnTheWay = 4;

// A value's tag in a block, then its payload: a size and the bytes of a text (UTF-16 units at
// an even offset), eight bytes of a number or a date-time.
enum Tag : unsigned char { kNull, kText, kUtf8, kNumber, kDateTime, kEndRow };

}  // namespace

RowRelay::RowRelay(RowSink &target) : m_target(target) {}

RowRelay::~RowRelay() {
    try {
        // Joins the thread if finish() was not called before, since destroying a joinable
        // std::thread ends the program. After an earlier finish(), even one that threw, this does
        // nothing.
        finish();
    } catch (...) {
        // The retrieval that let it go is failing already.
    }
}

// With 4000 of 4096 bytes used and 200 more wanted, the new capacity is the largest of 4200, 8192
// and 4096, so 8192. Pointers into the old bytes are invalid afterwards.
void RowRelay::grow(std::size_t n) {
    // Doubling from a few pages: a small result takes little room.
    const std::size_t capacity =
        std::max({m_filling.size + n, 2 * m_filling.capacity, std::size_t(4096)});
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(capacity);
    if (m_filling.size > 0)
        std::memcpy(bytes.get(), m_filling.bytes.get(), m_filling.size);
    m_filling.bytes = std::move(bytes);
    m_filling.capacity = capacity;
}

void RowRelay::put(unsigned char tag, const void *payload, std::size_t size) {
    unsigned char *at = room(1 + size);
    *at = tag;
    if (size > 0)
        std::memcpy(at + 1, payload, size);
    m_filling.size += 1 + size;
}

void RowRelay::columns(const QStringList &names) {
    m_target.columns(names);
}

QString RowRelay::columnName(int column, const QString &databaseName) const {
    return m_target.columnName(column, databaseName);
}

void RowRelay::null() {
    put(kNull, nullptr, 0);
}

void RowRelay::text(QStringView value) {
    const auto units = static_cast<std::size_t>(value.size());
    // The pad puts the UTF-16 units at an even offset, as deliver() reads them in place. With an
    // eight-byte size, a text at offset 0 has its units due at 9, so one pad byte moves them to
    // 10. deliver() works out the same pad from its own position, so both sides must change
    // together.
    const std::size_t pad = (m_filling.size + 1 + sizeof units) % 2;
    unsigned char *at = room(1 + sizeof units + pad + 2 * units);
    *at = kText;
    std::memcpy(at + 1, &units, sizeof units);
    if (units > 0)  // an empty view may have no characters at all
        std::memcpy(at + 1 + sizeof units + pad, value.utf16(), 2 * units);
    m_filling.size += 1 + sizeof units + pad + 2 * units;
}

void RowRelay::utf8Text(QByteArrayView value) {
    const auto bytes = static_cast<std::size_t>(value.size());
    unsigned char *at = room(1 + sizeof bytes + bytes);
    *at = kUtf8;
    std::memcpy(at + 1, &bytes, sizeof bytes);
    if (bytes > 0)
        std::memcpy(at + 1 + sizeof bytes, value.data(), bytes);
    m_filling.size += 1 + sizeof bytes + bytes;
}

void RowRelay::number(qint64 value) {
    put(kNumber, &value, sizeof value);
}

void RowRelay::dateTime(qint64 wallClockMs) {
    put(kDateTime, &wallClockMs, sizeof wallClockMs);
}

void RowRelay::endRow() {
    put(kEndRow, nullptr, 0);
    if (m_filling.size >= kBlockBytes)
        send();
}

void RowRelay::send() {
    std::unique_lock lock(m_mutex);
    if (!m_worker.joinable())
        m_worker = std::thread(&RowRelay::work, this);
    // The block being delivered has already left m_sent, so it does not count towards the limit.
    m_changed.wait(lock, [this] { return m_sent.size() < kBlocksOnTheWay; });
    m_sent.push_back(std::move(m_filling));
    // Moving a Block empties its pointer but only copies size and capacity; without this reset,
    // room() would count on bytes that are gone.
    m_filling = Block();
    if (!m_spare.empty()) {
        m_filling = std::move(m_spare.back());
        m_spare.pop_back();
    }
    m_changed.notify_all();
}

void RowRelay::work() {
    for (;;) {
        Block block;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_sent.empty() || m_closed; });
            // Closing alone does not end the loop: blocks still queued are taken first.
            if (m_sent.empty())
                return;
            block = std::move(m_sent.front());
            m_sent.pop_front();
        }
        // m_failure needs no lock: only this thread uses it while running, and finish() reads it
        // after the join.
        if (!m_failure) {  // after a failure the rest is only taken, so that reading ends
            try {
                deliver(block);
            } catch (...) {
                m_failure = std::current_exception();
            }
        }
        // The capacity stays, so a block filled again seldom has to grow.
        block.size = 0;
        std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(block));
        m_changed.notify_all();
    }
}

void RowRelay::finish() {
    if (m_finished)
        return;
    // Set before anything can throw, so that the destructor does not deliver the rows a second
    // time.
    m_finished = true;
    if (m_worker.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            if (m_filling.size > 0)
                m_sent.push_back(std::move(m_filling));
            m_closed = true;
            m_changed.notify_all();
        }
        m_worker.join();
    } else {
        deliver(m_filling);
    }
    m_filling = Block();
    m_spare.clear();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void RowRelay::deliver(const Block &block) {
    const unsigned char *at = block.bytes.get();
    const unsigned char *const end = at + block.size;
    const auto sized = [&at] {
        std::size_t size;
        std::memcpy(&size, at, sizeof size);
        at += sizeof size;
        return size;
    };
    const auto number = [&at] {
        qint64 n;
        // Copied out because a number may start at any offset, where reading it through a qint64
        // pointer would be undefined.
        std::memcpy(&n, at, sizeof n);
        at += sizeof n;
        return n;
    };
    while (at < end) {
        switch (*at++) {
            case kNull:
                m_target.null();
                break;
            case kText: {
                const std::size_t units = sized();
                at += (at - block.bytes.get()) % 2;
                // The view points into the block, which is filled again later, so the sink must
                // copy what it keeps.
                m_target.text(QStringView(reinterpret_cast<const char16_t *>(at),
                                          static_cast<qsizetype>(units)));
                at += 2 * units;
                break;
            }
            case kUtf8: {
                const std::size_t bytes = sized();
                m_target.utf8Text(QByteArrayView(at, static_cast<qsizetype>(bytes)));
                at += bytes;
                break;
            }
            case kNumber:
                m_target.number(number());
                break;
            case kDateTime:
                m_target.dateTime(number());
                break;
            case kEndRow:
                m_target.endRow();
                break;
        }
    }
}

}  // namespace fv
