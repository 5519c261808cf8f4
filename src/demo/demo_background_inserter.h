#pragma once

#include "demo/demo_rows.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fv::demo_rows {

// Hands the rows in batches to another inserter that runs on a thread of its own, so that
// rows are made while the ones before them are written. The rows reach the target in the order
// they were given. Once the target fails, inserts fail and the rows still queued are dropped.
class BackgroundInserter final : public Inserter {
  public:
    explicit BackgroundInserter(Inserter &target);
    ~BackgroundInserter() override;  // finishes
    BackgroundInserter(const BackgroundInserter &) = delete;
    BackgroundInserter &operator=(const BackgroundInserter &) = delete;

    bool insert(Table table, std::span<const Cell> row) override;
    // Waits until every row given is written, or the target failed; true if none failed.
    bool finish();
    QString error() const override;

  private:
    struct StoredCell {
        Cell::Kind kind;
        qint64 integer;    // or, for a text, its offset in Batch::texts
        std::size_t size;  // of a text
    };
    struct Batch {
        std::vector<Table> tables;
        std::vector<std::size_t> ends;  // one past each row's last cell
        std::vector<StoredCell> cells;
        std::string texts;
        void clear();
    };

    void submit();
    void run();
    bool write(const Batch &batch, std::vector<Cell> &row);

    Inserter &m_target;
    std::unique_ptr<Batch> m_filling;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Batch>> m_queued;  // for the thread to write
    std::vector<std::unique_ptr<Batch>> m_spare;  // written, to be filled again
    bool m_closing = false;
    std::atomic<bool> m_failed = false;  // set with m_mutex held
    QString m_error;
    std::thread m_thread;
};

}  // namespace fv::demo_rows
