/*
 * Pins down the expression language by parsing short texts against a fixed scope and comparing the
 * evaluated values, or the exact parse error, with what is expected. The fixture supplies column
 * names with one row, arguments with their values, page numbers and a fixed date. Most tests are
 * tables handed to check, which evaluates each text through the scope; the others parse by hand to
 * vary the evaluation context or to query the parsed expression. Results are values, so a mismatch
 * of types shows up as null, while bad syntax and unknown names are refused at parsing.
 */
#include "test_scope.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace fv;

namespace {

// One expression and its value. The comparison covers the type too, so n(3) and s("3") are
// different expectations.
struct Case {
    const char *text;
    Value expected;
};

Value s(const char *text) {
    return Value::string(QString::fromUtf8(text));
}

Value n(qint64 number) {
    return Value::integer(number);
}

// A null Value. EXPECT_EQ takes two nulls as equal, unlike the language's own = operator, for
// which vazio = vazio gives null.
const Value kNull;
// Fixed, so that today() does not depend on the day the tests run. Day and month differ, so a
// swapped order in the formatted text would show.
const QDate kToday(2015, 3, 4);

class ExpressionTest : public ::testing::Test {
  protected:
    ExpressionTest() {
        // Columns and row are parallel lists, as are arguments and argumentValues: the value at an
        // index belongs to the name at that index. Insert into both at the same place. The order
        // matters to ReportsWhatItUses as well, which expects texto at 0 and numero at 2.
        scope.columns = {"texto",
                         "vazio",
                         "numero",
                         "data",
                         "num_matr_servidor",
                         "vw_servd_nom_resum_servidor",
                         "cod_ddd_pessoa",
                         "num_tel_pessoa",
                         "txt_end_pessoa"};
        // The trailing spaces in some texts are deliberate: they give trim something to remove.
        scope.row = {s("abc"),
                     kNull,
                     n(7),
                     Value::dateTime(kToday, QTime(10, 20, 30)),
                     s("00012345"),
                     s("JOSE DA SILVA"),
                     s("021 "),
                     s("22223333"),
                     s("RUA DAS FLORES, 10   ")};
        scope.arguments = {"ad_dat_param", "an_cod", "as_nulo", "as_sigla"};
        scope.argumentValues = {Value::dateTime(QDate(2014, 12, 31)), n(12), kNull, s(" UERJ ")};
        scope.page = 2;
        scope.pageCount = 5;
        scope.today = kToday;
    }

    // A date-time joins a text in the short date of the workstation: the office's here.
    void SetUp() override {
        // A default-constructed QLocale is a copy of the current default. It is saved because
        // setDefault affects the whole process, and TearDown has to restore it for the tests that
        // follow.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    void check(std::initializer_list<Case> cases) const {
        for (const Case &c : cases) {
            // Every case fails at the same source line, so the trace is what tells which
            // expression was wrong. EXPECT lets the remaining cases run.
            SCOPED_TRACE(c.text);
            EXPECT_EQ(scope.eval(QString::fromUtf8(c.text)), c.expected);
        }
    }

    // Returns the message of a text that must not parse. If it parses after all, the failure is
    // recorded and an empty string returned, so that error() is not called on a successful result.
    QString parseError(const char *text) const {
        const Result<Expression> parsed = Expression::parse(QString::fromUtf8(text), scope.scope());
        EXPECT_FALSE(parsed) << text;
        return parsed ? QString() : parsed.error().toString();
    }

    test::TestScope scope;

