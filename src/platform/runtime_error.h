#pragma once

#include <QString>

#include <stdexcept>

namespace fv {

// A runtime error of the platform: it ends the script (event) that is running. The host
// catches it at the event boundary, reports it to the user and carries on.
class RuntimeError : public std::runtime_error {
  public:
    explicit RuntimeError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

  private:
    QString m_message;
};

}  // namespace fv
