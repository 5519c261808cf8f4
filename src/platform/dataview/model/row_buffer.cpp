/*
 * Keeps text, whole-number and date-time cells in memory column by column, a cell being found by
 * its physical row number, while a separate list, m_order, says which physical row stands at each
 * visible position. Sorting and inserting change that list and never move stored cells. Texts lie
 * in a pool per column and the cells hold their ids. Rows come in as Values through append, or a
 * cell at a time through RowAppender, which writes straight into the columns; a row counts only
 * once endRow has numbered it. Sorting turns cells into 64-bit keys and orders the rows one key at
 * a time.
 */
#include "platform/dataview/model/row_buffer.h"

#include "platform/runtime_error.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace fv {
namespace {

// A char value without its trailing blanks (fixed-width columns pad with them); the text as
// UTF-16 (QStringView) or UTF-8 (QByteArrayView), where a blank is the same unit.
template <typename Text>
Text rightTrimmed(Text s) {
    // Only U+0020 is cut, so a trailing tab stays, and a text of nothing but blanks becomes empty,
    // not NULL. Cutting UTF-8 by bytes is sound because 0x20 never occurs inside a multi-byte
    // sequence.
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.first(n);
}

Value::Kind valueKind(ColumnType::Kind kind) {
    switch (kind) {
        case ColumnType::Kind::Char:
            return Value::Kind::String;
        case ColumnType::Kind::Long:
            return Value::Kind::Integer;
        case ColumnType::Kind::DateTime:
            return Value::Kind::DateTime;
    }
    return Value::Kind::Null;
}

QString kindName(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::Null:
            return QStringLiteral("NULL");
        case Value::Kind::String:
            return QStringLiteral("texto");
        case Value::Kind::Integer:
            return QStringLiteral("número");
        case Value::Kind::DateTime:
            return QStringLiteral("data e hora");
    }
    return QString();
}

// Also called with bools by compareCells, where false orders before true.
template <typename T>
int threeWay(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The operand of sizeof is not evaluated, so a buffer whose data() is null is fine here.
template <typename Buffer>
std::size_t capacityBytes(const Buffer &v) {
    return v.capacity() * sizeof(*v.data());
}

// row counts from 1.
QString valueCountError(std::size_t row, std::size_t values, std::size_t columns) {
    return QStringLiteral("a linha %1 tem %2 valores para %3 colunas")
        .arg(row)
        .arg(values)
        .arg(columns);
}

QString kindError(std::size_t row, const QString &column, Value::Kind given,
                  ColumnType::Kind kind) {
    return QStringLiteral("linha %1, coluna %2: um valor de %3 numa coluna de %4")
        .arg(row)
        .arg(column, kindName(given), kindName(valueKind(kind)));
}

QString tooManyRows() {
    return QStringLiteral("linhas demais para uma data view");
}

QString textStorageFull() {
    return QStringLiteral("data view: o armazenamento de textos está cheio");
}

}  // namespace

// The closing clear also empties m_order and the row count, so no physical number of the old rows
// can be used on the new, empty columns.
void RowBuffer::reset(const QList<ResultColumn> &columns) {
    m_columns.clear();
    m_columns.reserve(columns.size());
    for (const ResultColumn &c : columns) {
        Column column;
        column.name = c.name;
        column.kind = c.type.kind;
        m_columns.push_back(std::move(column));
    }
    clear();
}

// The columns keep their names and kinds, so rows of the same shape can be appended again without
// a reset.
void RowBuffer::clear() {
    // New vectors, not `= {}` (which keeps the capacity), so the memory goes back.
    for (Column &c : m_columns) {
        c.numbers.release();
        c.texts.release();
        c.pool.release();
        c.nulls = std::vector<bool>();
    }
    m_order.release();
    m_physicalRows = 0;
}

// NULL goes into a column of any kind. Other values must match exactly, as nothing is converted: a
// number is refused by a text column.
bool RowBuffer::fits(const Column &column, const Value &value) {
    return value.isNull() || value.kind() == valueKind(column.kind);
}

