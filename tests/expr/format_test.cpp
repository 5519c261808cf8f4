/*
 * Runs tables of value, mask and expected text through formatValue and compares the results. The
 * fixture switches the default QLocale to Brazilian Portuguese around each test, because general
 * and short-date output follows that locale, and puts the former one back afterwards. The tables
 * share one check helper that names the failing row, while the last test applies DisplayFormat
 * objects directly.
 */
#include "platform/dataview/expr/format.h"

#include "test_scope.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace fv;

namespace {

struct Case {
    Value value;
    const char *mask;
    const char *shown;
};

Value s(const char *text) {
    return Value::string(QString::fromUtf8(text));
}

// The pair separates dates with and without a time of day: general output gives "04/03/2015
// 10:20:30" here but just "31/12/2015" for midnight.
const Value kMorning = Value::dateTime(QDate(2015, 3, 4), QTime(10, 20, 30));
const Value kMidnight = Value::dateTime(QDate(2015, 12, 31));

class FormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A default-constructed QLocale copies the current default, so it has to be taken before
        // setDefault replaces it.
        m_saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void TearDown() override { QLocale::setDefault(m_saved); }

    static void check(std::initializer_list<Case> cases) {
        for (const Case &c : cases) {
            // All rows fail on the same source line, so the trace is what tells them apart.
            SCOPED_TRACE(::testing::Message()
                         << '"' << c.mask << "\" on " << ::testing::PrintToString(c.value));
            EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.shown));
        }
    }

  private:
    QLocale m_saved;
};

TEST_F(FormatTest, DateMasks) {
    // Text is reformatted only if it reads as a real year-first date with an optional valid time.
    // 30 February, hour 25 and the integer 20150304 therefore come back unchanged. Years are
    // padded to four digits, so 987 gives 0987, but 12345 keeps all five.
    check({
        {kMorning, "dd/mm/yyyy", "04/03/2015"},
        {kMorning, "DD/MM/YYYY", "04/03/2015"},
        {kMidnight, "dd/mm/yyyy", "31/12/2015"},
        {Value::dateTime(QDate(987, 1, 2)), "dd/mm/yyyy", "02/01/0987"},
        {Value::dateTime(QDate(9999, 12, 31)), "dd/mm/yyyy", "31/12/9999"},
        {Value::dateTime(QDate(12345, 6, 7)), "dd/mm/yyyy", "07/06/12345"},
        {s("2015-03-04"), "dd/mm/yyyy", "04/03/2015"},
        {s("2015-03-04 10:20:30"), "dd/mm/yyyy", "04/03/2015"},
        {s("2015-03-04T10:20:30"), "DD/MM/YYYY", "04/03/2015"},
        {s("2015-02-30"), "dd/mm/yyyy", "2015-02-30"},
        {s("2015-03-04 25:00:00"), "dd/mm/yyyy", "2015-03-04 25:00:00"},
        {s("04/03/2015"), "dd/mm/yyyy", "04/03/2015"},
        {s("abc"), "dd/mm/yyyy", "abc"},
        {Value::integer(20150304), "dd/mm/yyyy", "20150304"},
    });
}

TEST_F(FormatTest, PlaceholderMask) {
    // Each # takes one character and other mask characters are copied until a # finds no text
    // left. "123" thus gives "123.", with the dot already written, and "1234567890" loses its
    // tenth character. Trailing blanks do not fill places, but a leading blank does: " 1234"
    // becomes " 12.34".
    check({
        {s("123456789"), "###.###-#/##", "123.456-7/89"},
        {s("1234567890"), "###.###-#/##", "123.456-7/89"},
        {s("123456789 "), "###.###-#/##", "123.456-7/89"},
        {Value::integer(123456789), "###.###-#/##", "123.456-7/89"},
        {s("12345"), "###.###-#/##", "123.45"},
        {s("123"), "###.###-#/##", "123."},
        {s("12345     "), "###.###-#/##", "123.45"},
        {s(" 1234"), "###.###-#/##", " 12.34"},
        {s(""), "###.###-#/##", ""},
        {s("12"), "(##)", "(12)"},
        {kMorning, "###.###-#/##", "04/03/2015 10:20:30"},
    });
}

TEST_F(FormatTest, GeneralShowsTheValueAsStored) {
    check({
        {s("abc  "), "[general]", "abc  "},
        {s("abc"), "", "abc"},
        {s("abc"), "[GENERAL]", "abc"},
        {Value::integer(42), "[general]", "42"},
        {Value::integer(-7), "", "-7"},
        {kMidnight, "[general]", "31/12/2015"},
        {kMorning, "[general]", "04/03/2015 10:20:30"},
        {kMorning, "", "04/03/2015 10:20:30"},
        {s("2015-03-04"), "[general]", "2015-03-04"},
        // Formats this engine does not know show the value as stored too.
        {s("abc"), "mm/dd/yy", "abc"},
        {kMidnight, "[currency]", "31/12/2015"},
    });
}

// A date-time under "[general]" shows in the workstation's short date, like "[shortdate]".
TEST_F(FormatTest, GeneralDateFollowsTheLocalesShortDate) {
    // Replaces the fixture's locale for this test only, since TearDown restores the saved one. The
    // date turns into 3/4/15 while the time keeps its 24-hour form.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    check({
        {kMidnight, "[general]", "12/31/15"},
        {kMorning, "[general]", "3/4/15 10:20:30"},
        {kMidnight, "[shortdate] [time]", "12/31/15 00:00:00"},
        {s("2015-03-04"), "[general]", "2015-03-04"},
    });
}

TEST_F(FormatTest, ShortDateAndTime) {
    // An explicit [time] prints midnight as 00:00:00, which [general] leaves out.
    check({
        {kMorning, "[shortdate] [time]", "04/03/2015 10:20:30"},
        {kMidnight, "[ShortDate] [Time]", "31/12/2015 00:00:00"},
        {s("2015-03-04 10:20:30"), "[shortdate] [time]", "04/03/2015 10:20:30"},
        {s("abc"), "[shortdate] [time]", "abc"},
        {Value::integer(5), "[shortdate] [time]", "5"},
    });
}

TEST_F(FormatTest, NullShowsEmptyEverywhere) {
    for (const char *mask :
         {"dd/mm/yyyy", "DD/MM/YYYY", "###.###-#/##", "[general]", "", "[shortdate] [time]", "x"}) {
        SCOPED_TRACE(mask);
        // QString equality treats null and empty strings alike, so this requires empty text, not a
        // null QString.
        EXPECT_EQ(formatValue(Value(), QString::fromUtf8(mask)), QString());
    }
}

TEST_F(FormatTest, KeptFormatAppliesLikeOneOff) {
    // One object formats two values in turn, so nothing of the first may remain in the second
    // result. A default-constructed DisplayFormat acts like an empty mask.
    const DisplayFormat mask(QStringLiteral("###.###-#/##"));
    EXPECT_EQ(mask.apply(s("987654321")), QStringLiteral("987.654-3/21"));
    EXPECT_EQ(mask.apply(s("111222333")), QStringLiteral("111.222-3/33"));
    EXPECT_EQ(DisplayFormat().apply(kMidnight), QStringLiteral("31/12/2015"));
}

}  // namespace