  private:
    QLocale m_locale;
};

// Either quote may enclose a text, and the other kind may then appear inside it unchanged. Leading
// zeros do not alter a number, so 007 is 7.
TEST_F(ExpressionTest, Literals) {
    check({
        {"'abc'", s("abc")},
        {"\"abc\"", s("abc")},
        {"''", s("")},
        {"'say \"hi\"'", s("say \"hi\"")},
        {"\"it's\"", s("it's")},
        {"'Página '", s("Página ")},
        {"42", n(42)},
        {"007", n(7)},
        {"(1)", n(1)},
        {"  \t 5 \n", n(5)},
    });
}

// Columns and arguments are reached by bare name, with no mark to tell them apart.
TEST_F(ExpressionTest, NamesResolveToColumnsAndArguments) {
    check({
        {"texto", s("abc")},
        {"numero", n(7)},
        {"data", Value::dateTime(kToday, QTime(10, 20, 30))},
        {"an_cod", n(12)},
        {" ad_dat_param ", Value::dateTime(QDate(2014, 12, 31))},
    });
}

// Operators group from the left and + joins as soon as one side is a text. So 1 + 2 + 'x' adds
// first and gives 3x, while 'x' + 1 + 2 gives x12. Subtracting from a text, adding to a date and
// passing the largest 64-bit integer all give null instead of an error. A date-time without a time
// of day joins as the date alone.
TEST_F(ExpressionTest, ArithmeticAndJoining) {
    check({
        {"1 + 2", n(3)},
        {"5 - 7", n(-2)},
        {"10 - 2 - 3", n(5)},
        {"-5", n(-5)},
        {"- -3", n(3)},
        {"-(2 - 5)", n(3)},
        {"numero + an_cod", n(19)},
        {"'a' + 'b' + 'c'", s("abc")},
        {"'n' + 1", s("n1")},
        {"1 + 'n'", s("1n")},
        {"1 + 2 + 'x'", s("3x")},
        {"'x' + 1 + 2", s("x12")},
        {"'x' + (1 + 2)", s("x3")},
        {"(1 + 2) + 'x'", s("3x")},
        {"2 - 1 + 'x'", s("1x")},
        {"'a' + -1", s("a-1")},
        {"'Dia ' + today()", s("Dia 04/03/2015")},
        {"data + ' h'", s("04/03/2015 10:20:30 h")},
        {"'a' - 1", kNull},
        {"-'a'", kNull},
        {"today() + 1", kNull},
        {"1 + today()", kNull},
        {"9223372036854775807 + 1", kNull},
    });
}

// The result is the integer 1 or 0. Texts compare character by character, with case and trailing
// spaces significant, so '9' is greater than '2013' because 9 comes after 2. Values of different
// types give null, even '10' > 9. today() has no time of day, so data, at 10:20:30 on the same
// date, is later.
TEST_F(ExpressionTest, Comparisons) {
    check({
        {"'2015' > '2013'", n(1)},
        {"'2013' > '2013'", n(0)},
        {"'9' > '2013'", n(1)},
        {"'XXXX' > '2013'", n(1)},
        {"'abc' < 'abd'", n(1)},
        {"'ab' < 'abc'", n(1)},
        {"'a' = 'A'", n(0)},
        {"'a ' = 'a'", n(0)},
        {"texto = 'abc'", n(1)},
        {"'b' >= 'b'", n(1)},
        {"'a' <= 'b'", n(1)},
        {"'a' <> 'b'", n(1)},
        {"10 > 9", n(1)},
        {"2 = 2", n(1)},
        {"1 <> 1", n(0)},
        {"-1 < 0", n(1)},
        {"3 <= 2", n(0)},
        {"3 >= 3", n(1)},
        {"data > today()", n(1)},
        {"today() = today()", n(1)},
        {"ad_dat_param < today()", n(1)},
        {"'10' > 9", kNull},
        {"data = '2015-03-04'", kNull},
        {"1 + 1 = 2", n(1)},
    });
}

// and and or return 1 or 0, not one of their operands: 1 and 2 is 1. not binds more loosely than
// =, so not 1 = 2 means not (1 = 2) and gives 1. and binds more tightly than or: 0 and 1 or 1 is
// (0 and 1) or 1, which is 1, where the other grouping would give 0.
TEST_F(ExpressionTest, LogicAndConditions) {
    check({
        {"1 and 0", n(0)},
        {"1 and 2", n(1)},
        {"0 or 0", n(0)},
        {"0 or 3", n(1)},
        {"not 0", n(1)},
        {"not 'abc'", n(0)},
        {"not 1 = 2", n(1)},
        {"1 = 1 and 2 = 2", n(1)},
        {"0 and 1 or 1", n(1)},
        {"1 AND 0", n(0)},
        {"NOT 0 Or 0", n(1)},
        {"if(1, 'y', 'n')", s("y")},
        {"if(0, 'y', 'n')", s("n")},
        {"if(-1, 'y', 'n')", s("y")},
        {"if('0', 'y', 'n')", s("n")},
        {"if('', 'y', 'n')", s("n")},
        {"if('x', 'y', 'n')", s("y")},
        {"if(numero > 5, if(texto = 'abc', 1, 2), 3)", n(1)},
    });
}

// Positions count from 1 and 0 means not found. Lengths beyond the text are cut to it, and zero or
// negative ones give an empty text. The third argument of pos is where the search starts, that
// character included, but the result still counts from the beginning: pos('a/b/c', '/', 3) is 4. A
// number is accepted where a text is expected, but left with a text as its length gives null.
TEST_F(ExpressionTest, TextFunctionsAtTheirEdges) {
    check({
        {"trim('  a b  ')", s("a b")},
        {"trim('')", s("")},
        {"trim(txt_end_pessoa)", s("RUA DAS FLORES, 10")},
        {"trim(12)", s("12")},
        {"left('abc', 2)", s("ab")},
        {"left('abc', 5)", s("abc")},
        {"left('abc', 0)", s("")},
        {"left('abc', -1)", s("")},
        {"left(12345, 2)", s("12")},
        {"right('abc', 2)", s("bc")},
        {"right('abc', 9)", s("abc")},
        {"right('abc', 0)", s("")},
        {"right('abc', -2)", s("")},
        {"mid('abcdef', 2, 3)", s("bcd")},
        {"mid('abcdef', 5)", s("ef")},
        {"mid('abcdef', 5, 10)", s("ef")},
        {"mid('abc', 3, 1)", s("c")},
        {"mid('abc', 4)", s("")},
        {"mid('abc', 9, 2)", s("")},
        {"mid('abc', 0, 2)", s("")},
        {"mid('abc', 1, 0)", s("")},
        {"mid('abc', 1, -1)", s("")},
        {"pos('a/b/c', '/')", n(2)},
        {"pos('a/b/c', '/', 3)", n(4)},
        {"pos('a/b/c', '/', 2)", n(2)},
        {"pos('abc', '/')", n(0)},
        {"pos('abc', 'c', 3)", n(3)},
        {"pos('abc', 'a', 2)", n(0)},
        {"pos('abc', 'bc')", n(2)},
        {"pos('aXbx', 'x')", n(4)},
        {"pos('abc', '')", n(0)},
        {"pos('abc', 'a', 0)", n(0)},
        {"pos('abc', 'c', 4)", n(0)},
        {"left('abc', 'x')", kNull},
        {"isNull(vazio)", n(1)},
        {"isNull(texto)", n(0)},
        {"isNull('')", n(0)},
        {"today()", Value::dateTime(kToday)},
        {"page()", n(2)},
        {"pageCount()", n(5)},
    });
}

// Case is ignored in the names of functions, and a space may stand between the name and its
// parenthesis. The texts they work on stay case-sensitive, as the aXbx case of the previous test
// shows.
TEST_F(ExpressionTest, FunctionAndKeywordNamesInAnyCase) {
    check({
        {"TRIM(' a ')", s("a")},
        {"Trim( ' a ')", s("a")},
        {"pagecount()", n(5)},
        {"PAGECOUNT ( )", n(5)},
        {"ISNULL(vazio)", n(1)},
        {"IF(1, 2, 3)", n(2)},
        {"Mid('abc', 2)", s("bc")},
        {"LEFT('abc', 1) + Right('abc', 1)", s("ac")},
        {"POS('abc', 'c')", n(3)},
        {"TODAY()", Value::dateTime(kToday)},
        {"Page()", n(2)},
    });
}

// Longer expressions with irregular spacing and redundant parentheses, all of which must be
// accepted. The code 021 is stored with a trailing space, which trim removes before the join.
TEST_F(ExpressionTest, ViewExpressionsJoinColumns) {
    check({
        {"num_matr_servidor  + \" - \"+  vw_servd_nom_resum_servidor ",
         s("00012345 - JOSE DA SILVA")},
        {"(trim(cod_ddd_pessoa))+ \" - \" +trim(num_tel_pessoa)", s("021 - 22223333")},
        {"Trim( txt_end_pessoa)  ", s("RUA DAS FLORES, 10")},
        {"if(isNull( vazio ),0, 1 )", n(0)},
        {"if(isNull( data ),0, 1 )", n(1)},
        {"if( isNull(vazio), 1, 0 )", n(1)},
    });
}

// Guards any reuse of a result between equal subexpressions. In the sixth case 'no' + texto stands
// first in a branch that is not taken and then in one that is, so a value counted as computed at
// its first appearance would be missing at the second. In the fifth, a null must repeat as null.
TEST_F(ExpressionTest, RepeatedSubexpressionsGiveWhatEachWouldAlone) {
    check({
        {"trim(' a ' + texto) + '|' + trim(' a ' + texto)", s("a abc|a abc")},
        {"left('x' + texto, 2) + left('x' + texto, 2)", s("xaxa")},
        {"pos(texto, 'c') + pos(texto, 'c')", n(6)},
        {"if(trim(as_sigla) = 'UERJ', trim(as_sigla), as_sigla)", s("UERJ")},
        {"if(isNull(vazio), trim(vazio), 'x') + trim(vazio)", kNull},
        {"if(0, 'no' + texto, 'yes') + if(1, 'no' + texto, 'yes')", s("yesnoabc")},
        {"mid(texto, 2) + mid(texto, 2) + mid(texto, 2)", s("bcbcbc")},
    });
}

// The result may come straight from an argument or a literal, be a part of a literal, or be a text
// joined during evaluation. Each must still be intact once eval has returned.
TEST_F(ExpressionTest, ResultsKeepTheirTextWhateverItCameFrom) {
    check({
        {"as_sigla", s(" UERJ ")},
        {"if(1, as_sigla, 'x')", s(" UERJ ")},
        {"trim(as_sigla)", s("UERJ")},
        {"if(0, as_sigla, 'literal')", s("literal")},
        {"right('literal', 3)", s("ral")},
        {"if(1, texto + texto, '')", s("abcabc")},
        {"left(texto + 'def', 4)", s("abcd")},
    });
}

// Checks that an expression built on page numbers can be evaluated with a context that holds
// nothing else: no row, no arguments and no date.
TEST_F(ExpressionTest, PageExpressions) {
    struct PageCase {
        const char *text;
        int page;
        int pageCount;
        const char *expected;
    };
    const PageCase cases[] = {
        {"'Página ' + page() + ' de ' + pageCount()", 2, 5, "Página 2 de 5"},
        {"'Página  ' + page() + ' de ' + pageCount()", 2, 5, "Página  2 de 5"},
        {"'Página  ' + page() + ' de ' + pagecount()", 12, 30, "Página  12 de 30"},
        {"page() + ' de ' + pageCount()", 1, 1, "1 de 1"},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.text);
        const Result<Expression> e = Expression::parse(QString::fromUtf8(c.text), scope.scope());
        // Must be an ASSERT, since the lines below dereference the result.
        ASSERT_TRUE(e) << e.error().toString().toStdString();
        EXPECT_TRUE(e->usesPage());
        EXPECT_FALSE(e->usesRow());
        EvalContext ctx;
        ctx.page = c.page;
        ctx.pageCount = c.pageCount;
        EXPECT_EQ(e->evaluate(ctx), s(c.expected));
    }
}

