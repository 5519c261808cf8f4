#pragma once

#include "platform/host/access_errors.h"
#include "platform/host/records.h"

#include <optional>

namespace fv {

// What a closed response window left in the message object. Reading it when the window left
// nothing is a null object reference.
class ReturnedRecord {
  public:
    ReturnedRecord &operator=(const s_parms &record) {
        m_record = record;
        return *this;
    }
    void clear() { m_record.reset(); }
    bool isValid() const { return m_record.has_value(); }  // IsValid

    const s_parms &get() const {
        if (!m_record)
            throw NullObjectError(QStringLiteral("Message.PowerObjectParm"));
        return *m_record;
    }
    operator const s_parms &() const { return get(); }  // NOLINT: istr_parm = PowerObjectParm

  private:
    std::optional<s_parms> m_record;
};

// The platform's message object: one per host, shared by every sheet.
//
// ReturnValue is an event's result when its script sets none. The event driver saves it, sets it
// to 0 before each event, takes it as the event's result afterwards and restores the saved value,
// so an event fired inside another (a row change during a Retrieve) leaves the outer result alone.
struct MessageObject {
    ReturnedRecord PowerObjectParm;
    long ReturnValue = 0;
};

}  // namespace fv
