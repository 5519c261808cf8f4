#pragma once

#include "platform/dataview/model/compiled_view.h"
#include "platform/dataview/model/definition.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fv {

// The rows of a data view, stored by column: whole numbers and date-times as 64-bit numbers,
// texts as slices of one character pool, NULL as a bit per cell. Rows are numbered from 0 in
// their current order (sorting and inserting reorder an index, not the cells). Char values are
// right-trimmed as they are stored.
class RowBuffer {
  public:
    // Empties the buffer and takes the columns of a view.
    void reset(const QList<ResultColumn> &columns);
    // Empties the rows; the columns stay.
    void clear();

    std::size_t rowCount() const { return m_order.size(); }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    const QString &columnName(int column) const { return m_columns[column].name; }

    // Appends the rows in their order. Each must hold one value per column, NULL or of the
    // column's kind; otherwise nothing is appended and *error says which row and column.
    bool append(const std::vector<std::vector<Value>> &rows, QString *error);
    // An all-NULL row placed at position before (rowCount() appends).
    void insertNullRow(std::size_t before);

    Value value(std::size_t row, int column) const;
    bool isNull(std::size_t row, int column) const;
    // false when the value is neither NULL nor of the column's kind.
    bool set(std::size_t row, int column, const Value &value);
    // Three-way order of two cells of one column, as fv::compare orders their values.
    int compare(std::size_t rowA, std::size_t rowB, int column) const;
    // Stable sort by the keys, in order; NULL is the smallest value.
    void sortStable(const QList<CompiledSortKey> &keys);

    std::vector<Value> rowValues(std::size_t row) const;
    void rowValues(std::size_t row, std::vector<Value> &out) const;

    // Bytes held: the buffers' capacities, the pool and the order index.
    std::size_t bytes() const;

  private:
    struct Slice {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    struct Column {
        QString name;
        ColumnType::Kind kind = ColumnType::Kind::Char;
        std::vector<qint64> numbers;  // Long: the number; DateTime: ms since the epoch (UTC)
        std::vector<Slice> texts;     // Char
        std::vector<bool> nulls;
    };

    static bool fits(const Column &column, const Value &value);
    void pushCell(Column &column, const Value &value);
    Slice store(const QString &text);
    int compareCells(const Column &column, std::uint32_t a, std::uint32_t b) const;
    int sortOrder(const Column &column, std::uint32_t a, std::uint32_t b) const;
    Value cell(const Column &column, std::uint32_t physical) const;

    std::vector<Column> m_columns;
    std::vector<char16_t> m_pool;
    std::vector<std::uint32_t> m_order;  // row -> physical index
    std::uint32_t m_physicalRows = 0;
};

}  // namespace fv
