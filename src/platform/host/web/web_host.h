#pragma once

#include "platform/host/scripted_host.h"

#include <atomic>
#include <memory>
#include <optional>

namespace fv {

// The state of the long task a browser session runs (the print of every form of a list), read
// and cancelled from the HTTP threads while the session's own thread works on it.
struct TaskProgress {
    std::atomic<int> total{0};
    std::atomic<int> done{0};
    std::atomic<bool> running{false};
    std::atomic<bool> cancelRequested{false};
};

// The host of the web pages: a request answers the screen's dialogs, prompts and message boxes
// from what the page sent, as the scripted host answers from its script, and everything the
// screen did is recorded for the page to show; prints are PDF files in the session's folder. A
// progress display is the session's TaskProgress: the page shows it, and the user's Cancelar
// there cancels the task.
class WebHost : public ScriptedHost {
  public:
    WebHost(const HostSettings &settings, QList<ResponseWindow> windows,
            std::shared_ptr<TaskProgress> progress);

    // A new request: its answers, and an empty record.
    void answer(HostScript script);

    std::unique_ptr<ProgressDisplay> progress(const QString &task, int total) override;

    // The PDF file this request's print wrote, to be sent; none when nothing was written. Takes
    // the cancel asked from the page: one that came after the last step of the task's progress
    // display, while the file was written or since, cancels the print all the same: the file is
    // removed and the print and its task are recorded cancelled.
    std::optional<QString> takePrintedFile();

  private:
    class Display;
    std::shared_ptr<TaskProgress> m_progress;
};

}  // namespace fv
