/*
 * Converts the parameter record and single cell values to JSON, and the record back from it.
 * Writing has no error result: null texts and invalid date-times become JSON null. Reading is
 * strict: it refuses unknown keys, checks each field's type and stops with an error that names the
 * place. The array helpers take the element converter as an argument, so the four arrays follow
 * the same rules. An empty optional from a converter means a wrong value, while a null text or an
 * invalid date-time is an accepted one.
 */
#include "platform/host/records_json.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace fv {

namespace {

template <typename T, typename ToJson>
QJsonArray arrayToJson(const ScriptArray<T> &array, ToJson toJsonValue) {
    QJsonArray out;
    for (const T &v : array.values())
        out.append(toJsonValue(v));
    return out;
}

// Reads field as an array, each element through read (which returns nullopt when wrong).
template <typename T, typename Read>
Result<void> readArray(const QJsonObject &json, const QString &field, ScriptArray<T> &out,
                       Read read) {
    const QJsonValue value = json.value(field);
    if (value.isUndefined())
        return {};
    // An explicit JSON null is not an array, so it is refused although a missing field is
    // accepted.
    if (!value.isArray())
        return Error{field, QStringLiteral("não é uma lista")};
    const QJsonArray items = value.toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const std::optional<T> element = read(items.at(i));
        // Numbered from 1 as in the script: a bad second item of long_arg is reported as
        // "long_arg[2]".
        if (!element)
            return Error{QStringLiteral("%1[%2]").arg(field).arg(i + 1),
                         QStringLiteral("valor inválido")};
        out[static_cast<long>(i + 1)] = *element;
    }
    return {};
}

template <typename T>
std::optional<T> integerFromJson(const QJsonValue &v) {
    if (!v.isDouble())
        return std::nullopt;
    // The range first, [-2^digits, 2^digits): converting a double outside the integer's range
    // is undefined.
    const double d = v.toDouble();
    // For qint16, digits is 15 and the bound 32768: -32768 and 32767 pass, 32768 does not, and 1.5
    // fails the trunc test.
    const double bound = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if (!(d >= -bound && d < bound) || d != std::trunc(d))
        return std::nullopt;
    return static_cast<T>(d);
}

// A null QString stays distinct from an empty text, which is what lets stringToJson write it back
// as null.
std::optional<QString> stringFromJson(const QJsonValue &v) {
    if (v.isNull())
        return QString();
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

QJsonValue stringToJson(const QString &s) {
    return s.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}

}  // namespace

QJsonValue dateTimeToJson(const QDateTime &dt) {
    if (!dt.isValid())
        return QJsonValue(QJsonValue::Null);
    // Neither the zone nor milliseconds are written, so the text is the clock reading as the value
    // holds it.
    return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

std::optional<QDateTime> dateTimeFromJson(const QJsonValue &json) {
    if (json.isNull())
        return QDateTime();
    if (!json.isString())
        return std::nullopt;
    const QString text = json.toString();
    for (const QString &format :
         {QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
        const QDateTime dt = QDateTime::fromString(text, format);
        // Parsing yields local time. Rebuilding it from its date and time in UTC keeps the digits
        // as written: 08:30 stays 08:30 with no shift.
        if (dt.isValid())
            return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
        return QDateTime(d, QTime(0, 0), Qt::UTC);
    return std::nullopt;
}

QJsonObject toJson(const s_parms &record) {
    // Both integer widths go through double, which holds every 32-bit value exactly.
    auto number = [](qint64 n) { return QJsonValue(static_cast<double>(n)); };
    return QJsonObject{
        {QStringLiteral("cancelado"), record.cancelado},
        {QStringLiteral("long_arg"), arrayToJson(record.long_arg, number)},
        {QStringLiteral("integer_arg"), arrayToJson(record.integer_arg, number)},
        {QStringLiteral("string_arg"), arrayToJson(record.string_arg, stringToJson)},
        {QStringLiteral("datetime_arg"), arrayToJson(record.datetime_arg, dateTimeToJson)},
    };
}

Result<s_parms> parmsFromJson(const QJsonObject &json) {
    static const QStringList known{QStringLiteral("cancelado"), QStringLiteral("long_arg"),
                                   QStringLiteral("integer_arg"), QStringLiteral("string_arg"),
                                   QStringLiteral("datetime_arg")};
    for (const QString &key : json.keys()) {
        if (!known.contains(key))
            return Error{key, QStringLiteral("campo desconhecido")};
    }
    s_parms record;
    const QJsonValue cancelado = json.value(QStringLiteral("cancelado"));
    if (!cancelado.isUndefined() && !cancelado.isBool())
        return Error{QStringLiteral("cancelado"), QStringLiteral("não é verdadeiro nem falso")};
    record.cancelado = cancelado.toBool(false);
    // All four reads run while the list is built; the loop then returns the first error in this
    // order, and the partly filled record is dropped.
    for (Result<void> read :
         {readArray(json, QStringLiteral("long_arg"), record.long_arg, integerFromJson<qint32>),
          readArray(json, QStringLiteral("integer_arg"), record.integer_arg,
                    integerFromJson<qint16>),
          readArray(json, QStringLiteral("string_arg"), record.string_arg, stringFromJson),
          readArray(json, QStringLiteral("datetime_arg"), record.datetime_arg, dateTimeFromJson)}) {
        if (!read)
            return read.error();
    }
    return record;
}

QJsonValue valueToJson(const Value &v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return QJsonValue(QJsonValue::Null);
        case Value::Kind::String:
            return v.asString();
        case Value::Kind::Integer:
            // The number passes through a double, exact for whole numbers up to 2^53 in magnitude.
            return static_cast<double>(v.asInteger());
        case Value::Kind::DateTime:
            return dateTimeToJson(v.asDateTime());
    }
    return {};
}

}  // namespace fv
