/*
 * Passes rows from the thread that makes them to a second thread that writes them to the target
 * inserter. Rows are packed into a batch that only the producer touches; a full batch goes into a
 * bounded queue, and written batches come back as spares so their memory is reused. The mutex
 * guards the queue, the spares, the closing flag and the error. finish() must be called before
 * success is known, since insert() returns before its row is written.
 */
#include "demo/demo_background_inserter.h"

namespace fv::demo_rows {

namespace {

constexpr std::size_t kBatchRows = 4096;
constexpr std::size_t kMaxQueued = 4;  // batches waiting for the thread

}  // namespace

void BackgroundInserter::Batch::clear() {
    tables.clear();
    ends.clear();
    cells.clear();
    texts.clear();
}

// The thread starts here and uses the other members at once, which is why m_thread is declared
// last in the class.
BackgroundInserter::BackgroundInserter(Inserter &target)
    : m_target(target), m_filling(std::make_unique<Batch>()), m_thread([this] { run(); }) {}

BackgroundInserter::~BackgroundInserter() {
    finish();
}

bool BackgroundInserter::insert(Table table, std::span<const Cell> row) {
    Batch &b = *m_filling;
    for (const Cell &cell : row) {
        if (cell.kind == Cell::Kind::Text) {
            // An offset, not a pointer, because texts may move as it grows.
            b.cells.push_back({cell.kind, static_cast<qint64>(b.texts.size()), cell.text.size()});
            b.texts.append(cell.text);
        } else {
            b.cells.push_back({cell.kind, cell.integer, 0});
        }
    }
    b.tables.push_back(table);
    b.ends.push_back(b.cells.size());
    if (b.tables.size() >= kBatchRows)
        submit();
    return !m_failed;
}

void BackgroundInserter::submit() {
    std::unique_lock lock(m_mutex);
    // Blocks the producer while four batches wait, which bounds the memory held. A failure also
    // ends the wait, since nobody would empty the queue any more.
    m_changed.wait(lock, [this] { return m_queued.size() < kMaxQueued || m_failed; });
    if (m_failed) {
        m_filling->clear();
        return;
    }
    m_queued.push_back(std::move(m_filling));
    if (m_spare.empty()) {
        m_filling = std::make_unique<Batch>();
    } else {
        m_filling = std::move(m_spare.back());
        m_spare.pop_back();
    }
    m_changed.notify_all();
}

bool BackgroundInserter::finish() {
    // Already finished: a second call, such as the destructor's, only repeats the result.
    if (!m_thread.joinable())
        return !m_failed;
    if (!m_filling->tables.empty())
        submit();
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    m_thread.join();
    return !m_failed;
}

QString BackgroundInserter::error() const {
    const std::lock_guard lock(m_mutex);
    return m_error;
}

void BackgroundInserter::run() {
    std::vector<Cell> row;
    for (;;) {
        std::unique_ptr<Batch> batch;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queued.empty() || m_closing; });
            // Closing alone does not end the loop; batches still queued are written first.
            if (m_queued.empty())
                return;
            batch = std::move(m_queued.front());
            m_queued.pop_front();
        }
        m_changed.notify_all();
        // Written without the lock, so the producer can go on queueing.
        const bool ok = write(*batch, row);
        batch->clear();
        const std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(batch));
        if (!ok) {
            m_failed = true;
            m_error = m_target.error();
            m_queued.clear();
            m_changed.notify_all();
            return;
        }
    }
}

bool BackgroundInserter::write(const Batch &batch, std::vector<Cell> &row) {
    std::size_t begin = 0;
    for (std::size_t r = 0; r < batch.tables.size(); ++r) {
        row.clear();
        // With ends {3, 5}, row 0 takes cells 0 to 2 and row 1 cells 3 and 4.
        for (std::size_t c = begin; c < batch.ends[r]; ++c) {
            const StoredCell &stored = batch.cells[c];
            Cell cell;
            cell.kind = stored.kind;
            if (stored.kind == Cell::Kind::Text)
                cell.text = std::string_view(batch.texts)
                                .substr(static_cast<std::size_t>(stored.integer), stored.size);
            else
                cell.integer = stored.integer;
            row.push_back(cell);
        }
        begin = batch.ends[r];
        if (!m_target.insert(batch.tables[r], row))
            return false;
    }
    return true;
}

}  // namespace fv::demo_rows
