/*
 * Checks how a SQL text with named arguments is compiled into a statement with placeholders, and
 * what can be derived from it. SqlStatement::compile takes the view's name, the text and the
 * declared arguments, and gives a statement or an error. The tables of cases then look at the
 * placeholder text, the argument index behind each placeholder, the statement kept to some keys,
 * its sort columns and its numbered form. Most tests share one argument list, so the expected
 * index lists refer to places in it.
 */
#include "platform/db/statement.h"

#include <gtest/gtest.h>

using namespace fv;

namespace {

// The expected occurrences are indexes into this list: 0 is an_cod, 1 is as_org and 2 is ad_data.
// Reordering it or adding to it breaks those lists, and also the key indexes 3 and 4 of the
// restriction cases, which follow the three entries here.
const QList<ArgumentDecl> kArgs = {{QStringLiteral("an_cod"), ArgumentType::Number},
                                   {QStringLiteral("as_org"), ArgumentType::String},
                                   {QStringLiteral("ad_data"), ArgumentType::DateTime}};

struct Case {
    const char *sql;
    const char *positional;
    // One entry per placeholder, from left to right, so a name used twice gives its index twice:
    // {2, 2} is ad_data bound at both places.
    QList<int> occurrences;
};

// GoogleTest finds this through the namespace of Case and prints the SQL for a failed case;
// without it the struct would be dumped as bytes.
void PrintTo(const Case &c, std::ostream *os) {
    *os << c.sql;
}

class StatementCompileTest : public ::testing::TestWithParam<Case> {};

TEST_P(StatementCompileTest, ReplacesArgumentsOutsideQuotesAndComments) {
    const Case &c = GetParam();
    const auto st = SqlStatement::compile(QStringLiteral("d_v"), QString::fromUtf8(c.sql), kArgs);
    ASSERT_TRUE(st) << st.error().toString().toStdString();
    EXPECT_EQ(st->positionalSql(), QString::fromUtf8(c.positional));
    EXPECT_EQ(st->occurrences(), c.occurrences);
    EXPECT_EQ(st->viewName(), QStringLiteral("d_v"));
    // The declared arguments are kept even when the SQL uses none of them, as in "SELECT 1", so
    // the size is 3 in every case.
    EXPECT_EQ(st->arguments().size(), 3);
}

// In the comment case the line break that ends a "--" comment stays, and the blank stands beside
// the space already there, hence two spaces before the break. The colons in 'x::text' and '10:30'
// and the one at the end of the text must pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementCompileTest,
    ::testing::Values(
        Case{"SELECT 1", "SELECT 1", {}},
        Case{"WHERE a = :an_cod AND b = :as_org", "WHERE a = ? AND b = ?", {0, 1}},
        // a name used twice binds twice; names match without regard to case
        Case{"a <= :ad_data AND (b >= :AD_DATA OR b IS NULL)",
             "a <= ? AND (b >= ? OR b IS NULL)",
             {2, 2}},
        // order of occurrence, not of declaration
        Case{"x = :as_org AND y = :an_cod", "x = ? AND y = ?", {1, 0}},
        // texts with doubled quotes, quoted and bracketed names are kept whole
        Case{"x = 'it''s :an_cod' AND \":as_org\"\"x\" = [a :ad_data]] b] AND y = :an_cod",
             "x = 'it''s :an_cod' AND \":as_org\"\"x\" = [a :ad_data]] b] AND y = ?",
             {0}},
        // comments become a blank
        Case{"a = 1 -- :nope\nAND b = :as_org /* :nope */", "a = 1  \nAND b = ?  ", {1}},
        // casts and a lone colon are not arguments
        Case{"x::text = :as_org AND t = '10:30' AND c = :",
             "x::text = ? AND t = '10:30' AND c = :",
             {1}},
        // the name ends at the first character that cannot be part of it
        Case{"(:an_cod,:as_org)", "(?,?)", {0, 1}}, Case{"sélect :as_org", "sélect ?", {1}}));

struct Refusal {
    const char *sql;
    // A part of the message, without the "d_v: " in front, which the test checks separately.
    const char *messagePart;
};

void PrintTo(const Refusal &c, std::ostream *os) {
    *os << c.sql;
}

class StatementRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(StatementRefusalTest, SaysWhatAndWhere) {
    const auto st =
        SqlStatement::compile(QStringLiteral("d_v"), QString::fromUtf8(GetParam().sql), kArgs);
    // Stops here on a statement that compiled, since error() is read next.
    ASSERT_FALSE(st);
    const QString error = st.error().toString();
    EXPECT_TRUE(error.startsWith(QLatin1String("d_v: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().messagePart))) << error.toStdString();
}

// Positions count characters from 0. In the first case "WHERE a = " takes 10, ":an_cod" 7 and "
// AND b = " 9, so the unknown name starts at 26. An open text, name or comment is reported where
// it begins, not where the SQL ends. A '?' written by hand is refused because it could not be told
// from the placeholders that compile puts in.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementRefusalTest,
    ::testing::Values(Refusal{"WHERE a = :an_cod AND b = :as_unknown",
                              "':as_unknown' na posição 26 não é um argumento declarado"},
                      Refusal{"WHERE a = 'open", "texto sem fim a partir da posição 10"},
                      Refusal{"WHERE \"open", "nome entre aspas sem fim a partir da posição 6"},
                      Refusal{"WHERE [open", "nome entre aspas sem fim a partir da posição 6"},
                      Refusal{"WHERE a = 1 /* open", "comentário sem fim a partir da posição 12"},
                      Refusal{"WHERE a = ?", "'?' na posição 10"}));

}  // namespace

namespace {

// A retrieval value in its argument's type; nullopt where it cannot be of that type.
struct Typed {
    Value given;
    ArgumentType type;
    // Two outcomes must stay apart here: nullopt is a refusal, while an optional holding Value()
    // is a NULL that was accepted and stays NULL.
    std::optional<Value> expected;
};

// Texts are trimmed before they are read as a number or a date-time, and a date alone means
// midnight. The conversion does not guess: the integer 20200101 is no date, and neither is
// 01/01/2020.
TEST(ArgumentValue, TakesEachValueInItsArgumentsType) {
    const Value midnight = Value::dateTime(QDate(2020, 1, 1));
    const Typed cases[] = {
        {Value::integer(7), ArgumentType::Number, Value::integer(7)},
        {Value::string(QStringLiteral(" 7 ")), ArgumentType::Number, Value::integer(7)},
        {Value::string(QStringLiteral("sete")), ArgumentType::Number, std::nullopt},
        {midnight, ArgumentType::Number, std::nullopt},
        {Value::string(QStringLiteral("T")), ArgumentType::String,
         Value::string(QStringLiteral("T"))},
        {Value::integer(7), ArgumentType::String, Value::string(QStringLiteral("7"))},
        {midnight, ArgumentType::DateTime, midnight},
        {Value::string(QStringLiteral("2020-01-01")), ArgumentType::DateTime, midnight},
        {Value::string(QStringLiteral(" 2020-01-01 14:05:09")), ArgumentType::DateTime,
         Value::dateTime(QDate(2020, 1, 1), QTime(14, 5, 9))},
        {Value::string(QStringLiteral("01/01/2020")), ArgumentType::DateTime, std::nullopt},
        {Value::integer(20200101), ArgumentType::DateTime, std::nullopt},
        {Value(), ArgumentType::Number, Value()},
        {Value(), ArgumentType::DateTime, Value()},
    };
    for (const Typed &c : cases) {
        SCOPED_TRACE(c.given.toText().toStdString() + " as " + toString(c.type).toStdString());
        EXPECT_EQ(argumentValue(c.given, c.type), c.expected);
    }
}

struct Restriction {
    const char *sql;
    // Counted from 0, while the names in the expected SQL count from 1: column 1 is filtered as
    // c2.
    int column;
    int columnCount;
    const char *restricted;  // "" when the statement cannot be kept to keys
    QList<int> occurrences;
};

void PrintTo(const Restriction &c, std::ostream *os) {
    *os << c.sql;
}

class StatementRestrictionTest : public ::testing::TestWithParam<Restriction> {};

// A lookup kept to a few keys: the SELECT as a common table expression, filtered on the key
// column and sorted as before by its own columns; the keys bind after the view's arguments.
TEST_P(StatementRestrictionTest, KeepsALookupToSomeKeysOrSaysItCannot) {
    const Restriction &c = GetParam();
    const auto st = SqlStatement::compile(QStringLiteral("d_v"), QString::fromUtf8(c.sql), kArgs);
    ASSERT_TRUE(st);
    // Asks for two keys of type String, which gives the "IN (?, ?)" of the expected texts.
    const auto restricted = st->restrictedTo(c.column, c.columnCount, 2, ArgumentType::String);
    if (*c.restricted == 0) {
        // The message is built only when the check fails, which is when there is a statement to
        // read the SQL from.
        EXPECT_FALSE(restricted) << restricted->positionalSql().toStdString();
        return;
    }
    ASSERT_TRUE(restricted);
    EXPECT_EQ(restricted->positionalSql(), QString::fromUtf8(c.restricted));
    EXPECT_EQ(restricted->occurrences(), c.occurrences);
    // The three declared arguments and the two keys. It must hold before index 3, the first key,
    // is read below.
    ASSERT_EQ(restricted->arguments().size(), 5);
    EXPECT_EQ(restricted->arguments()[3].type, ArgumentType::String);
    // Values are given by argument, not by placeholder: three for kArgs, then the keys. Arguments
    // the SQL does not use still need their place in the list.
    const auto bound = restricted->bindings({Value::integer(1), Value(), Value(),
                                             Value::string(QStringLiteral("a")),
                                             Value::string(QStringLiteral("b"))});
    ASSERT_TRUE(bound) << bound.error().toString().toStdString();
    // Looks at the last two values only, since a case that uses :an_cod binds its value ahead of
    // the keys.
    EXPECT_EQ(bound->mid(bound->size() - 2), (QList<Value>{Value::string(QStringLiteral("a")),
                                                           Value::string(QStringLiteral("b"))}));
}

// The outer ORDER BY moves out of the SELECT and names output columns, so "order  by 2 desc, A"
// becomes "c2 DESC, c1"; one inside a subquery stays. The comma in f(b, ',') does not split a
// column. Refused are UNION, TOP and LIMIT, where filtering afterwards could give other rows, a
// sort by an expression, a "*" whose columns cannot be counted, and key column 2 of a two-column
// SELECT.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementRestrictionTest,
    ::testing::Values(
        Restriction{"SELECT dbo.UF.COD_UF, dbo.UF.NOM_UF FROM dbo.UF ORDER BY dbo.UF.NOM_UF",
                    0,
                    2,
                    "WITH fv_lookup (c1, c2) AS (SELECT dbo.UF.COD_UF, dbo.UF.NOM_UF FROM dbo.UF) "
                    "SELECT c1, c2 FROM fv_lookup WHERE c1 IN (?, ?) ORDER BY c2",
                    {3, 4}},
        Restriction{"SELECT a, b FROM t WHERE x = :an_cod\n order  by 2 desc, A",
                    1,
                    2,
                    "WITH fv_lookup (c1, c2) AS (SELECT a, b FROM t WHERE x = ?) SELECT c1, c2 "
                    "FROM fv_lookup WHERE c2 IN (?, ?) ORDER BY c2 DESC, c1",
                    {0, 3, 4}},
        Restriction{"SELECT a AS k, f(b, ',') AS v FROM t ORDER BY v",
                    0,
                    2,
                    "WITH fv_lookup (c1, c2) AS (SELECT a AS k, f(b, ',') AS v FROM t) SELECT c1, "
                    "c2 FROM fv_lookup WHERE c1 IN (?, ?) ORDER BY c2",
                    {3, 4}},
        Restriction{"SELECT DISTINCT a, b FROM (SELECT a, b FROM t ORDER BY a) s",
                    0,
                    2,
                    "WITH fv_lookup (c1, c2) AS (SELECT DISTINCT a, b FROM (SELECT a, b FROM t "
                    "ORDER BY a) s) SELECT c1, c2 FROM fv_lookup WHERE c1 IN (?, ?)",
                    {3, 4}},
        Restriction{"SELECT a, b FROM t UNION SELECT c, d FROM u", 0, 2, "", {}},
        Restriction{"SELECT TOP 5 a, b FROM t", 0, 2, "", {}},
        Restriction{"SELECT a, b FROM t ORDER BY a LIMIT 5", 0, 2, "", {}},
        Restriction{"SELECT a, b FROM t ORDER BY upper(b)", 0, 2, "", {}},
        Restriction{"SELECT * FROM t", 0, 2, "", {}},
        Restriction{"SELECT a, b FROM t", 2, 2, "", {}}));

// The columns a SELECT's ORDER BY sorts by, in its order; none when it cannot be told.
TEST(StatementOrder, NamesTheColumnsTheOrderBySortsBy) {
    struct OrderCase {
        const char *sql;
        int columnCount;
        QList<int> columns;
    };
    // Columns count from 0 and the direction is dropped, so "c DESC, 1" gives {2, 0}. An empty
    // list stands both for no ORDER BY and for one that cannot be told, such as when the caller
    // expects three columns and the SELECT has two.
    const OrderCase cases[] = {
        {"SELECT a, b, c FROM t ORDER BY c DESC, 1", 3, {2, 0}},
        {"SELECT a AS k, b AS v FROM t WHERE x = :an_cod ORDER BY v", 2, {1}},
        {"SELECT a, b FROM t", 2, {}},
        {"SELECT a, b FROM t ORDER BY a", 3, {}},
        {"SELECT a, b FROM t UNION SELECT c, d FROM u ORDER BY 1", 2, {}},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.sql);
        const auto st =
            SqlStatement::compile(QStringLiteral("d_v"), QString::fromUtf8(c.sql), kArgs);
        ASSERT_TRUE(st);
        EXPECT_EQ(st->orderColumns(c.columnCount), c.columns);
    }
}

}  // namespace

// The numbers follow the placeholders, not the arguments: :as_org used twice becomes $1 and $3, so
// the values bind in the same order as for the "?" form. Question marks within texts, quoted names
// and brackets are left alone and use up no number.
TEST(StatementNumbering, NumbersEachPlaceholderOutsideQuotesInOrder) {
    const struct {
        const char *sql;
        const char *numbered;
    } cases[] = {
        {"SELECT 1", "SELECT 1"},
        {"x = :as_org AND y = :an_cod AND z = :as_org", "x = $1 AND y = $2 AND z = $3"},
        {"x = 'a?b' AND \"c?\" = :an_cod AND [d?] = :ad_data",
         "x = 'a?b' AND \"c?\" = $1 AND [d?] = $2"},
    };
    for (const auto &c : cases) {
        const auto st =
            SqlStatement::compile(QStringLiteral("d_v"), QString::fromUtf8(c.sql), kArgs);
        ASSERT_TRUE(st) << st.error().toString().toStdString();
        EXPECT_EQ(st->numberedSql(), QString::fromUtf8(c.numbered)) << c.sql;
    }
}
