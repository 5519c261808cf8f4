#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace fv {

// A thread of its own with its event loop, on which one browser session keeps its database
// connection and its open lists: work posted from any thread runs there, one piece at a time,
// in order.
class SessionThread {
  public:
    SessionThread();
    // Stops the thread; work still queued there is dropped (runAndWait first what must run).
    ~SessionThread();
    SessionThread(const SessionThread &) = delete;
    SessionThread &operator=(const SessionThread &) = delete;

    // Runs work on the thread, after the work posted before it; returns at once.
    void post(std::function<void()> work);

    // Runs work on the thread and waits for it, however long it takes.
    void runAndWait(std::function<void()> work);

  private:
    QThread m_thread;
    std::unique_ptr<QObject> m_receiver;  // lives on m_thread; posted work runs in its events
};

}  // namespace fv
