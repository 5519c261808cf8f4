#pragma once

#include "platform/host/access_errors.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace fv {

// An unbounded script array: elements are numbered from 1; writing element n makes the array at
// least n long (new elements take T's default: 0, a null text, a null date-time); reading past
// the end is the runtime's array-bounds error.
//
//   parm.long_arg[1] = 42;            // grows
//   qint32 code = parm.long_arg[1];   // reads; ArrayBoundsError when absent
template <typename T>
class ScriptArray {
  public:
    class Element {
      public:
        operator T() const { return m_array.get(m_index); }  // NOLINT: reads like the script
        T value() const { return m_array.get(m_index); }
        Element &operator=(T v) {
            m_array.set(m_index, std::move(v));
            return *this;
        }
        Element &operator=(const Element &other) { return *this = other.value(); }

      private:
        friend class ScriptArray;
        Element(ScriptArray &array, long index) : m_array(array), m_index(index) {}
        ScriptArray &m_array;
        long m_index;
    };

    ScriptArray() = default;
    ScriptArray(std::initializer_list<T> values) : m_values(values) {}

    Element operator[](long n) { return Element(*this, n); }
    T operator[](long n) const { return get(n); }

    T get(long n) const {
        if (n < 1 || n > upperBound())
            throw ArrayBoundsError(n, upperBound());
        return m_values.at(n - 1);
    }
    void set(long n, T v) {
        if (n < 1)
            throw ArrayBoundsError(n, upperBound());
        while (upperBound() < n)
            m_values.append(T{});
        m_values[n - 1] = std::move(v);
    }

    long upperBound() const { return static_cast<long>(m_values.size()); }  // UpperBound
    const QList<T> &values() const { return m_values; }

    friend bool operator==(const ScriptArray &, const ScriptArray &) = default;

  private:
    QList<T> m_values;
};

// The host's parameter record between a screen and a selection dialog or response window. A
// null date-time is an invalid QDateTime; a null text is a null QString.
struct s_parms {
    bool cancelado = false;
    ScriptArray<qint32> long_arg;
    ScriptArray<qint16> integer_arg;
    ScriptArray<QString> string_arg;
    ScriptArray<QDateTime> datetime_arg;

    friend bool operator==(const s_parms &, const s_parms &) = default;
};

// The parts of an accountability process number.
struct s_idt_proc {
    QString s_cod_org_proc;
    qint16 s_ano_proc = 0;
    qint32 s_num_proc = 0;

    friend bool operator==(const s_idt_proc &, const s_idt_proc &) = default;
};

}  // namespace fv