TEST_F(ExpressionTest, ReportsWhatItUses) {
    // Dereferences the result without testing it, so use it only with texts that are known to
    // parse.
    const auto parse = [&](const char *text) {
        return *Expression::parse(QString::fromUtf8(text), scope.scope());
    };
    EXPECT_TRUE(parse("trim(texto)").usesRow());
    EXPECT_FALSE(parse("trim(texto)").usesPage());
    EXPECT_FALSE(parse("an_cod + 1").usesRow());
    EXPECT_FALSE(parse("today()").usesPage());
    // The call sits two levels down, inside isNull inside if, so the report has to cover the whole
    // tree and not just its root.
    EXPECT_TRUE(parse("if(isNull(today()), 1, 2)").usesToday());
    EXPECT_FALSE(parse("trim(texto)").usesToday());
    // The text is returned as it was given, outer spaces included.
    EXPECT_EQ(parse(" an_cod ").text(), QStringLiteral(" an_cod "));
    // Indices into the scope's columns, each listed once and in ascending order: numero, at 2,
    // comes first in the text and appears twice, yet the answer is 0, 2.
    EXPECT_EQ(parse("if(isNull(numero), 0, numero) + if(isNull(texto), 1, 2)").columns(),
              (std::vector<int>{0, 2}));
    EXPECT_TRUE(parse("an_cod + 1").columns().empty());
}

