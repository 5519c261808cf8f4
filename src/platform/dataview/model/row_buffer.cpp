#include "platform/dataview/model/row_buffer.h"

#include "platform/dataview/model/text_order.h"
#include "platform/runtime_error.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace fv {
namespace {

// A char value without its trailing blanks (fixed-width columns pad with them).
QStringView rightTrimmed(const QString &s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return QStringView(s).first(n);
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
            return QStringLiteral("text");
        case Value::Kind::Integer:
            return QStringLiteral("number");
        case Value::Kind::DateTime:
            return QStringLiteral("date-time");
    }
    return QString();
}

template <typename T>
int threeWay(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <typename T>
std::size_t capacityBytes(const std::vector<T> &v) {
    return v.capacity() * sizeof(T);
}

}  // namespace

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

void RowBuffer::clear() {
    // New vectors, not `= {}` (which keeps the capacity), so the memory goes back.
    for (Column &c : m_columns) {
        c.numbers = std::vector<qint64>();
        c.texts = std::vector<Slice>();
        c.nulls = std::vector<bool>();
    }
    m_pool = std::vector<char16_t>();
    m_order = std::vector<std::uint32_t>();
    m_physicalRows = 0;
}

bool RowBuffer::fits(const Column &column, const Value &value) {
    return value.isNull() || value.kind() == valueKind(column.kind);
}

bool RowBuffer::append(const std::vector<std::vector<Value>> &rows, QString *error) {
    const std::size_t columnCount = m_columns.size();
    std::size_t poolChars = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<Value> &row = rows[r];
        if (row.size() != columnCount) {
            *error = QStringLiteral("row %1 has %2 values for %3 columns")
                         .arg(r + 1)
                         .arg(row.size())
                         .arg(columnCount);
            return false;
        }
        for (std::size_t c = 0; c < columnCount; ++c) {
            if (!fits(m_columns[c], row[c])) {
                *error = QStringLiteral("row %1, column %2: a %3 value in a %4 column")
                             .arg(r + 1)
                             .arg(m_columns[c].name, kindName(row[c].kind()),
                                  kindName(valueKind(m_columns[c].kind)));
                return false;
            }
            if (row[c].isString())
                poolChars += rightTrimmed(row[c].asString()).size();
        }
    }
    const std::size_t total = m_physicalRows + rows.size();
    if (total > std::numeric_limits<std::uint32_t>::max() ||
        m_pool.size() + poolChars > std::numeric_limits<std::uint32_t>::max()) {
        *error = QStringLiteral("too many rows for one data view");
        return false;
    }
    m_pool.reserve(m_pool.size() + poolChars);
    for (Column &c : m_columns) {
        if (c.kind == ColumnType::Kind::Char)
            c.texts.reserve(total);
        else
            c.numbers.reserve(total);
        c.nulls.reserve(total);
    }
    m_order.reserve(m_order.size() + rows.size());
    for (const std::vector<Value> &row : rows) {
        for (std::size_t c = 0; c < columnCount; ++c)
            pushCell(m_columns[c], row[c]);
        m_order.push_back(m_physicalRows++);
    }
    return true;
}

void RowBuffer::pushCell(Column &column, const Value &value) {
    column.nulls.push_back(value.isNull());
    switch (column.kind) {
        case ColumnType::Kind::Char:
            column.texts.push_back(value.isNull() ? Slice{} : store(value.asString()));
            break;
        case ColumnType::Kind::Long:
            column.numbers.push_back(value.asInteger());
            break;
        case ColumnType::Kind::DateTime:
            column.numbers.push_back(value.isNull() ? 0 : value.asDateTime().toMSecsSinceEpoch());
            break;
    }
}

RowBuffer::Slice RowBuffer::store(const QString &text) {
    const QStringView trimmed = rightTrimmed(text);
    if (m_pool.size() + trimmed.size() > std::numeric_limits<std::uint32_t>::max())
        throw RuntimeError(QStringLiteral("data view: text storage is full"));
    const Slice slice{static_cast<std::uint32_t>(m_pool.size()),
                      static_cast<std::uint32_t>(trimmed.size())};
    m_pool.insert(m_pool.end(), trimmed.utf16(), trimmed.utf16() + trimmed.size());
    return slice;
}

