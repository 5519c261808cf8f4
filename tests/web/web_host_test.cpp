#include "platform/host/web/web_host.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(WebHostTest, AProgressDisplayShowsItsStepsAndStopsAtTheCancelAskedFromThePage) {
    auto progress = std::make_shared<TaskProgress>();
    WebHost host({}, {}, progress);
    std::unique_ptr<ProgressDisplay> display = host.progress(QStringLiteral("fichas"), 3);
    EXPECT_TRUE(progress->running);
    EXPECT_EQ(progress->total, 3);
    EXPECT_TRUE(display->step(1));
    EXPECT_EQ(progress->done, 1);
    progress->cancelRequested = true;
    EXPECT_FALSE(display->step(2));
    display.reset();
    EXPECT_FALSE(progress->running);
    const QList<ProgressEntry> shown = host.record().entries<ProgressEntry>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().done, 1);
    EXPECT_TRUE(shown.first().cancelled);
}

}  // namespace
}  // namespace fv
