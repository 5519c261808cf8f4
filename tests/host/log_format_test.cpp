#include "platform/host/log_format.h"

#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fv {
namespace {

// JOURNAL_STREAM as systemd sets it for a service whose stderr is the journal, and as it is
// left behind in a process whose stderr has gone elsewhere since.
TEST(LogFormat, StandardErrorIsTheJournalOnlyWhenJournalStreamNamesIt) {
    struct stat status {};
    ASSERT_EQ(fstat(STDERR_FILENO, &status), 0);
    const QByteArray own = QByteArray::number(static_cast<qulonglong>(status.st_dev)) + ':' +
                           QByteArray::number(static_cast<qulonglong>(status.st_ino));
    const QByteArray other = QByteArray::number(static_cast<qulonglong>(status.st_dev)) + ':' +
                             QByteArray::number(static_cast<qulonglong>(status.st_ino) + 1);
    const struct {
        QByteArray value;
        bool journal;
    } cases[] = {{own, true}, {other, false}, {"", false}, {"8:9:10", false}, {"a:b", false}};
    const QByteArray saved = qgetenv("JOURNAL_STREAM");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        qputenv("JOURNAL_STREAM", c.value);
        EXPECT_EQ(standardErrorIsJournal(), c.journal);
    }
    qunsetenv("JOURNAL_STREAM");
    EXPECT_FALSE(standardErrorIsJournal());
    if (!saved.isNull())
        qputenv("JOURNAL_STREAM", saved);
}

}  // namespace
}  // namespace fv
