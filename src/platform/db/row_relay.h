#pragma once

#include "platform/db/row_sink.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fv {

// Gives the rows read on the calling thread to another sink on a thread of its own, so that
// storing the rows overlaps with the stepping of the next ones. The values travel in
// blocks of whole rows, a few blocks at most on their way; a result that fits in one block
// goes to the sink at finish(), on the calling thread, without a thread. columns() and
// columnName() go straight to the sink: the reader calls them before the first row and, once
// a value fails, while rows are on their way, when only the columns' names are read.
class RowRelay final : public RowSink {
  public:
    explicit RowRelay(RowSink &target);
    // Finishes, keeping to itself what the sink threw.
    ~RowRelay() override;
    RowRelay(const RowRelay &) = delete;
    RowRelay &operator=(const RowRelay &) = delete;

    // Gives the sink every value still on its way and waits until it has taken them; what the
    // sink threw on its thread is thrown here. Nothing may be put after it.
    void finish();

    void columns(const QStringList &names) override;
    QString columnName(int column, const QString &databaseName) const override;
    void null() override;
    void text(QStringView value) override;
    void utf8Text(QByteArrayView value) override;
    void number(qint64 value) override;
    void dateTime(qint64 wallClockMs) override;
    void endRow() override;

  private:
    struct Block {
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t size = 0;
        std::size_t capacity = 0;
    };
    // Room for n more bytes at the end of the block being filled.
    unsigned char *room(std::size_t n) {
        if (m_filling.size + n > m_filling.capacity) [[unlikely]]
            grow(n);
        return m_filling.bytes.get() + m_filling.size;
    }
    void grow(std::size_t n);
    void put(unsigned char tag, const void *payload, std::size_t size);
    // Hands the filled block to the sink's thread, started with the first, and takes an empty
    // one; waits while as many blocks as may be are on their way.
    void send();
    void work();
    // Puts a block's values in the sink.
    void deliver(const Block &block);

    RowSink &m_target;
    Block m_filling;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Block> m_sent;    // under m_mutex
    std::vector<Block> m_spare;  // under m_mutex: delivered blocks, to fill again
    bool m_closed = false;       // under m_mutex: nothing more is sent
    std::exception_ptr m_failure;
    std::thread m_worker;
    bool m_finished = false;
};

}  // namespace fv
