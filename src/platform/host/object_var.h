#pragma once

#include "platform/host/access_errors.h"

#include <QString>

#include <memory>

namespace fv {

// A script variable that refers to an object owned elsewhere (a control of the window, the
// sheet's menu, the service object), or to nothing. Reaching the object through a variable that
// refers to nothing, or to an object since destroyed, is a NullObjectError naming the variable.
template <typename T>
class ObjectVar {
  public:
    explicit ObjectVar(QString name) : m_name(std::move(name)) {}

    ObjectVar &operator=(const std::shared_ptr<T> &object) {
        m_object = object;
        return *this;
    }
    void reset() { m_object.reset(); }

    T &get() const {
        const std::shared_ptr<T> object = m_object.lock();
        if (!object)
            throw NullObjectError(m_name);
        return *object;
    }
    T *operator->() const { return &get(); }
    T &operator*() const { return get(); }

    bool isValid() const { return !m_object.expired(); }  // IsValid
    const QString &name() const { return m_name; }

  private:
    QString m_name;
    std::weak_ptr<T> m_object;
};

}  // namespace fv