// A null operand or argument makes the result null, except where the answer is already settled. 0
// and vazio is 0 whatever the null stands for, whereas 1 and vazio stays open and gives null. A
// null condition takes the last branch of if, so both vazio = 1 and vazio <> 1 lead to 'n'.
TEST_F(ExpressionTest, NullFlowsThroughOperatorsAndFunctions) {
    check({
        {"vazio + 'a'", kNull},
        {"'a' + vazio", kNull},
        {"'a' + vazio + 'b'", kNull},
        {"1 + vazio", kNull},
        {"vazio - 1", kNull},
        {"1 - vazio", kNull},
        {"-vazio", kNull},
        {"not vazio", kNull},
        {"vazio = vazio", kNull},
        {"vazio <> 'a'", kNull},
        {"vazio < 1", kNull},
        {"'a' > vazio", kNull},
        {"vazio <= 1", kNull},
        {"vazio >= 1", kNull},
        {"trim(vazio)", kNull},
        {"left(vazio, 1)", kNull},
        {"left('abc', vazio)", kNull},
        {"right(vazio, 1)", kNull},
        {"right('abc', vazio)", kNull},
        {"mid(vazio, 1)", kNull},
        {"mid('abc', vazio)", kNull},
        {"mid('abc', 1, vazio)", kNull},
        {"pos(vazio, 'a')", kNull},
        {"pos('a', vazio)", kNull},
        {"pos('a', 'a', vazio)", kNull},
        {"as_nulo", kNull},
        {"1 and vazio", kNull},
        {"vazio and 1", kNull},
        {"0 or vazio", kNull},
        {"vazio or vazio", kNull},
        {"if(1, vazio, 1)", kNull},
        // The exceptions: isNull, the condition of if, and a deciding side of and/or.
        {"isNull(vazio)", n(1)},
        {"isNull(vazio + 'a')", n(1)},
        {"isNull(as_nulo)", n(1)},
        {"if(vazio, 'y', 'n')", s("n")},
        {"if(vazio = 1, 'y', 'n')", s("n")},
        {"if(vazio <> 1, 'y', 'n')", s("n")},
        {"if(0, 1, vazio)", kNull},
        {"0 and vazio", n(0)},
        {"vazio and 0", n(0)},
        {"1 or vazio", n(1)},
        {"vazio or 1", n(1)},
    });
}

