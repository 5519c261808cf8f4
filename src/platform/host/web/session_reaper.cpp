/*
 * Ends sessions in two stages, each with its own list. take() parks a session in m_ending and asks
 * it to finish; its callback moves it to m_finished and wakes the reaper's thread, which lets go
 * of it. Both lists and the stop flag are guarded by m_mutex.
 */
#include "platform/host/web/session_reaper.h"

#include "platform/host/web/web_session.h"

#include <algorithm>

namespace fv {

SessionReaper::SessionReaper() : m_thread([this] { run(); }) {}

SessionReaper::~SessionReaper() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_one();
    m_thread.join();
}

void SessionReaper::take(std::shared_ptr<WebSession> session) {
    if (!session)
        return;
    // Parked before finish() is called, because the callback expects to find it in m_ending.
    // finish() runs off the lock, since the callback takes it.
    WebSession *ending = session.get();
    {
        std::lock_guard lock(m_mutex);
        m_ending.push_back(std::move(session));
    }
    ending->finish([this, ending] {
        {
            std::lock_guard lock(m_mutex);
            const auto found =
                std::find_if(m_ending.begin(), m_ending.end(),
                             [ending](const auto &kept) { return kept.get() == ending; });
            m_finished.push_back(std::move(*found));
            m_ending.erase(found);
        }
        m_changed.notify_one();
    });
}

void SessionReaper::run() {
    for (;;) {
        std::vector<std::shared_ptr<WebSession>> finished;
        {
            std::unique_lock lock(m_mutex);
            // When stopping, the thread stays until m_ending is empty too, so late callbacks still
            // find it running.
            m_changed.wait(
                lock, [this] { return !m_finished.empty() || (m_stopping && m_ending.empty()); });
            if (m_finished.empty())
                return;
            finished.swap(m_finished);
        }
        // Destroyed here, off the lock: each waits for its thread to leave the work that
        // finished it.
    }
}

}  // namespace fv