// Works in two passes: the shape and kind of every row are checked before the first cell is
// written, so a returned Error leaves the buffer as it was. Row numbers in the messages count
// within the given rows, not within the buffer.
Result<void> RowBuffer::append(const std::vector<std::vector<Value>> &rows) {
    const std::size_t columnCount = m_columns.size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<Value> &row = rows[r];
        if (row.size() != columnCount)
            return Error{{}, valueCountError(r + 1, row.size(), columnCount)};
        for (std::size_t c = 0; c < columnCount; ++c) {
            if (!fits(m_columns[c], row[c]))
                return Error{{},
                             kindError(r + 1, m_columns[c].name, row[c].kind(), m_columns[c].kind)};
        }
    }
    // Physical row numbers and their count are 32-bit, so the total after the append must still
    // fit; 4,294,967,295 rows is the most.
    if (m_physicalRows + rows.size() > std::numeric_limits<std::uint32_t>::max())
        return Error{{}, tooManyRows()};
    for (const std::vector<Value> &row : rows) {
        for (std::size_t c = 0; c < columnCount; ++c)
            pushCell(m_columns[c], row[c]);
        endRow();
    }
    return {};
}

// Adds one cell at the column's end. A NULL text or date-time still takes a slot, filled with 0,
// because the null flags and the values are read with the same physical index and must stay
// equally long. The caller must push to each column once before endRow.
void RowBuffer::pushCell(Column &column, const Value &value) {
    column.nulls.push_back(value.isNull());
    switch (column.kind) {
        case ColumnType::Kind::Char:
            column.texts.push_back(value.isNull() ? 0 : store(column, value.asString()));
            break;
        case ColumnType::Kind::Long:
            column.numbers.push_back(value.asInteger());
            break;
        case ColumnType::Kind::DateTime:
            column.numbers.push_back(value.isNull() ? 0 : value.asDateTime().toMSecsSinceEpoch());
            break;
    }
}

TextPool::Id RowBuffer::store(Column &column, QStringView text) {
    const std::optional<TextPool::Id> id = column.pool.add(rightTrimmed(text));
    if (!id)
        throw RuntimeError(textStorageFull());
    return *id;
}

// The new row gets the old count as its physical number and shows up last. Until this runs its
// cells lie past m_physicalRows, where no entry of m_order points.
void RowBuffer::endRow() {
    m_order.push_back(m_physicalRows++);
}

// Cuts each column back to the rows that were ended. With 10 ended rows and a row broken off after
// two of five cells, the first two columns go from 11 cells to 10 and the other three stay as they
// are. Texts already put in the pool are not taken out.
void RowBuffer::dropUnendedRow() {
    for (Column &c : m_columns) {
        c.nulls.resize(m_physicalRows);
        if (c.kind == ColumnType::Kind::Char)
            c.texts.resize(m_physicalRows);
        else
            c.numbers.resize(m_physicalRows);
    }
}

// Meant for when loading is over. Arrays filled a value at a time grow by half from 16, so 1,000
// values sit in room for 1,369; this gives the other 369 places back, and the next row added has
// to reallocate.
void RowBuffer::shrinkToFit() {
    for (Column &c : m_columns) {
        c.numbers.shrinkToFit();
        c.texts.shrinkToFit();
        c.pool.shrinkToFit();
        c.pool.dropIndex();
        c.nulls.shrink_to_fit();
    }
    m_order.shrinkToFit();
}

// The cells go to the end of the columns and only the position in m_order is new: with the order
// 0, 1, 2 a row put before 1 gives 0, 3, 1, 2. A position past the end adds the row last. No
// RowAppender may have a row half written at this point, or the new cells would land one place too
// far in its columns.
void RowBuffer::insertNullRow(std::size_t before) {
    if (m_physicalRows == std::numeric_limits<std::uint32_t>::max())
        throw RuntimeError(QStringLiteral("data view: too many rows"));
    for (Column &c : m_columns)
        pushCell(c, Value());
    m_order.insert(std::min(before, m_order.size()), m_physicalRows++);
}

