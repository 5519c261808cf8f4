#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fv {

class WebSession;

// Ends sessions off the server's threads. A session handed over is finished on its own thread,
// after the page under way there, and closes its connection there; then a thread of the
// reaper's own destroys it, which waits only for a thread that is idle.
class SessionReaper {
  public:
    SessionReaper();
    // Waits for every session handed over to end.
    ~SessionReaper();
    SessionReaper(const SessionReaper &) = delete;
    SessionReaper &operator=(const SessionReaper &) = delete;

    // Returns at once, on any thread, the session's own included.
    void take(std::shared_ptr<WebSession> session);

  private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::shared_ptr<WebSession>> m_ending;    // their threads finishing them
    std::vector<std::shared_ptr<WebSession>> m_finished;  // to be destroyed
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace fv