TEST_F(ExpressionTest, NoRowAndNoDateGiveNull) {
    const auto parse = [&](const char *text) {
        return *Expression::parse(QString::fromUtf8(text), scope.scope());
    };
    // Each context is a copy with a single part removed, which shows that only the expressions
    // relying on that part turn null: without a row, texto is null but an_cod is still 12.
    EvalContext noRow = scope.context();
    noRow.row = nullptr;
    EXPECT_EQ(parse("texto").evaluate(noRow), kNull);
    EXPECT_EQ(parse("num_matr_servidor + ' - ' + vw_servd_nom_resum_servidor").evaluate(noRow),
              kNull);
    EXPECT_EQ(parse("isNull(texto)").evaluate(noRow), n(1));
    EXPECT_EQ(parse("an_cod").evaluate(noRow), n(12));

    EvalContext noArguments = scope.context();
    noArguments.arguments = nullptr;
    EXPECT_EQ(parse("an_cod").evaluate(noArguments), kNull);

    EvalContext noDate = scope.context();
    noDate.today = QDate();
    EXPECT_EQ(parse("today()").evaluate(noDate), kNull);

    // A default-constructed expression has no text behind it and can still be evaluated.
    EXPECT_EQ(Expression().evaluate(scope.context()), kNull);
}

