#pragma once

#include <QObject>
#include <QThread>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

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

    // Runs work on the thread and waits for its result at most timeout; nullopt when it did not
    // end in time (it still runs to its end there, and its result is dropped).
    template <typename T>
    std::optional<T> run(std::function<T()> work, std::chrono::milliseconds timeout) {
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
        std::future<T> result = task->get_future();
        post([task] { (*task)(); });
        if (result.wait_for(timeout) != std::future_status::ready)
            return std::nullopt;
        return result.get();
    }

    // Runs work on the thread and waits for it, however long it takes.
    void runAndWait(std::function<void()> work);

  private:
    void post(std::function<void()> work);

    QThread m_thread;
    std::unique_ptr<QObject> m_receiver;  // lives on m_thread; posted work runs in its events
};

}  // namespace fv
