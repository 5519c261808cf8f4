#pragma once

#include "platform/host/host_services.h"
#include "platform/host/message_object.h"

#include <QList>
#include <QString>

#include <functional>

namespace fv {

// Fires events the way the platform does and keeps the record of every event fired.
//
// An event's result is the message object's ReturnValue as the script left it: the driver saves
// ReturnValue, sets it to 0, runs the script, takes ReturnValue as the result and restores the
// saved value (so an event fired inside another does not change the outer one's result). A
// RuntimeError ends the script there; the driver reports it to the host, records it and gives
// the result -1.
class EventDriver {
  public:
    EventDriver(HostServices &host, MessageObject &message) : m_host(host), m_message(message) {}

    long fire(const QString &object, const QString &event, const std::function<void()> &script);

    // Every event fired so far, in the order they ended.
    const QList<FiredEvent> &fired() const { return m_fired; }

  private:
    HostServices &m_host;
    MessageObject &m_message;
    QList<FiredEvent> m_fired;
};

}  // namespace fv