// Positions count characters from 1, not bytes: in 'Página ' + x the name is at 13 although á
// takes two bytes in UTF-8. The end of the text is one past its last character, so trim(texto, ten
// characters long, reports 11. A wrong number of arguments is reported at the function's name, in
// its standard spelling, and where a text has several errors the first one is given.
TEST_F(ExpressionTest, ParseErrorsNameWhatAndWhere) {
    struct ErrorCase {
        const char *text;
        const char *message;
    };
    const ErrorCase cases[] = {
        {"foo", "nome desconhecido 'foo' na posição 1"},
        {"trim(texto) + bar", "nome desconhecido 'bar' na posição 15"},
        {"'Página ' + x", "nome desconhecido 'x' na posição 13"},
        {"frob(1)", "função desconhecida 'frob' na posição 1"},
        {"trim(texto", "esperava-se ',' ou ')' na posição 11, encontrado o fim do texto"},
        {"(1 + 2", "esperava-se ')' na posição 7, encontrado o fim do texto"},
        {"if(1, 2 3)", "esperava-se ',' ou ')' na posição 9, encontrado '3'"},
        {"1 2", "esperava-se um operador ou o fim do texto na posição 3, encontrado '2'"},
        {"if(1, 2, 3))", "esperava-se um operador ou o fim do texto na posição 12, encontrado ')'"},
        {"texto texto",
         "esperava-se um operador ou o fim do texto na posição 7, encontrado 'texto'"},
        {"1 +", "esperava-se um operando na posição 4, encontrado o fim do texto"},
        {"", "esperava-se um operando na posição 1, encontrado o fim do texto"},
        {"1 and", "esperava-se um operando na posição 6, encontrado o fim do texto"},
        {"and 1", "esperava-se um operando na posição 1, encontrado 'and'"},
        {"trim(, 1)", "esperava-se um operando na posição 6, encontrado ','"},
        {"left('abc')", "esperava-se 2 argumentos para left na posição 1, encontrado 1"},
        {"x + mid('abc')", "nome desconhecido 'x' na posição 1"},
        {"1 + mid('abc')", "esperava-se 2 ou 3 argumentos para mid na posição 5, encontrado 1"},
        {"isnull()", "esperava-se 1 argumento para isNull na posição 1, encontrado 0"},
        {"page(1)", "esperava-se nenhum argumento para page na posição 1, encontrado 1"},
        {"'abc", "texto sem fim na posição 1"},
        {"'a' + \"b", "texto sem fim na posição 7"},
        {"1 # 2", "caractere inesperado '#' na posição 3"},
        {"1 * 2", "caractere inesperado '*' na posição 3"},
        {"99999999999999999999", "número grande demais na posição 1"},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseError(c.text), QString::fromUtf8(c.message));
    }
}

