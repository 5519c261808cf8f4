/*
 * Runs a script with the message object's ReturnValue cleared, takes what it leaves there, or -1
 * on a RuntimeError, as the event's result, and tells the host.
 */
#include "platform/host/event_driver.h"

#include "platform/host/host_log.h"
#include "platform/runtime_error.h"

namespace fv {

long EventDriver::fire(const QString &object, const QString &event,
                       const std::function<void()> &script) {
    const long saved = m_message.ReturnValue;
    m_message.ReturnValue = 0;
    FiredEvent fired{object, event, 0, std::nullopt};
    try {
        script();
        fired.result = m_message.ReturnValue;
    } catch (const RuntimeError &error) {
        fired.result = -1;
        fired.runtimeError = error.message();
        qCWarning(lcHost).noquote()
            << QStringLiteral("erro em %1.%2: %3").arg(object, event, error.message()).simplified();
        m_host.reportRuntimeError(object + QLatin1Char('.') + event, error);
    }
    // Put back before the host hears of the event: if the outer script had set 1 and this one left
    // 5, the result is 5 and ReturnValue is 1 again.
    m_message.ReturnValue = saved;
    m_fired.append(fired);
    m_host.eventFired(fired);
    return fired.result;
}

}  // namespace fv