// The null flag has to be looked at first: the 0 stored for a NULL would otherwise read as a real
// text id or as the start of 1970. Date-times are rebuilt in UTC, so 90,000,000 ms reads as
// 1970-01-02 01:00 whatever the machine's time zone.
Value RowBuffer::cell(const Column &column, std::uint32_t physical) const {
    if (column.nulls[physical])
        return Value();
    switch (column.kind) {
        case ColumnType::Kind::Char:
            return Value::string(column.pool.string(column.texts[physical]));
        case ColumnType::Kind::Long:
            return Value::integer(column.numbers[physical]);
        case ColumnType::Kind::DateTime:
            return Value::dateTime(
                QDateTime::fromMSecsSinceEpoch(column.numbers[physical], Qt::UTC));
    }
    return Value();
}

// Only a hint to the processor, so a caller can look ahead without checking bounds: a row past the
// end is ignored.
void RowBuffer::prefetch(std::size_t row) const {
    if (row >= m_order.size())
        return;
    const std::uint32_t physical = m_order[row];
    for (const Column &c : m_columns) {
        if (c.kind == ColumnType::Kind::Char)
            __builtin_prefetch(c.texts.data() + physical);
        else
            __builtin_prefetch(c.numbers.data() + physical);
    }
}

// The second step after prefetch: it reads the text ids themselves, so it pays off only if
// prefetch was called for the same row early enough for them to have arrived.
void RowBuffer::prefetchTexts(std::size_t row) const {
    if (row >= m_order.size())
        return;
    const std::uint32_t physical = m_order[row];
    for (const Column &c : m_columns) {
        if (c.kind == ColumnType::Kind::Char)
            c.pool.prefetch(c.texts[physical]);
    }
}

// The row is a visible position, turned into a physical one by m_order. Neither index is checked.
Value RowBuffer::value(std::size_t row, int column) const {
    return cell(m_columns[column], m_order[row]);
}

bool RowBuffer::isNull(std::size_t row, int column) const {
    return m_columns[column].nulls[m_order[row]];
}

// A value of the wrong kind changes nothing and gives false. A new text gets its own id from the
// pool and only this cell's id is replaced, so other rows that hold the old id keep their text.
bool RowBuffer::set(std::size_t row, int column, const Value &value) {
    Column &c = m_columns[column];
    if (!fits(c, value))
        return false;
    const std::uint32_t physical = m_order[row];
    c.nulls[physical] = value.isNull();
    switch (c.kind) {
        case ColumnType::Kind::Char:
            c.texts[physical] = value.isNull() ? 0 : store(c, value.asString());
            break;
        case ColumnType::Kind::Long:
            c.numbers[physical] = value.asInteger();
            break;
        case ColumnType::Kind::DateTime:
            c.numbers[physical] = value.isNull() ? 0 : value.asDateTime().toMSecsSinceEpoch();
            break;
    }
    return true;
}

int RowBuffer::compareCells(const Column &column, std::uint32_t a, std::uint32_t b) const {
    const bool nullA = column.nulls[a];
    const bool nullB = column.nulls[b];
    // With a NULL and b 5 this is threeWay(false, true), which is -1; two NULLs give 0 and so
    // count as equal.
    if (nullA || nullB)
        return threeWay(!nullA, !nullB);  // NULL is the smallest value
    if (column.kind != ColumnType::Kind::Char)
        return threeWay(column.numbers[a], column.numbers[b]);
    const TextPool::Id x = column.texts[a], y = column.texts[b];
    // Equal ids mean the same text, which spares reading it.
    return x == y ? 0 : column.pool.compareUnits(x, y);
}

// Differs from compareCells only for two texts that are not NULL, which go by the pool's sort
// order instead of by their units. The sorting code must use this one throughout, or runs and
// order would disagree.
int RowBuffer::sortOrder(const Column &column, std::uint32_t a, std::uint32_t b) const {
    if (column.kind != ColumnType::Kind::Char || column.nulls[a] || column.nulls[b])
        return compareCells(column, a, b);
    const TextPool::Id x = column.texts[a], y = column.texts[b];
    return x == y ? 0 : column.pool.compareForSort(x, y);
}

