#include "test_scope.h"

#include <gtest/gtest.h>

using namespace fv;

namespace {

// The display rule of the accountability process number, as the views write it.
const char *const kRule =
    "if ( right(  trim( num_proc) , 4 )  > \"2013\", "
    "if(mid(trim(num_proc),pos(trim(num_proc),\"/\")+1,4)=\"QAVI\", \"E-26/008/\", "
    "\"E-26/007/\") + left( trim(num_proc) , pos( trim(num_proc),\"/\"))  + right(  trim( "
    "num_proc) , 4 ), num_proc )";

struct Case {
    const char *stored;  // nullptr: NULL
    const char *shown;   // nullptr: NULL
};

TEST(ProcessNumberRuleTest, RebuildsNumbersAfter2013AndKeepsTheRest) {
    const Case cases[] = {
        {"00123/QAVI/2015", "E-26/008/00123/2015"},
        {"00456/ABCD/2016", "E-26/007/00456/2016"},
        {"00789/ABCD/2010", "00789/ABCD/2010"},
        {"00001/ABCD/2013", "00001/ABCD/2013"},
        {"00002/ABCD/2014", "E-26/007/00002/2014"},
        {"00003/QAVI/2014", "E-26/008/00003/2014"},
        {"00004/QAVIX/2020", "E-26/008/00004/2020"},
        {"00005/qavi/2020", "E-26/007/00005/2020"},
        {"123/QAVI/2015", "E-26/008/123/2015"},
        // No "/": nothing before the year, the prefix chosen by the first four characters.
        {"QAVI2015", "E-26/008/2015"},
        {"ABCD2016", "E-26/007/2016"},
        {"2015", "E-26/007/2015"},
        // The year compares as text.
        {"00006/ABCD/XXXX", "E-26/007/00006/XXXX"},
        {"00007/ABCD/0999", "00007/ABCD/0999"},
        // Surrounding blanks are trimmed for the test; a kept value keeps them.
        {"  00123/QAVI/2015  ", "E-26/008/00123/2015"},
        {"00456/ABCD/2016              ", "E-26/007/00456/2016"},
        {"  00789/ABCD/2010  ", "  00789/ABCD/2010  "},
        {"", ""},
        {nullptr, nullptr},
    };
    test::TestScope scope;
    scope.columns = {"num_proc"};
    const Result<Expression> rule = Expression::parse(QString::fromUtf8(kRule), scope.scope());
    ASSERT_TRUE(rule) << rule.error().toString().toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "NULL");
        scope.row = {c.stored ? Value::string(QString::fromUtf8(c.stored)) : Value()};
        const Value expected = c.shown ? Value::string(QString::fromUtf8(c.shown)) : Value();
        EXPECT_EQ(rule->evaluate(scope.context()), expected);
    }
}

}  // namespace
