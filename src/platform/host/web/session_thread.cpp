#include "platform/host/web/session_thread.h"

#include <QMetaObject>

#include <future>

namespace fv {

SessionThread::SessionThread() : m_receiver(std::make_unique<QObject>()) {
    m_receiver->moveToThread(&m_thread);
    m_thread.start();
}

SessionThread::~SessionThread() {
    m_thread.quit();
    m_thread.wait();
    // The receiver has no events left; deleted here, off its thread, with no queue behind it.
}

void SessionThread::post(std::function<void()> work) {
    QMetaObject::invokeMethod(m_receiver.get(), std::move(work), Qt::QueuedConnection);
}

void SessionThread::runAndWait(std::function<void()> work) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    post([&] {
        work();
        done.set_value();
    });
    finished.wait();
}

}  // namespace fv