int RowBuffer::compare(std::size_t rowA, std::size_t rowB, int column) const {
    return compareCells(m_columns[column], m_order[rowA], m_order[rowB]);
}

// The given keys come first, then the remaining columns ascending from left to right, so that tied
// rows still get a definite order. With four columns and a descending key on column 2, the order
// is 2 descending, then 0, 1, 3. The result points into m_columns and is valid only while that
// vector is left alone.
std::vector<RowBuffer::OrderKey> RowBuffer::orderKeys(const QList<CompiledSortKey> &keys) const {
    std::vector<OrderKey> order;
    order.reserve(m_columns.size() + keys.size());
    std::vector<bool> isKey(m_columns.size(), false);
    for (const CompiledSortKey &k : keys) {
        order.push_back({&m_columns[k.column], k.descending, {}});
        isKey[k.column] = true;
    }
    // A key's order is total: rows tied on it hold the same value, so its column needs no
    // second look.
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (!isKey[c])
            order.push_back({&m_columns[c], false, {}});
    }
    return order;
}

// The rows are taken to be tied on the keys below from. A full tie gives false both ways, as the
// standard sorts require of a comparison.
bool RowBuffer::before(const std::vector<OrderKey> &order, std::size_t from, std::uint32_t a,
                       std::uint32_t b) const {
    for (std::size_t k = from; k < order.size(); ++k) {
        const int c = sortOrder(*order[k].column, a, b);
        if (c != 0)
            return order[k].descending ? c > 0 : c < 0;
    }
    return false;
}

// Rows are sorted a key at a time: the whole range by the first key, then each run of rows
// equal in it by the next, and so on. Each key sorts by a number computed once a row: the 64-bit
// number of a whole number or date-time, the place of a text in its column's sort order.
void RowBuffer::sortRun(const std::vector<OrderKey> &order, std::size_t from, std::uint32_t *first,
                        std::uint32_t *last, SortItem *scratch) const {
    constexpr std::ptrdiff_t kShortRun = 16;  // sorted by comparing the rows themselves
    // Past the last key the rows are equal in every column, and a run of one row has nothing to
    // order.
    if (from == order.size() || last - first < 2)
        return;
    if (last - first <= kShortRun) {
        std::stable_sort(first, last, [&](std::uint32_t a, std::uint32_t b) {
            return before(order, from, a, b);
        });
        return;
    }
    // The rows tied on the key are found by the keys the sort left in order, not by their cells:
    // the NULLs as one run, then each run of equal keys.
    const auto [nulls, nullsEnd] = sortByKey(order[from], first, last, scratch);
    for (std::uint32_t *run = first; run != last;) {
        std::uint32_t *end = run + 1;
        // The NULLs are taken as one run because sortByKey writes no items for them, so their
        // scratch places hold leftovers. The second test matters when there are none in an
        // ascending key: nulls equals first, and taking the empty range would leave run where it
        // is for ever.
        if (run == nulls && nulls != nullsEnd) {
            end = nullsEnd;
        } else {
            // Item i of scratch belongs to first[i]. Stopping at nulls keeps a descending run from
            // reading the leftover items behind the values. Keys 7, 7, 9 give a run of two rows
            // and a run of one.
            const std::uint64_t key = scratch[run - first].key;
            while (end != last && end != nulls && scratch[end - first].key == key)
                ++end;
        }
        // The deeper sort gets just this run's part of scratch and overwrites it. That is
        // harmless, as these keys have been read, and the keys of the runs still to come stay
        // intact.
        sortRun(order, from + 1, run, end, scratch + (run - first));
        run = end;
    }
}

