/*
 * Checks how argument values travel into a statement and how rows and errors come back, with the
 * same tests run on each backend. A test declares its arguments, passes values in the order of the
 * declarations and reads typed rows from the fixture's session. run serves the statements that
 * must succeed; select serves those whose refusal is itself the expected result. The expected rows
 * come from constants of the demo data, so a change to that data can call for a change here.
 */
#include "backend_fixture.h"

#include "demo/demo_data.h"

using namespace fv;
using namespace fv::test;

namespace {

// The order matters: atDateValues fills these by position. The statement below uses them in
// another order, so values bound in order of appearance would put the date where the profile
// belongs.
const QList<ArgumentDecl> kAtDateArgs = {
    {QStringLiteral("an_cod_responsabilidade"), ArgumentType::Number},
    {QStringLiteral("as_cod_org"), ArgumentType::String},
    {QStringLiteral("ad_dat_param"), ArgumentType::DateTime},
    {QStringLiteral("as_tipo_perfil"), ArgumentType::String},
};

// The at-date selection: the date argument is used twice, after the profile that is declared
// after it.
const QString kAtDateSql = QStringLiteral(
    "SELECT dbo.RESPONSABILIDADE.NUM_MATR_SERVIDOR, dbo.RESPONSABILIDADE.DAT_NOMEA "
    "FROM dbo.RESPONSABILIDADE "
    "WHERE dbo.RESPONSABILIDADE.COD_RESPONS = :an_cod_responsabilidade "
    "AND dbo.RESPONSABILIDADE.COD_ORG = :as_cod_org "
    "AND dbo.RESPONSABILIDADE.tipo_perfil = :as_tipo_perfil "
    "AND dbo.RESPONSABILIDADE.DAT_NOMEA <= :ad_dat_param "
    "AND (dbo.RESPONSABILIDADE.DAT_EXONERA >= :AD_DAT_PARAM "
    "OR dbo.RESPONSABILIDADE.DAT_EXONERA IS NULL) "
    "ORDER BY dbo.RESPONSABILIDADE.NUM_MATR_SERVIDOR, dbo.RESPONSABILIDADE.DAT_NOMEA DESC");

// One value per entry of kAtDateArgs, in the same order: type, unit, date, profile.
QList<Value> atDateValues(QDate date) {
    return {Value::integer(demo::kAtDateType), Value::string(QLatin1String(demo::kAtDateUnit)),
            Value::dateTime(date), Value::string(QStringLiteral("T"))};
}

class BindingTest : public BackendTest {};

// The second use of the date is written :AD_DAT_PARAM while the declaration is in lower case, so
// this also needs names to match regardless of case. The comparisons are <= for the appointment
// and >= for the discharge: a holder appointed or discharged on the reference date counts, one
// discharged the day before or appointed the day after does not.
TEST_P(BindingTest, NameUsedTwiceBindsTwiceAndBoundariesAreInclusive) {
    const auto rs = run(kAtDateSql, kAtDateArgs, {charType(8), dateTimeType()},
                        atDateValues(demo::kReferenceDate));
    ASSERT_TRUE(rs);
    const QStringList matr = texts(*rs, 0);
    EXPECT_TRUE(matr.contains(QLatin1String(demo::kAppointedOnDate)));
    EXPECT_TRUE(matr.contains(QLatin1String(demo::kDischargedOnDate)));
    EXPECT_TRUE(matr.contains(QLatin1String(demo::kInForceNoPublication)));
    EXPECT_FALSE(matr.contains(QLatin1String(demo::kDischargedDayBefore)));
    EXPECT_FALSE(matr.contains(QLatin1String(demo::kAppointedDayAfter)));
    EXPECT_FALSE(matr.contains(QLatin1String(demo::kSubstituteAtDate)));
    // This holder has two matching appointments. The statement sorts by registration number and
    // then by date descending, so the two rows are neighbours, 2019-04-01 before 2015-01-05, and
    // first + 1 is the older one.
    EXPECT_EQ(matr.count(QLatin1String(demo::kTwoAtDate)), 2);
    const qsizetype first = matr.indexOf(QLatin1String(demo::kTwoAtDate));
    EXPECT_EQ(rs->rows[first][1], Value::dateTime(QDate(2019, 4, 1)));
    EXPECT_EQ(rs->rows[first + 1][1], Value::dateTime(QDate(2015, 1, 5)));
}

TEST_P(BindingTest, ExtraValuesAreIgnored) {
    QList<Value> values = atDateValues(demo::kReferenceDate);
    const auto plain = run(kAtDateSql, kAtDateArgs, {charType(8), dateTimeType()}, values);
    // Four arguments are declared, so these become the fifth and sixth values and have no argument
    // to bind to.
    values << Value::integer(7) << Value::string(QStringLiteral("ignored"));
    const auto extra = run(kAtDateSql, kAtDateArgs, {charType(8), dateTimeType()}, values);
    ASSERT_TRUE(plain && extra);
    // Without this check, two empty results would compare equal and prove nothing.
    EXPECT_FALSE(plain->rows.empty());
    EXPECT_EQ(plain->rows, extra->rows);
}

TEST_P(BindingTest, MissingValuesBindAsTypedNull) {
    // All three arguments are declared for each statement below, though each statement uses just
    // one. A value therefore belongs to its argument by position in this list, even when the
    // statement never mentions the arguments before it.
    const QList<ArgumentDecl> args = {{QStringLiteral("an_code"), ArgumentType::Number},
                                      {QStringLiteral("as_matr"), ArgumentType::String},
                                      {QStringLiteral("ad_when"), ArgumentType::DateTime}};
    const QString sql = QStringLiteral(
        "SELECT dbo.TIPO_RESPONSABILIDADE.COD_RESPONS FROM dbo.TIPO_RESPONSABILIDADE "
        "WHERE dbo.TIPO_RESPONSABILIDADE.COD_RESPONS = COALESCE(:an_code, 6)");
    // With no values an_code is NULL and COALESCE falls back to 6; with the value 2 it yields 2.
    // Each result is one row holding that code.
    const auto none = run(sql, args, {longType()}, {});
    const auto given = run(sql, args, {longType()}, {Value::integer(2)});
    ASSERT_TRUE(none && given);
    ASSERT_EQ(none->rows.size(), 1u);
    EXPECT_EQ(none->rows[0][0], Value::integer(6));
    ASSERT_EQ(given->rows.size(), 1u);
    EXPECT_EQ(given->rows[0][0], Value::integer(2));

    // A NULL registration number or date matches nothing.
    const auto byMatr =
        run(QStringLiteral("SELECT dbo.VW_SERVD.NUM_MATR_SERVIDOR FROM dbo.VW_SERVD "
                           "WHERE dbo.VW_SERVD.NUM_MATR_SERVIDOR = :as_matr"),
            args, {charType(8)}, {Value::integer(1)});
    // Two empty values are given and the third, ad_when, is missing altogether. In SQL a
    // comparison with NULL is not true, so no row passes the condition.
    const auto byDate = run(QStringLiteral("SELECT dbo.RESPONSABILIDADE.NUM_MATR_SERVIDOR FROM "
                                           "dbo.RESPONSABILIDADE WHERE "
                                           "dbo.RESPONSABILIDADE.DAT_NOMEA <= :ad_when"),
                            args, {charType(8)}, {Value(), Value()});
    ASSERT_TRUE(byMatr && byDate);
    EXPECT_TRUE(byMatr->rows.empty());
    EXPECT_TRUE(byDate->rows.empty());
}

TEST_P(BindingTest, QuotesAndSqlInValuesAreData) {
    const QList<ArgumentDecl> args = {{QStringLiteral("as_matr"), ArgumentType::String}};
    const QString sql = QStringLiteral(
        "SELECT dbo.VW_SERVD.NUM_MATR_SERVIDOR FROM dbo.VW_SERVD "
        "WHERE dbo.VW_SERVD.NUM_MATR_SERVIDOR = :as_matr");
    // These texts would change the statement if they were pasted into it: some close the literal,
    // one adds a second statement, and the last two look like placeholders. Bound as values they
    // are merely registration numbers that nobody has, so each must succeed with no rows.
    for (const char *hostile : {"x' OR '1'='1", "'; DELETE FROM dbo.VW_SERVD; --", "00001234' --",
                                "\" OR \"\"=\"", "?", ":as_matr"}) {
        const auto rs = run(sql, args, {charType(8)}, {Value::string(QString::fromUtf8(hostile))});
        ASSERT_TRUE(rs) << hostile;
        EXPECT_TRUE(rs->rows.empty()) << hostile;
    }
    // The view must still return this holder after the text containing DELETE has been passed.
    const auto still =
        run(sql, args, {charType(8)}, {Value::string(QLatin1String(demo::kHolderWithHistory))});
    ASSERT_TRUE(still);
    EXPECT_EQ(texts(*still, 0), QStringList{QLatin1String(demo::kHolderWithHistory)});
}

TEST_P(BindingTest, ValuesConvertToTheDeclaredTypes) {
    const QList<ArgumentDecl> args = {{QStringLiteral("as_matr"), ArgumentType::String},
                                      {QStringLiteral("an_type"), ArgumentType::Number}};
    const QString sql = QStringLiteral(
        "SELECT dbo.RESPONSABILIDADE.COD_RESPONS, dbo.RESPONSABILIDADE.NUM_MATR_SERVIDOR, "
        "dbo.RESPONSABILIDADE.DAT_NOMEA, dbo.RESPONSABILIDADE.data_comunicacao_tce, "
        "dbo.RESPONSABILIDADE.NUM_PROC_TCE, dbo.RESPONSABILIDADE.DAT_EXONERA "
        "FROM dbo.RESPONSABILIDADE WHERE dbo.RESPONSABILIDADE.NUM_MATR_SERVIDOR = :as_matr "
        "AND dbo.RESPONSABILIDADE.COD_RESPONS = :an_type");
    // The number argument given as text, as a prompt would give it.
    const auto rs =
        run(sql, args,
            {longType(), charType(8), dateTimeType(), dateTimeType(), charType(10), dateTimeType()},
            {Value::string(QLatin1String(demo::kCurrentHolderQavi2015)),
             Value::string(QStringLiteral(" 7 "))});
    // The text " 7 " has to become the number 7, spaces dropped, for the condition on COD_RESPONS
    // to find the row.
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->rows.size(), 1u);
    const auto &row = rs->rows[0];
    EXPECT_EQ(row[0], Value::integer(demo::kHistoryType));
    EXPECT_EQ(row[1], Value::string(QLatin1String(demo::kCurrentHolderQavi2015)));
    EXPECT_EQ(row[2], Value::dateTime(QDate(2021, 3, 1)));
    // The time of day must come back to the second, whereas the appointment above is compared as a
    // plain date.
    EXPECT_EQ(row[3], Value::dateTime(QDate(2021, 3, 15), QTime(14, 32, 10)));
    EXPECT_EQ(row[4], Value::string(QStringLiteral("1234567890")));
    EXPECT_TRUE(row[5].isNull());
    EXPECT_EQ(rs->columnNames.size(), 6);