// A text nested deeper than the parser descends is refused with a message, not by running out
// of stack; a hundred levels are the limit.
TEST_F(ExpressionTest, NestingDeeperThanAHundredLevelsIsRefused) {
    // Repeats the opening and closing parts and puts the inner text between them; an empty close
    // suits the prefix operators.
    auto nested = [](int levels, const char *open, const char *inner, const char *close) {
        return QString::fromUtf8(open).repeated(levels) + QString::fromUtf8(inner) +
               QString::fromUtf8(close).repeated(levels);
    };
    EXPECT_EQ(scope.eval(nested(99, "(", "1", ")")), n(1));
    // An odd number of minus signs, so the result is negative.
    EXPECT_EQ(scope.eval(nested(99, "-", "1", "")), n(-1));
    EXPECT_EQ(scope.eval(nested(98, "trim(", "texto", ")")), s("abc"));
    struct DeepCase {
        QString text;
        const char *message;
    };
    // The position tells where the parser gave up. A hundred opening parentheses fill positions 1
    // to 100, hence 101, and the same for 4000, as nothing further is read. A hundred trim( take
    // 500 characters, hence 501. For not, 397 is 99 * 4 + 1, the start of the hundredth not.
    const DeepCase cases[] = {
        {nested(100, "(", "1", ")"), "aninhamento além de 100 níveis na posição 101"},
        {nested(4000, "(", "1", ")"), "aninhamento além de 100 níveis na posição 101"},
        {nested(100, "-", "1", ""), "aninhamento além de 100 níveis na posição 101"},
        {nested(100, "not ", "1", ""), "aninhamento além de 100 níveis na posição 397"},
        {nested(100, "trim(", "texto", ")"), "aninhamento além de 100 níveis na posição 501"},
    };
    for (const DeepCase &c : cases) {
        // Only the beginning is traced, as these texts run to thousands of characters.
        SCOPED_TRACE(c.text.left(12).toStdString());
        const Result<Expression> parsed = Expression::parse(c.text, scope.scope());
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().toString(), QString::fromUtf8(c.message));
    }
}

// False are null, the number 0, the empty text, the text "0" and any date-time tried here. Texts
// are not converted to numbers first, so "00" is true.
TEST(IsTrueTest, NonZeroNumbersAndTextsOtherThanZero) {
    EXPECT_FALSE(isTrue(Value()));
    EXPECT_FALSE(isTrue(Value::integer(0)));
    EXPECT_TRUE(isTrue(Value::integer(1)));
    EXPECT_TRUE(isTrue(Value::integer(-1)));
    EXPECT_FALSE(isTrue(Value::string(QString())));
    EXPECT_FALSE(isTrue(Value::string(QStringLiteral("0"))));
    EXPECT_TRUE(isTrue(Value::string(QStringLiteral("00"))));
    EXPECT_TRUE(isTrue(Value::string(QStringLiteral("abc"))));
    EXPECT_FALSE(isTrue(Value::dateTime(kToday)));
}

TEST(ExpressionCopyTest, CopiesShareTheTreeAndEvaluateAlike) {
    Result<Expression> e = Expression::parse(QStringLiteral("'a' + 1"), ExpressionScope{});
    ASSERT_TRUE(e) << e.error().toString().toStdString();
    const Expression copy = *e;
    // The copy is taken before the original is moved from, and both must go on working on their
    // own. The default context is enough because the expression uses literals alone.
    const Expression moved = std::move(*e);
    EXPECT_EQ(copy.evaluate({}), Value::string(QStringLiteral("a1")));
    EXPECT_EQ(moved.evaluate({}), Value::string(QStringLiteral("a1")));
    // With an empty scope every name is unknown, and this is found when parsing rather than when
    // evaluating.
    const Result<Expression> unknown = Expression::parse(QStringLiteral("nome"), ExpressionScope{});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().toString(), QStringLiteral("nome desconhecido 'nome' na posição 1"));
}

}  // namespace