// Leaves both the items and rows in key order, with ties in the order they came in. The items must
// end up sorted too, since sortRun finds the next runs from their keys.
void RowBuffer::sortItems(SortItem *items, std::size_t count, std::uint32_t *rows) {
    constexpr std::size_t kRadixFrom = 1024;  // fewer items sort faster by comparing them
    if (count >= kRadixFrom) {
        const auto [low, high] =
            std::minmax_element(items, items + count,
                                [](const SortItem &a, const SortItem &b) { return a.key < b.key; });
        // The radix sort has 32 bits for a key's distance from the lowest, so the spread decides,
        // not the size: date-times within about 49 days of each other qualify, however large their
        // numbers.
        if (high->key - low->key <= std::numeric_limits<std::uint32_t>::max()) {
            radixSort(items, count, low->key, rows);
            return;
        }
    }
    // std::sort may swap equal items, so the place breaks the tie and keeps the earlier order.
    std::sort(items, items + count, [](const auto &a, const auto &b) {
        return a.key != b.key ? a.key < b.key : a.place < b.place;
    });
    for (std::size_t i = 0; i < count; ++i)
        rows[i] = items[i].physical;
}

// The items' room holds two arrays of a 64-bit word per item: the key above the lowest one in
// the top half, the row in the bottom one. Each pass orders the words by a byte of the key,
// keeping the order of words equal in it, from one array into the other. Words are read and
// written through memcpy, as the bytes of the items they replace.
void RowBuffer::radixSort(SortItem *items, std::size_t count, std::uint64_t lowest,
                          std::uint32_t *rows) {
    auto *room = reinterpret_cast<unsigned char *>(items);
    const auto word = [room](std::size_t i) {
        std::uint64_t w;
        std::memcpy(&w, room + 8 * i, 8);
        return w;
    };
    const auto put = [room](std::size_t i, std::uint64_t w) { std::memcpy(room + 8 * i, &w, 8); };
    // Collects every bit set in any key, so that passes over bytes that are zero in all of them
    // can be left out.
    std::uint64_t spread = 0;
    for (std::size_t i = 0; i < count; ++i) {  // word i lies over items already read
        SortItem item;
        std::memcpy(&item, room + sizeof(SortItem) * i, sizeof item);
        const std::uint64_t key = item.key - lowest;
        spread |= key;
        // With a lowest key of 1000, key 1003 of row 7 becomes 3 in the top half and 7 in the
        // bottom one.
        put(i, key << 32 | item.physical);
    }
    std::size_t from = 0, to = count;  // the arrays' first words
    // Goes from the lowest key byte up. A spread of 300 needs two passes, at shifts 32 and 40; if
    // all keys are equal there is none and the order stays.
    for (int shift = 32; shift < 64 && (spread >> (shift - 32)) != 0; shift += 8) {
        std::size_t starts[256] = {};
        for (std::size_t i = 0; i < count; ++i)
            ++starts[word(from + i) >> shift & 0xFF];
        std::size_t at = 0;
        // Turns the counts into the first place of each byte value: counts 3, 0, 2 become 0, 3, 3.
        for (std::size_t &start : starts)
            at = std::exchange(start, at) + at;
        // Reading forwards and filling each group forwards keeps words with the same byte in
        // order, on which the result of the earlier passes depends.
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t w = word(from + i);
            put(to + starts[w >> shift & 0xFF]++, w);
        }
        std::swap(from, to);
    }
    // Each item again, in order: its key (from the lowest), its row. Item i takes the room of
    // words 2i and 2i+1, read before it is written in either direction the loop goes.
    const auto emit = [&](std::size_t i) {
        const std::uint64_t w = word(from + i);
        const SortItem item{lowest + (w >> 32), 0, static_cast<std::uint32_t>(w)};
        rows[i] = item.physical;
        std::memcpy(room + sizeof(SortItem) * i, &item, sizeof item);
    };
    // The direction depends on which array holds the result. With four words in the lower array,
    // item 0 would cover word 1 before it was read, so the loop starts at item 3; with them in the
    // upper array, item 3 would cover word 6, so it starts at item 0.
    if (from == 0) {
        for (std::size_t i = count; i-- > 0;)
            emit(i);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            emit(i);
    }
}