void RowBuffer::insertNullRow(std::size_t before) {
    if (m_physicalRows == std::numeric_limits<std::uint32_t>::max())
        throw RuntimeError(QStringLiteral("data view: too many rows"));
    for (Column &c : m_columns)
        pushCell(c, Value());
    m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(std::min(before, m_order.size())),
                   m_physicalRows++);
}

Value RowBuffer::cell(const Column &column, std::uint32_t physical) const {
    if (column.nulls[physical])
        return Value();
    switch (column.kind) {
        case ColumnType::Kind::Char: {
            const Slice s = column.texts[physical];
            return Value::string(
                QString(reinterpret_cast<const QChar *>(m_pool.data() + s.offset), s.length));
        }
        case ColumnType::Kind::Long:
            return Value::integer(column.numbers[physical]);
        case ColumnType::Kind::DateTime:
            return Value::dateTime(
                QDateTime::fromMSecsSinceEpoch(column.numbers[physical], Qt::UTC));
    }
    return Value();
}

Value RowBuffer::value(std::size_t row, int column) const {
    return cell(m_columns[column], m_order[row]);
}

bool RowBuffer::isNull(std::size_t row, int column) const {
    return m_columns[column].nulls[m_order[row]];
}

bool RowBuffer::set(std::size_t row, int column, const Value &value) {
    Column &c = m_columns[column];
    if (!fits(c, value))
        return false;
    const std::uint32_t physical = m_order[row];
    c.nulls[physical] = value.isNull();
    switch (c.kind) {
        case ColumnType::Kind::Char:
            c.texts[physical] = value.isNull() ? Slice{} : store(value.asString());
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
    if (nullA || nullB)
        return threeWay(!nullA, !nullB);  // NULL is the smallest value
    if (column.kind != ColumnType::Kind::Char)
        return threeWay(column.numbers[a], column.numbers[b]);
    const Slice x = column.texts[a];
    const Slice y = column.texts[b];
    const std::u16string_view sx(m_pool.data() + x.offset, x.length);
    const std::u16string_view sy(m_pool.data() + y.offset, y.length);
    const int c = sx.compare(sy);
    return threeWay(c, 0);
}

int RowBuffer::sortOrder(const Column &column, std::uint32_t a, std::uint32_t b) const {
    if (column.kind != ColumnType::Kind::Char || column.nulls[a] || column.nulls[b])
        return compareCells(column, a, b);
    const Slice x = column.texts[a];
    const Slice y = column.texts[b];
    return compareForSort(std::u16string_view(m_pool.data() + x.offset, x.length),
                          std::u16string_view(m_pool.data() + y.offset, y.length));
}

int RowBuffer::compare(std::size_t rowA, std::size_t rowB, int column) const {
    return compareCells(m_columns[column], m_order[rowA], m_order[rowB]);
}

void RowBuffer::sortStable(const QList<CompiledSortKey> &keys) {
    if (keys.isEmpty())
        return;
    struct Key {
        const Column *column;
        bool descending;
    };
    std::vector<Key> resolved;
    resolved.reserve(keys.size());
    for (const CompiledSortKey &k : keys)
        resolved.push_back({&m_columns[k.column], k.descending});
    std::stable_sort(m_order.begin(), m_order.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (const Key &k : resolved) {
            const int c = sortOrder(*k.column, a, b);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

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

std::size_t RowBuffer::bytes() const {
    std::size_t total =
        sizeof(*this) + capacityBytes(m_columns) + capacityBytes(m_pool) + capacityBytes(m_order);
    for (const Column &c : m_columns) {
        total += capacityBytes(c.numbers) + capacityBytes(c.texts) + c.nulls.capacity() / 8 +
                 static_cast<std::size_t>(c.name.capacity()) * sizeof(QChar);
    }
    return total;
}

}  // namespace fv
