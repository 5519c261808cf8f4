#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace fv {

// What failed and where: `where` names the object (a file, a view, a setting, a column) and
// `what` says what went wrong, in the words the user reads; the database's or the system's
// own words end it as the detail.
struct Error {
    QString where;
    QString what;

    QString toString() const {
        return where.isEmpty() ? what : where + QStringLiteral(": ") + what;
    }
};

// The outcome of an operation that can fail: its value, or the Error that says why not.
template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    T &&operator*() && { return std::move(*this).value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    const Error &error() const { return std::get<1>(m_state); }

  private:
    std::variant<T, Error> m_state;
};

// An operation that yields nothing but can fail.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }

    const Error &error() const { return *m_error; }

  private:
    std::optional<Error> m_error;
};

}  // namespace fv