// Orders the range by one key and returns the part that holds the NULLs, which may be empty.
std::pair<std::uint32_t *, std::uint32_t *> RowBuffer::sortByKey(const OrderKey &key,
                                                                 std::uint32_t *first,
                                                                 std::uint32_t *last,
                                                                 SortItem *scratch) const {
    const Column &column = *key.column;
    // NULL is the smallest value: first in an ascending key, last in a descending one.
    std::uint32_t *middle = std::stable_partition(
        first, last, [&](std::uint32_t row) { return column.nulls[row] != key.descending; });
    std::uint32_t *values = key.descending ? first : middle;
    std::uint32_t *valuesEnd = key.descending ? middle : last;
    // Keeps scratch in step with the rows, as sortRun looks up the key of first[i] in item i.
    scratch += values - first;
    // The places of a text column are worked out for the whole pool on first use and kept in the
    // key, so the many later runs sorted by that key share them.
    const auto count = static_cast<std::size_t>(valuesEnd - values);
    // Texts by their places in the sort order, numbers as they are.
    if (column.kind == ColumnType::Kind::Char && key.places.empty())
        key.places = column.pool.sortPlaces();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t row = values[i];
        // The sign bit flipped, so that the numbers order as unsigned ones.
        const std::uint64_t n =
            column.kind == ColumnType::Kind::Char
                ? key.places[column.texts[row]]
                : static_cast<std::uint64_t>(column.numbers[row]) ^ (1ull << 63);
        // Flipping the sign bit turns -1 into 0x7FFFFFFFFFFFFFFF and 0 into 0x8000000000000000.
        // For a descending key the complement reverses the order, while tied rows keep theirs,
        // which turning the finished result round would not do.
        scratch[i] = {key.descending ? ~n : n, static_cast<std::uint32_t>(i), row};
    }
    sortItems(scratch, count, values);
    return key.descending ? std::pair{middle, last} : std::pair{first, middle};
}

// One item of scratch per row is allocated here and shared by the whole recursion.
void RowBuffer::sort(const QList<CompiledSortKey> &keys) {
    std::vector<SortItem> scratch(m_order.size());
    sortRun(orderKeys(keys), 0, m_order.begin(), m_order.end(), scratch.data());
}

// Leaves the order of the given columns as it stands and sorts only inside runs of adjacent rows
// equal in them, by the other columns ascending. Values A, A, B, A make runs of two, one and one
// row: the last A is not joined to the first two. With no columns given the whole buffer is one
// run.
void RowBuffer::sortTiedRuns(const QList<int> &columns) {
    QList<CompiledSortKey> keys;
    for (const int c : columns)
        keys.append({c, false});
    const std::vector<OrderKey> order = orderKeys(keys);
    const auto tied = [&](std::uint32_t a, std::uint32_t b) {
        return std::all_of(order.begin(), order.begin() + keys.size(),
                           [&](const OrderKey &k) { return sortOrder(*k.column, a, b) == 0; });
    };
    std::vector<SortItem> scratch(m_order.size());
    for (auto first = m_order.begin(); first != m_order.end();) {
        const auto last = std::find_if(first + 1, m_order.end(),
                                       [&](std::uint32_t row) { return !tied(*first, row); });
        sortRun(order, static_cast<std::size_t>(keys.size()), first, last,
                scratch.data() + (first - m_order.begin()));
        first = last;
    }
}

// Fills the caller's vector, so reading many rows through the same one reuses its memory.
void RowBuffer::rowValues(std::size_t row, std::vector<Value> &out) const {
    const std::uint32_t physical = m_order[row];
    out.resize(m_columns.size());
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        out[c] = cell(m_columns[c], physical);
}

std::vector<Value> RowBuffer::rowValues(std::size_t row) const {
    std::vector<Value> out;
    rowValues(row, out);
    return out;
}

