#pragma once

#include "platform/dataview/model/compiled_view.h"
#include "platform/dataview/model/definition.h"
#include "platform/dataview/model/pod_buffer.h"
#include "platform/dataview/model/text_pool.h"
#include "platform/db/row_sink.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace fv {

// The rows of a data view, stored by column: whole numbers and date-times as 64-bit numbers,
// texts as their numbers in the column's text pool (each text held once), NULL as a bit per
// cell. Rows are numbered from 0 in their current
// order (sorting and inserting reorder an index, not the cells). Char values are right-trimmed
// as they are stored.
class RowBuffer {
  public:
    // Empties the buffer and takes the columns of a view.
    void reset(const QList<ResultColumn> &columns);
    // Empties the rows and gives their memory back; the columns stay.
    void clear();

    std::size_t rowCount() const { return m_order.size(); }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    const QString &columnName(int column) const { return m_columns[column].name; }

    // Appends the rows in their order. Each must hold one value per column, NULL or of the
    // column's kind; otherwise nothing is appended and the error says which row and column.
    Result<void> append(const std::vector<std::vector<Value>> &rows);
    // An all-NULL row placed at position before (rowCount() appends).
    void insertNullRow(std::size_t before);
    // Gives back the room that appending left unused, and the text pools' indexes: texts set
    // from then on are held anew.
    void shrinkToFit();

    Value value(std::size_t row, int column) const;
    bool isNull(std::size_t row, int column) const;
    // false when the value is neither NULL nor of the column's kind.
    bool set(std::size_t row, int column, const Value &value);
    // Three-way order of two cells of one column, as fv::compare orders their values.
    int compare(std::size_t rowA, std::size_t rowB, int column) const;
    // Sorts by the keys, in order, then the rows tied on them by the other columns in column
    // order, ascending: one order for the same rows however they were appended. NULL is the
    // smallest value; texts in the sort order of text_order.h. Rows left tied are alike.
    void sort(const QList<CompiledSortKey> &keys);
    // Keeps the rows in their order by the columns (as the database sorted them) and sorts
    // each run of rows equal on them by the other columns, as sort does; no columns: sort({}).
    void sortTiedRuns(const QList<int> &columns);

    // Asks the processor for a row's cells ahead of their reading: rows read in their order lie
    // anywhere in the columns once sorted, each cell a miss of the cache otherwise. First the
    // cells (a few rows ahead), then where their texts lie in the pools (nearer, once the cells
    // are in).
    void prefetch(std::size_t row) const;
    void prefetchTexts(std::size_t row) const;

    std::vector<Value> rowValues(std::size_t row) const;
    void rowValues(std::size_t row, std::vector<Value> &out) const;

    // Bytes held: the buffers' capacities, the pool and the order index.
    std::size_t bytes() const;

  private:
    friend class RowAppender;
    struct Column {
        QString name;
        ColumnType::Kind kind = ColumnType::Kind::Char;
        PodBuffer<qint64> numbers;      // Long: the number; DateTime: ms since the epoch (UTC)
        PodBuffer<TextPool::Id> texts;  // Char: the text's number in pool
        TextPool pool;                  // Char
        std::vector<bool> nulls;
    };

    static bool fits(const Column &column, const Value &value);
    void pushCell(Column &column, const Value &value);
    static TextPool::Id store(Column &column, QStringView text);
    void endRow();
    // Drops the cells of a row that was not ended.
    void dropUnendedRow();
    struct OrderKey {
        const Column *column;
        bool descending;
        // A text column's TextPool::sortPlaces, once a sort by it needs them.
        mutable std::vector<std::uint32_t> places;
    };
    // The keys, then every other column in column order, ascending.
    std::vector<OrderKey> orderKeys(const QList<CompiledSortKey> &keys) const;
    // Whether physical row a sorts before b by the keys of order from the one at from.
    bool before(const std::vector<OrderKey> &order, std::size_t from, std::uint32_t a,
                std::uint32_t b) const;
    // A row's key by one column, with its place in the run it is sorted in.
    struct SortItem {
        std::uint64_t key;
        std::uint32_t place;
        std::uint32_t physical;
    };
    // Sorts the items by key, those of equal keys in their place, and puts their rows in order;
    // the items are left in order, each with its key.
    static void sortItems(SortItem *items, std::size_t count, std::uint32_t *rows);
    // ... when no key is more than 2^32 - 1 above lowest, the lowest of them, without comparing.
    static void radixSort(SortItem *items, std::size_t count, std::uint64_t lowest,
                          std::uint32_t *rows);
    // Stable sorts of the physical rows [first, last), tied on the keys of order before from,
    // by the keys from it; scratch has room for a SortItem per row of the range.
    void sortRun(const std::vector<OrderKey> &order, std::size_t from, std::uint32_t *first,
                 std::uint32_t *last, SortItem *scratch) const;
    // ... by one key only.
    // The rows that are NULL in it are the range returned (first or last); the others' keys are
    // left in order in scratch, at their rows' places from first.
    std::pair<std::uint32_t *, std::uint32_t *> sortByKey(const OrderKey &key, std::uint32_t *first,
                                                          std::uint32_t *last,
                                                          SortItem *scratch) const;
    int compareCells(const Column &column, std::uint32_t a, std::uint32_t b) const;
    int sortOrder(const Column &column, std::uint32_t a, std::uint32_t b) const;
    Value cell(const Column &column, std::uint32_t physical) const;

    std::vector<Column> m_columns;
    PodBuffer<std::uint32_t> m_order;  // row -> physical index
    std::uint32_t m_physicalRows = 0;
};

// Appends the rows of a result to a row buffer as they are read (Transaction::select): each
// value straight into its column, no row held on the way. A value not of its column's kind,
// or more than the buffer can hold, stops the appending and error() says what happened; a row
// not ended when the appender goes is dropped.
class RowAppender final : public RowSink {
  public:
    explicit RowAppender(RowBuffer &buffer) : m_buffer(buffer) {}
    ~RowAppender() override;
    RowAppender(const RowAppender &) = delete;
    RowAppender &operator=(const RowAppender &) = delete;

    // The view's name of the column.
    QString columnName(int column, const QString &databaseName) const override;
    void null() override;
    void text(QStringView value) override;
    void utf8Text(QByteArrayView value) override;
    void number(qint64 value) override;
    void dateTime(qint64 wallClockMs) override;
    void endRow() override;

    const QString &error() const { return m_error; }

  private:
    // The column of the next value, when it is of kind (any kind for NULL); nullptr, error()
    // set, when not.
    RowBuffer::Column *next(std::optional<ColumnType::Kind> kind);
    // Stores the text that added put in the pool, or tells that the pool is full.
    void stored(RowBuffer::Column &column, std::optional<TextPool::Id> added);

    RowBuffer &m_buffer;
    std::size_t m_column = 0;
    QString m_error;
};

}  // namespace fv