    // The text "seven" has no number to convert to, so the call is refused and the error names the
    // argument. run would record that refusal as a failure, hence select.
    const auto refused = select(
        sql, args,
        {longType(), charType(8), dateTimeType(), dateTimeType(), charType(10), dateTimeType()},
        {Value::string(QStringLiteral("1")), Value::string(QStringLiteral("seven"))});
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().what.contains(QLatin1String("an_type")))
        << refused.error().what.toStdString();
}

TEST_P(BindingTest, DatabaseErrorsNameTheViewAndDoNotBreakTheSession) {
    // Three kinds of refusal follow on one session: a column the database does not know, two
    // result columns for one declared type, and text in a column declared as a whole number.
    auto refused = select(QStringLiteral("SELECT NO_SUCH_COLUMN FROM dbo.RESPONSABILIDADE"), {},
                          {charType(8)}, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().where, QStringLiteral("t_test"));
    EXPECT_FALSE(refused.error().what.isEmpty());
    EXPECT_TRUE(refused.error().toString().startsWith(QLatin1String("t_test: ")));

    refused = select(QStringLiteral("SELECT dbo.TIPO_RESPONSABILIDADE.COD_RESPONS, "
                                    "dbo.TIPO_RESPONSABILIDADE.DSC_RESPONS FROM "
                                    "dbo.TIPO_RESPONSABILIDADE"),
                     {}, {longType()}, {});
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().what.contains(QLatin1String("2 colunas")))
        << refused.error().what.toStdString();

    refused = select(QStringLiteral("SELECT dbo.TIPO_RESPONSABILIDADE.DSC_RESPONS FROM "
                                    "dbo.TIPO_RESPONSABILIDADE"),
                     {}, {longType()}, {});
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().what.contains(QStringLiteral("não é um número inteiro válido")))
        << refused.error().what.toStdString();

    // PostgreSQL rejects further statements in a transaction after an error until it is rolled
    // back, so this plain query shows that the refusals left the session usable.
    const auto after = run(QStringLiteral("SELECT dbo.TIPO_RESPONSABILIDADE.COD_RESPONS FROM "
                                          "dbo.TIPO_RESPONSABILIDADE"),
                           {}, {longType()}, {});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->rows.size(), 10u);
}

// Run also under TZ=America/Sao_Paulo (tests/db/CMakeLists.txt): there 2018-11-04 00:00 does
// not exist as local time, yet it is a valid stored wall-clock value.
TEST_P(BindingTest, WallClockTimesSurviveTheLocalTimeZone) {
    const QList<ArgumentDecl> args = {{QStringLiteral("ad_when"), ArgumentType::DateTime}};
    const auto rs = run(QStringLiteral("SELECT dbo.RESPONSABILIDADE.DAT_NOMEA FROM "
                                       "dbo.RESPONSABILIDADE WHERE "
                                       "dbo.RESPONSABILIDADE.DAT_NOMEA = :ad_when"),
                        args, {dateTimeType()}, {Value::dateTime(demo::kDaylightSavingGap)});
    ASSERT_TRUE(rs);
    // The loop below would pass without checking anything if the argument had been shifted on its
    // way in and matched no row.
    ASSERT_FALSE(rs->rows.empty());
    for (const auto &row : rs->rows)
        EXPECT_EQ(row[0], Value::dateTime(demo::kDaylightSavingGap));
}

INSTANTIATE_TEST_SUITE_P(Backends, BindingTest, kAllBackends, paramName);

}  // namespace
