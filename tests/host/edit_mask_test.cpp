/*
 * Runs editMaskAccepts over a table of masks and typed texts, and prints the mask and the text of
 * a row that fails.
 */
#include "platform/host/edit_mask.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(EditMask, AcceptsWhatTheMaskLetsBeTyped) {
    struct Case {
        const char *mask;
        const char *text;
        bool accepted;
    };
    // Unfinished text counts as accepted, since the user is still typing: "12/3" fits "##/##" one
    // digit short, but "123456789" has nine digits for eight places.
    const Case cases[] = {
        {"########", "", true},
        {"########", "1234", true},
        {"########", "12345678", true},
        {"########", "123456789", false},
        {"########", "12a4", false},
        {"########", " 123", false},
        {"##/##", "12/3", true},
        {"##/##", "12-3", false},
        {"aaa", "a1Z", true},
        {"aaa", "a-Z", false},
        {"xx", "-.", true},
        {"", "anything at all", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(editMaskAccepts(QLatin1String(c.mask), QLatin1String(c.text)), c.accepted)
            << c.mask << " / " << c.text;
    }
}

}  // namespace
}  // namespace fv
