/*
 * Checks one table of masks and texts against two functions that must agree: editMaskAccepts,
 * which judges a text directly, and editMaskPattern, which turns the mask into a regular
 * expression. A row added to kCases is therefore tested both ways. The last test fixes the exact
 * spelling of three patterns.
 */
#include "platform/host/edit_mask.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace fv {
namespace {

// The mask is read as Latin-1 and the text as UTF-8, so a mask here must stay within Latin-1.
struct Case {
    const char *mask;
    const char *text;  // UTF-8
    bool accepted;
};

// The masks the class knows, the characters of a regular expression's syntax standing for
// themselves among them, and texts each mask accepts or refuses.
const Case kCases[] = {
    {"########", "", true},
    {"########", "1234", true},
    {"########", "12345678", true},
    {"########", "123456789", false},
    {"########", "12a4", false},
    {"########", " 123", false},
    {"########", "\xD9\xA1\xD9\xA2", true},  // Arabic-Indic digits
    {"##/##", "12/3", true},
    {"##/##", "12-3", false},
    {"##/##", "1", true},
    {"##/##", "1/", false},
    {"##/##", "12/345", false},
    {"aaa", "a1Z", true},
    {"aaa", "a-Z", false},
    {"aaa", "\xC3\x87\xC3\xA3o", true},  // "Ção"
    {"xx", "-.", true},
    {"xx", "abc", false},
    {"!^x", "A b", true},
    {"!^x", "A\tb", true},
    {"!^x", "Ab c", false},
    {"(##) #-#", "(21) 3-4", true},
    {"(##) #-#", "(21", true},
    {"(##) #-#", "21) 3-4", false},
    {"[a]{#}", "[b]{7}", true},
    {"[a]{#}", "[b]7", false},
    {"#.#*#+#?", "1.2*3+4?", true},
    {"#.#*#+#?", "1x2", false},
    {"$#|^\\/", "$1|z\\/", true},
    {"$#|^\\/", "$1|z/", false},
    {"a#a#", "a1b2", true},
    {"a#a#", "a1b", true},
    {"a#a#", "ab", false},
    {"", "anything at all", true},
};

TEST(EditMask, AcceptsWhatTheMaskLetsBeTyped) {
    for (const Case &c : kCases) {
        EXPECT_EQ(editMaskAccepts(QLatin1String(c.mask), QString::fromUtf8(c.text)), c.accepted)
            << c.mask << " / " << c.text;
    }
}

TEST(EditMask, ItsPatternMatchesWhatTheMaskAccepts) {
    for (const Case &c : kCases) {
        const QString pattern = editMaskPattern(QLatin1String(c.mask));
        if (pattern.isEmpty()) {
            // No pattern: anything goes.
            EXPECT_TRUE(c.accepted) << c.mask << " / " << c.text;
            // A row whose mask gives no pattern must be an accepting one, since there is nothing
            // to match against.
            continue;
        }
        // The pattern has no anchors of its own. Unanchored, \p{Nd}{0,8} would find "12" inside
        // "12a4" and report a match.
        const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
        ASSERT_TRUE(whole.isValid()) << c.mask << ": " << pattern.toStdString();
        EXPECT_EQ(whole.match(QString::fromUtf8(c.text)).hasMatch(), c.accepted)
            << c.mask << " / " << c.text << ": " << pattern.toStdString();
    }
}

TEST(EditMask, APatternSaysARunOfOneMaskCharacterOnce) {
    EXPECT_EQ(editMaskPattern(QStringLiteral("########")).toStdString(), "\\p{Nd}{0,8}");
    // "12/3" takes the first branch: two digits, the slash, one digit. "12" ends in that branch's
    // empty alternative, and "1" takes the second branch. "1/" fits neither, because the slash is
    // allowed only after a full pair.
    EXPECT_EQ(editMaskPattern(QStringLiteral("##/##")).toStdString(),
              "(?:\\p{Nd}{2}(?:\\/\\p{Nd}{0,2}|)|\\p{Nd}{0,1})");
    EXPECT_EQ(editMaskPattern(QString()).toStdString(), "");
}

}  // namespace
}  // namespace fv