// Counts capacity, not used size, since that is what is allocated. The null flags take one bit
// each, hence the division by 8.
std::size_t RowBuffer::bytes() const {
    std::size_t total = sizeof(*this) + capacityBytes(m_columns) + capacityBytes(m_order);
    for (const Column &c : m_columns) {
        total += capacityBytes(c.numbers) + capacityBytes(c.texts) + c.pool.bytes() +
                 c.nulls.capacity() / 8 +
                 static_cast<std::size_t>(c.name.capacity()) * sizeof(QChar);
    }
    return total;
}

// Rows already ended stay, even after an error; only a row begun and not ended is removed, which
// brings the columns back to equal length.
RowAppender::~RowAppender() {
    m_buffer.dropUnendedRow();
}

// Picks the column for the next value and moves on, so the caller must push exactly one cell to it
// or set m_error. The first error sticks: from then on this gives null and further values are
// ignored. Without a kind, as for NULL, any column will do.
RowBuffer::Column *RowAppender::next(std::optional<ColumnType::Kind> kind) {
    if (!m_error.isEmpty())
        return nullptr;
    const std::uint32_t row = m_buffer.m_physicalRows + 1;
    if (m_column >= m_buffer.m_columns.size()) {
        m_error = QStringLiteral("a linha %1 tem mais de %2 valores")
                      .arg(row)
                      .arg(m_buffer.m_columns.size());
        return nullptr;
    }
    RowBuffer::Column &column = m_buffer.m_columns[m_column];
    if (kind && column.kind != *kind) {
        m_error = kindError(row, column.name, valueKind(*kind), column.kind);
        return nullptr;
    }
    ++m_column;
    return &column;
}

// The fallback serves columns beyond those of the buffer.
QString RowAppender::columnName(int column, const QString &databaseName) const {
    return column < m_buffer.columnCount() ? m_buffer.columnName(column) : databaseName;
}

void RowAppender::null() {
    if (RowBuffer::Column *column = next(std::nullopt))
        m_buffer.pushCell(*column, Value());
}

void RowAppender::stored(RowBuffer::Column &column, std::optional<TextPool::Id> added) {
    // Checked before either push, so a full pool leaves the flags and ids of the column equally
    // long. Unlike RowBuffer::store this records the error instead of throwing.
    if (!added) {
        m_error = textStorageFull();
        return;
    }
    column.nulls.push_back(false);
    column.texts.push_back(*added);
}

void RowAppender::text(QStringView value) {
    if (RowBuffer::Column *column = next(ColumnType::Kind::Char))
        stored(*column, column->pool.add(rightTrimmed(value)));
}

void RowAppender::utf8Text(QByteArrayView value) {
    if (RowBuffer::Column *column = next(ColumnType::Kind::Char))
        stored(*column, column->pool.addUtf8(rightTrimmed(value)));
}

void RowAppender::number(qint64 value) {
    if (RowBuffer::Column *column = next(ColumnType::Kind::Long)) {
        column->nulls.push_back(false);
        column->numbers.push_back(value);
    }
}

// The milliseconds are stored as they come and read back as UTC by cell, so they must be the wall
// clock counted as if it were UTC, or the time shown would shift.
void RowAppender::dateTime(qint64 wallClockMs) {
    if (RowBuffer::Column *column = next(ColumnType::Kind::DateTime)) {
        column->nulls.push_back(false);
        column->numbers.push_back(wallClockMs);
    }
}

void RowAppender::endRow() {
    if (!m_error.isEmpty())
        return;
    // A short row is refused here and a long one already in next. The row is not numbered,
    // m_column stays where it was, and the destructor removes its cells.
    if (m_column != m_buffer.m_columns.size()) {
        m_error = valueCountError(m_buffer.m_physicalRows + 1, m_column, m_buffer.m_columns.size());
        return;
    }
    if (m_buffer.m_physicalRows == std::numeric_limits<std::uint32_t>::max()) {
        m_error = tooManyRows();
        return;
    }
    m_buffer.endRow();
    m_column = 0;
}

}  // namespace fv
