/*
 * Sets the pattern of Qt's log lines for the whole process, with a priority prefix only when
 * standard error proves to be the journal's own stream.
 */
#include "platform/host/log_format.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace fv {

bool standardErrorIsJournal() {
    // Unset, the variable splits into a single empty part, so the size test below answers false.
    const QStringList stream = qEnvironmentVariable("JOURNAL_STREAM").split(u':');
    struct stat status {};
    if (stream.size() != 2 || fstat(STDERR_FILENO, &status) != 0)
        return false;
    bool deviceOk = false;
    bool inodeOk = false;
    const qulonglong device = stream[0].toULongLong(&deviceOk);
    const qulonglong inode = stream[1].toULongLong(&inodeOk);
    // A variable merely inherited, with standard error since redirected to a file, fails here
    // because the numbers differ.
    return deviceOk && inodeOk && device == status.st_dev && inode == status.st_ino;
}

void useLogFormat() {
    // The priorities of sd-daemon(3): <7> debug, <6> info, <4> warning, <3> error, <2> critical.
    const QString priority = QStringLiteral(
        "%{if-debug}<7>%{endif}%{if-info}<6>%{endif}%{if-warning}<4>%{endif}"
        "%{if-critical}<3>%{endif}%{if-fatal}<2>%{endif}");
    qSetMessagePattern((standardErrorIsJournal() ? priority : QString()) +
                       QStringLiteral("%{if-category}%{category}: %{endif}%{message}"));
}

}  // namespace fv
