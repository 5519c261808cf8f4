#pragma once

#include "platform/db/value.h"
#include "platform/host/records.h"
#include "platform/result.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace fv {

// s_parms as JSON: {"cancelado": false, "long_arg": [3], "integer_arg": [], "string_arg":
// ["010000000000", "T"], "datetime_arg": ["2024-01-31T00:00:00", null]}. Texts and date-times
// may be null; a date-time may also be a date alone ("2024-01-31", midnight). Missing fields
// are empty.
QJsonObject toJson(const s_parms &record);
// The record, or an Error whose where names the wrong field.
Result<s_parms> parmsFromJson(const QJsonObject &json);

// A wall-clock date-time as "yyyy-MM-ddTHH:mm:ss"; null for an invalid one.
QJsonValue dateTimeToJson(const QDateTime &dt);
// Accepts "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd"; null gives an invalid
// date-time. nullopt when the text is none of those.
std::optional<QDateTime> dateTimeFromJson(const QJsonValue &json);

// A cell value: null, a text, a number, or a date-time as dateTimeToJson writes it.
QJsonValue valueToJson(const Value &v);

}  // namespace fv
