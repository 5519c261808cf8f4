#include "platform/dataview/model/row_buffer.h"
#include "support/succeeded.h"

#include "platform/dataview/model/text_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

using namespace fv;

namespace {

ResultColumn column(const char *name, const char *type) {
    return {QString::fromLatin1(name), QString(), *ColumnType::parse(QString::fromLatin1(type))};
}

Value s(const char *text) {
    return Value::string(QString::fromUtf8(text));
}

Value n(qint64 v) {
    return Value::integer(v);
}

Value d(int y, int m, int day) {
    return Value::dateTime(QDate(y, m, day));
}

// Columns: tag (the row's identity), text key, date key, number.
class RowBufferTest : public testing::Test {
  protected:
    void SetUp() override {
        buffer.reset({column("tag", "char(4)"), column("unidade", "char(12)"),
                      column("data", "datetime"), column("n", "long")});
    }

    std::vector<QString> tags() const {
        std::vector<QString> out;
        for (std::size_t r = 0; r < buffer.rowCount(); ++r)
            out.push_back(buffer.value(r, 0).asString());
        return out;
    }

    RowBuffer buffer;
};

TEST_F(RowBufferTest, SortsBySeveralKeysNullBeingTheSmallestValue) {
    ASSERT_TRUE(succeeded(buffer.append({{s("a"), s("02"), d(2015, 1, 1), n(1)},
                                         {s("b"), s("01"), Value(), n(2)},
                                         {s("c"), Value(), d(2010, 1, 1), n(3)},
                                         {s("d"), s("01"), d(2018, 1, 1), n(4)},
                                         {s("e"), s("02"), d(2015, 1, 1), n(5)},
                                         {s("f"), s("01"), d(2018, 1, 1), n(6)},
                                         {s("g"), s("02"), Value(), n(7)}})));

    struct Case {
        QList<CompiledSortKey> keys;
        std::vector<QString> order;
    };
    const Case cases[] = {
        // unit ascending (NULL first), then date descending (NULL last); ties go by the tag
        {{{1, false}, {2, true}}, {"c", "d", "f", "b", "a", "e", "g"}},
        // unit descending (NULL last), then date ascending (NULL first)
        {{{1, true}, {2, false}}, {"g", "a", "e", "b", "d", "f", "c"}},
        // one key only: equal dates go by the tag, not by the order of the previous sort
        {{{2, false}}, {"b", "g", "c", "a", "e", "d", "f"}},
        // no key: by every column
        {{}, {"a", "b", "c", "d", "e", "f", "g"}},
    };
    for (const Case &c : cases) {
        buffer.sort(c.keys);
        EXPECT_EQ(tags(), c.order);
    }
}

// Rows tied on the keys go by the other columns in column order, ascending, in the keys' NULL
// and text order; the rows come out in one order whatever order they were appended in.
TEST_F(RowBufferTest, RowsTiedOnTheKeysGoByTheOtherColumnsWhateverOrderTheyCameIn) {
    const std::vector<std::vector<Value>> rows = {
        {s("ana"), s("01"), d(2015, 1, 1), n(2)},    {s("Ana"), s("01"), d(2015, 1, 1), n(1)},
        {s("ÂNA"), s("01"), d(2015, 1, 1), n(1)},    {Value(), s("01"), d(2015, 1, 1), n(3)},
        {s("ana"), s("01"), d(2015, 1, 1), Value()}, {s("ana"), s("01"), d(2015, 1, 1), n(2)},
        {s("bia"), s("01"), d(2014, 1, 1), n(0)},    {s("bia"), s("02"), Value(), n(0)},
    };
    struct Case {
        QList<CompiledSortKey> keys;
        std::vector<int> order;  // indexes into rows
    };
    const Case cases[] = {
        // the tag decides among the units' 01 rows; a descending key leaves the others ascending
        {{{1, true}}, {7, 3, 1, 4, 0, 5, 2, 6}},
        // equal numbers: by tag, then by unit
        {{{3, false}}, {4, 6, 7, 1, 2, 0, 5, 3}},
        // no key: every column, the tag first
        {{}, {3, 1, 4, 0, 5, 2, 6, 7}},
    };
    const std::vector<int> arrivals[] = {
        {0, 1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1, 0}, {5, 2, 7, 0, 3, 6, 1, 4}};
    for (const Case &c : cases) {
        for (const std::vector<int> &arrival : arrivals) {
            buffer.clear();
            std::vector<std::vector<Value>> appended;
            for (const int i : arrival)
                appended.push_back(rows[i]);
            ASSERT_TRUE(succeeded(buffer.append(appended)));
            buffer.sort(c.keys);
            ASSERT_EQ(buffer.rowCount(), rows.size());
            for (std::size_t r = 0; r < rows.size(); ++r)
                EXPECT_EQ(buffer.rowValues(r), rows[c.order[r]]) << "row " << r;
        }
    }
}

// Without a sort, the order the database sorted the rows in stays, the units' 02 before 01
// here, and the rows tied in it go by the other columns whatever order the database gave them.
TEST_F(RowBufferTest, RowsTiedInTheDatabasesOrderGoByTheOtherColumns) {
    const std::vector<std::vector<Value>> rows = {
        {s("a"), s("02"), Value(), n(2)}, {s("b"), s("02"), Value(), n(0)},
        {s("b"), s("02"), Value(), n(1)}, {s("a"), s("01"), Value(), n(5)},
        {s("c"), s("01"), Value(), n(3)},
    };
    const std::vector<int> arrivals[] = {{2, 0, 1, 4, 3}, {1, 2, 0, 3, 4}};
    for (const std::vector<int> &arrival : arrivals) {
        buffer.clear();
        std::vector<std::vector<Value>> appended;
        for (const int i : arrival)
            appended.push_back(rows[i]);
        ASSERT_TRUE(succeeded(buffer.append(appended)));
        buffer.sortTiedRuns({1});
        ASSERT_EQ(buffer.rowCount(), rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(buffer.rowValues(r), rows[r]) << "row " << r;
    }
}

// Names sort as the office reads them: accents and case do not move a name out of its letter;
// between names equal but for them the character codes decide, so the order is total.
TEST_F(RowBufferTest, SortsTextsByLetterIgnoringAccentsAndCase) {
    ASSERT_TRUE(succeeded(buffer.append({{s("z"), s("ZULMIRA"), Value(), Value()},
                                         {s("e"), s("ÉRICA"), Value(), Value()},
                                         {s("a2"), s("ÂNGELA"), Value(), Value()},
                                         {s("a1"), s("ANA"), Value(), Value()},
                                         {s("c"), s("CÉSAR"), Value(), Value()},
                                         {s("c2"), s("CESAR"), Value(), Value()},
                                         {s("o"), s("otávio"), Value(), Value()},
                                         {s("n"), Value(), Value(), Value()}})));
    buffer.sort({{1, false}});
    EXPECT_EQ(tags(), (std::vector<QString>{"n", "a1", "a2", "c2", "c", "e", "o", "z"}));
    // Group breaks still tell the two CESARs apart.
    EXPECT_NE(buffer.compare(3, 4, 1), 0);
}

// Texts of Latin-1 characters are held a byte a character, others as UTF-16; the two kinds
// read back as stored and sort and compare together as one.
TEST_F(RowBufferTest, TextsBeyondLatin1ReadSortAndCompareWithTheOthers) {
    ASSERT_TRUE(succeeded(buffer.append({{s("w"), s("Ωmega"), Value(), Value()},
                                         {s("d2"), s("Z–A"), Value(), Value()},
                                         {s("o2"), s("ÓSCAR"), Value(), Value()},
                                         {s("d1"), s("Z-A"), Value(), Value()},
                                         {s("o1"), s("OMEGA"), Value(), Value()},
                                         {s("e"), s(""), Value(), Value()}})));
    EXPECT_EQ(buffer.value(0, 1), s("Ωmega"));
    EXPECT_EQ(buffer.value(1, 1), s("Z–A"));
    EXPECT_EQ(buffer.value(2, 1), s("ÓSCAR"));
    buffer.sort({{1, false}});
    EXPECT_EQ(tags(), (std::vector<QString>{"e", "o1", "o2", "d1", "d2", "w"}));
    for (std::size_t a = 0; a < buffer.rowCount(); ++a) {
        for (std::size_t b = 0; b < buffer.rowCount(); ++b)
            EXPECT_EQ(buffer.compare(a, b, 1), compare(buffer.value(a, 1), buffer.value(b, 1)))
                << "rows " << a << "," << b;
    }
}

// Three-way order of two cells as a data view sorts them: NULL first, texts by compareForSort.
int sortOrder(const Value &a, const Value &b) {
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (!a.isString())
        return compare(a, b);
    const QStringView x = a.asString();
    const QStringView y = b.asString();
    return compareForSort(x.utf16(), static_cast<std::size_t>(x.size()), y.utf16(),
                          static_cast<std::size_t>(y.size()));
}

// Thousands of rows, so that the runs to sort are long (past the length from which keys that lie
// within 2^32 of each other sort by their bytes), drawn from texts that share long prefixes,
// differ only in accents, case, length or a NUL, and numbers at both ends of their range or
// near each other: the sort gives the rows in the order that comparing them cell by cell gives.
TEST_F(RowBufferTest, LongRunsSortAsTheRowsCompareCellByCell) {
    QString withNul = QStringLiteral("ANA");
    withNul += QChar(0);
    const std::vector<Value> latin1 = {s("ANA"),
                                       s("ana"),
                                       s("ÂNA"),
                                       s("Ana Maria"),
                                       s("ANA MARIA DA SILVA"),
                                       s("ANA MARIA DA SILVA SANTOS"),
                                       s("ANA MARIA DA SILVA SANTOZ"),
                                       s("ANA MARIA DA SÍLVA SANTOS"),
                                       s("ana maria da silva santos"),
                                       s("ANAMARIA"),
                                       s("A"),
                                       s(""),
                                       Value::string(withNul),
                                       s("020100000001"),
                                       s("020100000010"),
                                       Value()};
    const std::vector<Value> tags = {s("a"), s("B"), s("b"), s(""), Value()};
    const std::vector<Value> dates = {d(2015, 1, 1), d(1969, 12, 31), d(2015, 1, 2), Value()};
    const std::vector<Value> farNumbers = {n(std::numeric_limits<qint64>::min()), n(-1), n(0),
                                           n(std::numeric_limits<qint64>::max()), Value()};
    // 2^32 - 1 apart at most, and apart in every byte
    const std::vector<Value> nearNumbers = {
        n(-1), n(0), n(256), n(1 << 16), n(1 << 24), n((qint64(1) << 32) - 2), Value()};
    const QList<CompiledSortKey> sorts[] = {
        {}, {{1, false}}, {{1, true}, {2, true}}, {{3, false}, {1, true}}, {{2, true}}};
    for (const auto &[wide, numbers] : {std::pair{false, farNumbers}, std::pair{true, farNumbers},
                                        std::pair{false, nearNumbers}}) {
        std::vector<Value> units = latin1;
        if (wide)
            units.push_back(s("Ωmega"));
        std::vector<std::vector<Value>> rows;
        std::uint32_t seed = 7;
        const auto pick = [&](const std::vector<Value> &from) {
            seed = seed * 1103515245u + 12345u;
            return from[(seed >> 16) % from.size()];
        };
        for (int r = 0; r < 3000; ++r)
            rows.push_back({pick(tags), pick(units), pick(dates), pick(numbers)});
        for (const QList<CompiledSortKey> &keys : sorts) {
            std::vector<int> columns;
            for (const CompiledSortKey &k : keys)
                columns.push_back(k.column);
            for (int c = 0; c < 4; ++c) {
                if (std::find(columns.begin(), columns.end(), c) == columns.end())
                    columns.push_back(c);
            }
            std::vector<std::vector<Value>> expected = rows;
            std::stable_sort(expected.begin(), expected.end(), [&](const auto &a, const auto &b) {
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    const int c = sortOrder(a[columns[i]], b[columns[i]]);
                    if (c != 0)
                        return i < static_cast<std::size_t>(keys.size()) && keys[i].descending
                                   ? c > 0
                                   : c < 0;
                }
                return false;
            });
            buffer.clear();
            ASSERT_TRUE(succeeded(buffer.append(rows)));
            buffer.sort(keys);
            ASSERT_EQ(buffer.rowCount(), rows.size());
            for (std::size_t r = 0; r < rows.size(); ++r)
                ASSERT_EQ(buffer.rowValues(r), expected[r])
                    << "row " << r << ", " << keys.size() << " keys, wide " << wide;
        }
    }
}

// The appender puts the values of a result straight into the columns; a value of the wrong
// kind stops it with the row and column, and a row it did not end leaves nothing behind.
TEST_F(RowBufferTest, AppendsStreamedRowsAndDropsARowNotEnded) {
    {
        RowAppender appender(buffer);
        appender.text(u"a  ");
        appender.text(u"01");
        appender.dateTime(d(2015, 1, 1).asDateTime().toMSecsSinceEpoch());
        appender.null();
        appender.endRow();
        appender.text(u"b");
        appender.number(7);
        EXPECT_EQ(
            appender.error(),
            QStringLiteral("linha 2, coluna unidade: um valor de número numa coluna de texto"));
        appender.text(u"02");
        appender.endRow();
    }
    ASSERT_EQ(buffer.rowCount(), 1u);
    EXPECT_EQ(buffer.rowValues(0), (std::vector<Value>{s("a"), s("01"), d(2015, 1, 1), Value()}));
    // The columns stay in step: rows added after the dropped one line up.
    buffer.insertNullRow(0);
    QString error;
    ASSERT_TRUE(succeeded(buffer.append({{s("c"), s("03"), Value(), n(3)}})));
    EXPECT_EQ(tags(), (std::vector<QString>{"", "a", "c"}));
    EXPECT_EQ(buffer.value(2, 3), n(3));
    {
        RowAppender appender(buffer);
        appender.text(u"d");
        appender.endRow();
        EXPECT_EQ(appender.error(), QStringLiteral("a linha 4 tem 1 valores para 4 colunas"));
    }
    EXPECT_EQ(buffer.rowCount(), 3u);
}

// A text given as UTF-8 is stored as its decoding would be, right-trimmed: Latin-1 ones from
// their bytes, others (beyond Latin-1, or with bytes that are not UTF-8) as UTF-16.
TEST_F(RowBufferTest, StoresUtf8TextsAsTheirDecoding) {
    const QByteArray texts[] = {
        "ANA  ",
        "",
        "   ",
        QByteArray("A\0B ", 4),
        "\xC3\x82NGELA ",
        "\xC2\xAA\xC3\xBF",
        "\xCE\xA9mega",
        "\xC3",
        "\xC3(",
        "\xC0\x80",
        "a\xFF",
        "\xE2\x80\x93 ",
        "ANA MARIA DA SILVA  ",
        "ABCDEFGH\xC3\x89",
        "ABCDEFGHIJKLMNO\xCE\xA9",
    };
    {
        RowAppender appender(buffer);
        for (const QByteArray &text : texts) {
            appender.utf8Text(text);
            appender.text(QString::fromUtf8(text));
            appender.null();
            appender.null();
            appender.endRow();
        }
        EXPECT_EQ(appender.error(), QString());
    }
    ASSERT_EQ(buffer.rowCount(), std::size(texts));
    for (std::size_t r = 0; r < buffer.rowCount(); ++r)
        EXPECT_EQ(buffer.value(r, 0), buffer.value(r, 1)) << "row " << r;
    EXPECT_EQ(buffer.value(0, 0), s("ANA"));
    EXPECT_EQ(buffer.value(2, 0), s(""));
    EXPECT_EQ(buffer.value(4, 0), s("ÂNGELA"));
    EXPECT_EQ(buffer.value(5, 0), s("ªÿ"));
    EXPECT_EQ(buffer.value(7, 0), Value::string(QString(QChar::ReplacementCharacter)));
}

// A text set after the retrieval gave its index back is held again, and still compares and
// sorts as equal to the same text held before.
TEST_F(RowBufferTest, ATextSetAgainIsEqualToTheSameTextHeldBefore) {
    ASSERT_TRUE(succeeded(buffer.append({{s("c"), s("01"), Value(), n(1)},
                                         {s("b"), s("02"), Value(), n(2)},
                                         {s("a"), s("03"), Value(), n(3)}})));
    buffer.shrinkToFit();
    ASSERT_TRUE(buffer.set(2, 1, s("01")));
    EXPECT_EQ(buffer.compare(0, 2, 1), 0);
    buffer.sort({{1, false}});
    EXPECT_EQ(tags(), (std::vector<QString>{"a", "c", "b"}));
    buffer.sort({{1, true}});
    EXPECT_EQ(tags(), (std::vector<QString>{"b", "a", "c"}));
}

TEST_F(RowBufferTest, ComparesCellsAsValuesCompare) {
    ASSERT_TRUE(succeeded(buffer.append({{s("Ab"), Value(), d(2015, 1, 1), n(-3)},
                                         {s("B"), s(""), d(2015, 1, 2), n(10)},
                                         {s("a"), s("x"), Value(), Value()}})));
    for (int column = 0; column < buffer.columnCount(); ++column) {
        for (std::size_t a = 0; a < buffer.rowCount(); ++a) {
            for (std::size_t b = 0; b < buffer.rowCount(); ++b) {
                EXPECT_EQ(buffer.compare(a, b, column),
                          compare(buffer.value(a, column), buffer.value(b, column)))
                    << "column " << column << " rows " << a << "," << b;
            }
        }
    }
    EXPECT_LT(buffer.compare(0, 2, 0), 0);  // by UTF-16 code unit: upper case first
}

TEST_F(RowBufferTest, RightTrimsCharValuesOnly) {
    ASSERT_TRUE(succeeded(buffer.append({{s("  x "), s("   "), d(2015, 1, 1), n(1)}})));
    EXPECT_EQ(buffer.value(0, 0), s("  x"));
    EXPECT_EQ(buffer.value(0, 1), s(""));  // blanks only: an empty text, not NULL
    ASSERT_TRUE(buffer.set(0, 1, s("01 \t ")));
    EXPECT_EQ(buffer.value(0, 1), s("01 \t"));
    ASSERT_TRUE(buffer.set(0, 1, Value()));
    EXPECT_TRUE(buffer.isNull(0, 1));
    EXPECT_EQ(buffer.value(0, 2), d(2015, 1, 1));
    EXPECT_EQ(buffer.value(0, 3), n(1));
}

TEST_F(RowBufferTest, RefusesValuesOfAnotherKind) {
    Result<void> appended = buffer.append(
        {{s("a"), s("01"), d(2015, 1, 1), n(1)}, {s("b"), n(1), d(2015, 1, 1), n(1)}});
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error().toString(),
              QStringLiteral("linha 2, coluna unidade: um valor de número numa coluna de texto"));
    EXPECT_EQ(buffer.rowCount(), 0u);
    appended = buffer.append({{s("a")}});
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error().toString(),
              QStringLiteral("a linha 1 tem 1 valores para 4 colunas"));

    ASSERT_TRUE(succeeded(buffer.append({{s("a"), s("01"), d(2015, 1, 1), n(1)}})));
    EXPECT_FALSE(buffer.set(0, 3, s("12")));
    EXPECT_FALSE(buffer.set(0, 2, n(12)));
    EXPECT_EQ(buffer.value(0, 3), n(1));
}

