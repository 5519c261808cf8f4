/*
 * Checks that the value after a password keyword is replaced by eight asterisks, whatever its
 * length, and that other text stays as it was.
 */
#include "platform/db/password_mask.h"

#include <gtest/gtest.h>

using namespace fv;

namespace {

struct Masked {
    const char *text;
    const char *expected;
};

void PrintTo(const Masked &c, std::ostream *os) {
    *os << c.text;
}

class PasswordMaskTest : public ::testing::TestWithParam<Masked> {};

TEST_P(PasswordMaskTest, MasksOnlyTheValuesOfPasswordKeywords) {
    EXPECT_EQ(maskPasswordValues(QString::fromUtf8(GetParam().text)),
              QString::fromUtf8(GetParam().expected));
}

// In {a;b}}c} the doubled brace is part of the value, so the mask runs to the last one. A brace
// that is never closed masks all the rest, a bare value ends at a space, and an empty value stays
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordMaskTest,
    ::testing::Values(
        // words are left alone, whatever the password ("x" is in "expired")
        Masked{"timeout expired", "timeout expired"},
        Masked{"FATAL: password authentication failed for user \"x\"",
               "FATAL: password authentication failed for user \"x\""},
        Masked{"DRIVER={X};UID=u;PWD=s3cret;SERVER=h", "DRIVER={X};UID=u;PWD=********;SERVER=h"},
        Masked{"UID=u;pwd={a;b}}c};SERVER=h", "UID=u;pwd=********;SERVER=h"},
        Masked{"host=h password='it\\'s x' user=u", "host=h password=******** user=u"},
        Masked{"Password = plain and more", "Password = ******** and more"},
        Masked{"PWD={never closed", "PWD=********"}, Masked{"PWD=;UID=u", "PWD=;UID=u"}));

}  // namespace
