#include "platform/host/bitmap_folder.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

struct BitmapFolderCase {
    const char *name;
    QString setting;
    QString programFolder;
    QString used;
};

class BitmapFolderTest : public ::testing::TestWithParam<BitmapFolderCase> {};

// The folder set is used as it is; without one, share/ferrovane/bitmaps beside the program's
// folder: the package's logos for an installed program, the build's for one in its build.
TEST_P(BitmapFolderTest, IsTheOneSetElseTheInstallations) {
    const BitmapFolderCase &c = GetParam();
    EXPECT_EQ(bitmapFolderInUse(c.setting, c.programFolder), c.used);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, BitmapFolderTest,
    ::testing::Values(BitmapFolderCase{"Installed", QString(), QStringLiteral("/usr/bin"),
                                       QStringLiteral("/usr/share/ferrovane/bitmaps")},
                      BitmapFolderCase{
                          "InTheBuild", QString(), QStringLiteral("/src/build/default/src/app"),
                          QStringLiteral("/src/build/default/src/share/ferrovane/bitmaps")},
                      BitmapFolderCase{"Set", QStringLiteral("/srv/imagens"),
                                       QStringLiteral("/usr/bin"), QStringLiteral("/srv/imagens")},
                      BitmapFolderCase{"SetRelative", QStringLiteral("imagens"),
                                       QStringLiteral("/usr/bin"), QStringLiteral("imagens")}),
    [](const ::testing::TestParamInfo<BitmapFolderCase> &p) { return std::string(p.param.name); });

}  // namespace
}  // namespace fv
