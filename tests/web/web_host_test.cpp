#include "platform/host/web/web_host.h"

#include "platform/dataview/model/dataview.h"
#include "support/qt_application.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <QDir>
#include <QTemporaryDir>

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

// When the page's cancel comes in a print of one job: with or without a progress display of
// its task, and whether the file is sent.
struct LateCancel {
    const char *name;
    bool task;
    enum class When { Never, WhileTheFileIsWritten, OnceItIsWritten } when;
    bool sent;
};

class WebHostLateCancelTest : public ::testing::TestWithParam<LateCancel> {};

TEST_P(WebHostLateCancelTest, ACancelAfterTheTasksLastStepStillCancelsThePrint) {
    const LateCancel &c = GetParam();
    ViewRegistry views;
    ASSERT_TRUE(succeeded(loadShippedViews(views)));
    DataView view(views);
    view.setDataObject(QStringLiteral("d_con_inativos"));
    QTemporaryDir folder;
    HostSettings settings;
    settings.pdfFolder = folder.path();
    auto progress = std::make_shared<TaskProgress>();
    WebHost host(settings, {}, progress);

    // As the print of every form does it: the steps, the last one passed, then the file.
    std::unique_ptr<ProgressDisplay> display;
    if (c.task)
        display = host.progress(QStringLiteral("fichas"), 1);
    const long job = host.PrintOpen(QStringLiteral("fichas"));
    host.PrintDataWindow(job, view);
    if (display) {
        ASSERT_TRUE(display->step(1));
    }
    if (c.when == LateCancel::When::WhileTheFileIsWritten)
        progress->cancelRequested = true;
    ASSERT_EQ(host.PrintClose(job), 1);
    display.reset();
    if (c.when == LateCancel::When::OnceItIsWritten)
        progress->cancelRequested = true;

    const std::optional<QString> file = host.takePrintedFile();
    EXPECT_EQ(file.has_value(), c.sent);
    EXPECT_EQ(QDir(folder.path()).isEmpty(), !c.sent);
    const QList<PrintEntry> prints = host.record().entries<PrintEntry>();
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints.first().outcome,
              c.sent ? PrintEntry::Outcome::Printed : PrintEntry::Outcome::Cancelled);
    if (c.task) {
        EXPECT_EQ(host.record().entries<ProgressEntry>().first().cancelled, !c.sent);
    }
    // The cancel is taken: the next print does not see it.
    EXPECT_FALSE(progress->cancelRequested);
}

INSTANTIATE_TEST_SUITE_P(
    Cancels, WebHostLateCancelTest,
    ::testing::Values(
        LateCancel{"NoneSendsTheFile", true, LateCancel::When::Never, true},
        LateCancel{"WhileTheFileIsWritten", true, LateCancel::When::WhileTheFileIsWritten, false},
        LateCancel{"OnceItIsWritten", true, LateCancel::When::OnceItIsWritten, false},
        // Only a task's progress display offers the cancel: a print without one is sent.
        LateCancel{"WithoutATask", false, LateCancel::When::OnceItIsWritten, true}),
    [](const ::testing::TestParamInfo<LateCancel> &param) {
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace fv
