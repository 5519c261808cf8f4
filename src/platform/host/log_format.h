#pragma once

namespace fv {

// Every program's log lines, one a line, "category: message" on standard error (Qt's own
// uncategorised warnings without the category). When standard error is the journal's stream
// (systemd's JOURNAL_STREAM names it), each line starts with its syslog priority, which the
// journal keeps as the entry's. QT_MESSAGE_PATTERN, when set, comes first.
void useLogFormat();
// Whether standard error is the stream that JOURNAL_STREAM ("device:inode") names.
bool standardErrorIsJournal();

}  // namespace fv
