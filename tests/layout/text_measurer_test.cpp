/*
 * Checks text measuring: widths, line spacing, the quick surelyFits test and the wrapping of text
 * into lines. Absolute sizes depend on the installed font, so they are held to ranges or compared
 * with other measured widths. The wrap cases build on the same fixture and give their widths in
 * characters.
 */
#include "platform/dataview/layout/text_measurer.h"

#include "view_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace fv {
namespace {

class TextMeasurerTest : public ::testing::Test {
  protected:
    // The order of the members matters: the font id and the measurer are both made from m_fonts,
    // which must be initialised first.
    FontTable m_fonts;
    std::uint16_t m_font = m_fonts.id(FontSpec{});  // Arial 8
    TextMeasurer m_measure{m_fonts};
};

TEST_F(TextMeasurerTest, WidthsScaleWithTextAndFont) {
    const int one = m_measure.width(m_font, QStringLiteral("Ferrovane"));
    EXPECT_GT(one, 1000);  // about 1.3 cm at 8 points
    EXPECT_LT(one, 1800);
    // The tolerances allow for rounding to whole units; doubling a rounded width doubles its error
    // too.
    EXPECT_NEAR(m_measure.width(m_font, QStringLiteral("FerrovaneFerrovane")), 2 * one, 2);
    FontSpec big;
    big.size = 16;
    EXPECT_NEAR(m_measure.width(m_fonts.id(big), QStringLiteral("Ferrovane")), 2 * one, 4);
    // An 8-point line is a little more than 8 points (282 cm1000) apart.
    EXPECT_GT(m_measure.lineSpacing(m_font), 282);
    EXPECT_LT(m_measure.lineSpacing(m_font), 400);
    EXPECT_LT(m_measure.ascent(m_font), m_measure.lineSpacing(m_font));
}

TEST_F(TextMeasurerTest, ArialAndMsSansSerifShareTheInstalledFace) {
    FontSpec ms;
    ms.face = QStringLiteral("MS Sans Serif");
    EXPECT_EQ(m_measure.width(m_fonts.id(ms), QStringLiteral("Responsável")),
              m_measure.width(m_font, QStringLiteral("Responsável")));
}

// The quick answer never says a text fits where measuring cuts it, and says so for the usual
// value far narrower than its box.
TEST_F(TextMeasurerTest, SurelyFitsOnlyWhatTheWholeMeasureKeeps) {
    FontSpec bold;
    bold.bold = true;
    bold.size = 11;
    const std::uint16_t fonts[] = {m_font, m_fonts.id(bold)};
    const char *texts[] = {"AVAVAVAV Wo Ty", "ffi ffl fj",   "Responsável Técnico", "WWWWWWWW",
                           "iiiiiiiiiiii",   "1.234.567,89", "ÁÉÍÓÚ àèìòù ÇçÑñ"};
    for (const std::uint16_t font : fonts) {
        for (const char *t : texts) {
            const QString text = QString::fromUtf8(t);
            const int whole = m_measure.width(font, text);
            // The widths run from clearly too narrow to clearly wide enough. A wrong yes fails,
            // while a no is accepted even where the text would fit.
            for (int width = whole / 2; width <= whole * 2; width += 7) {
                if (m_measure.surelyFits(font, text, width)) {
                    EXPECT_EQ(m_measure.clip(font, text, width).text, text) << t << " " << width;
                }
            }
            // Without this check, a surelyFits that always said no would pass.
            EXPECT_TRUE(m_measure.surelyFits(font, text, whole * 2)) << t;
        }
    }
    // Measured, whatever the room: beyond Latin-1, a tab (it reaches to its stop, far wider than
    // its glyph) and control characters.
    for (const char16_t *t :
         {u"Ωmega", u"Tabela\tcoluna", u"\x01 um", u"\x7f dois", u"\x85 tr\xeas"})
        EXPECT_FALSE(m_measure.surelyFits(m_font, t, 100000))
            << QString::fromUtf16(t).toStdString();
}

struct WrapCase {
    const char *name;
    const char *text;
    int widthInChars;  // the width as a number of 'n' characters
    QStringList expected;
};
// Lets gtest print a failing case by its name.
void PrintTo(const WrapCase &c, std::ostream *os) {
    *os << c.name;
}

// WithParamInterface adds only GetParam(); TestWithParam would bring in a second Test base next to
// the fixture's.
class WrapTest : public TextMeasurerTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, BreaksAtBlanksInsideTheWidth) {
    const WrapCase &c = GetParam();
    const int width = m_measure.width(m_font, QString(c.widthInChars, u'n'));
    const QStringList lines = m_measure.wrap(m_font, QString::fromUtf8(c.text), width);
    EXPECT_EQ(lines, c.expected);
    for (const QString &line : lines)
        EXPECT_LE(m_measure.width(m_font, line), width) << line.toStdString();
}

// BreaksAtBlank: "nnnn nnnn" is narrower than 10 n, but a third word makes 12 n and two blanks, so
// it moves down. BreaksAWordTooLong has no blank to use and splits 12 characters into 5, 5 and 2.
// EmptyText gives one empty line, not an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTest,
    ::testing::Values(
        WrapCase{"Fits", "abc def", 20, {"abc def"}},
        WrapCase{"BreaksAtBlank", "nnnn nnnn nnnn", 10, {"nnnn nnnn", "nnnn"}},
        WrapCase{"KeepsDoubleBlankInsideALine", "nn  nn nnnnnnnn", 8, {"nn  nn", "nnnnnnnn"}},
        WrapCase{"DropsBlanksAtTheBreak", "nnnnnn   nnnnnn", 8, {"nnnnnn", "nnnnnn"}},
        WrapCase{"BreaksAWordTooLong", "nnnnnnnnnnnn", 5, {"nnnnn", "nnnnn", "nn"}},
        WrapCase{"KeepsLineBreaks", "nn\nnn", 20, {"nn", "nn"}},
        WrapCase{"EmptyText", "", 20, {""}}),
    [](const auto &p) { return std::string(p.param.name); });

}  // namespace
}  // namespace fv