TEST_F(RowBufferTest, InsertsNullRowsAtAnyPosition) {
    ASSERT_TRUE(succeeded(buffer.append(
        {{s("a"), s("01"), d(2015, 1, 1), n(1)}, {s("b"), s("02"), d(2016, 1, 1), n(2)}})));
    buffer.insertNullRow(0);
    buffer.insertNullRow(2);
    buffer.insertNullRow(buffer.rowCount());
    ASSERT_EQ(buffer.rowCount(), 5u);
    const std::vector<bool> nullRows = {true, false, true, false, true};
    for (std::size_t r = 0; r < nullRows.size(); ++r) {
        for (int c = 0; c < buffer.columnCount(); ++c)
            EXPECT_EQ(buffer.isNull(r, c), nullRows[r]) << r << "," << c;
    }
    EXPECT_EQ(buffer.value(3, 0), s("b"));
    ASSERT_TRUE(buffer.set(2, 0, s("c")));
    EXPECT_EQ(buffer.rowValues(2), (std::vector<Value>{s("c"), Value(), Value(), Value()}));
}

TEST_F(RowBufferTest, CountsTheBytesItHolds) {
    const std::size_t empty = buffer.bytes();
    std::vector<std::vector<Value>> rows(1000, {s("abcd"), s("0123456789AB"), d(2015, 1, 1), n(1)});
    ASSERT_TRUE(succeeded(buffer.append(rows)));
    const std::size_t payload = 1000 * (2 * (4 + 12) + 8 + 8);
    EXPECT_GE(buffer.bytes(), payload);
    EXPECT_LE(buffer.bytes(), 2 * payload);
    buffer.clear();
    EXPECT_EQ(buffer.bytes(), empty);
}

}  // namespace
