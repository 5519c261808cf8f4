#pragma once

#include "platform/db/value.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace fv {

// Display of a value through an edit mask or a display format:
//  - "dd/mm/yyyy" or "DD/MM/YYYY": day, month, four-digit year of a date-time, or of a text
//    holding an ISO date ("yyyy-MM-dd", optionally followed by "T" or a blank and
//    "HH:mm:ss"); anything else as stored;
//  - a mask with '#' places ("###.###-#/##"): the stored characters, trailing blanks
//    dropped, placed into the '#' positions in order; the mask is copied up to the first '#'
//    left without a character, and characters beyond the last '#' are dropped. A number
//    places its decimal digits; a date-time shows in the general form;
//  - "[general]" or empty: the value as stored; a date-time as the default locale's short
//    date (the host makes it the workstation's: "dd/mm/yyyy" in Brazil) when at midnight,
//    followed by a blank and the time "hh:mm:ss" otherwise;
//  - "[shortdate] [time]": the default locale's short date, a blank, the time "hh:mm:ss"
//    (dates in texts read as for "dd/mm/yyyy");
//  - any other format: as "[general]".
// Mask names are matched without regard to case. NULL shows as an empty string under every
// mask and format.
class DisplayFormat {
  public:
    DisplayFormat() = default;  // "[general]"
    explicit DisplayFormat(const QString &maskOrFormat);

    QString apply(const Value &value) const;

  private:
    enum class Kind : std::uint8_t { General, Date, Placeholders, ShortDateTime };
    Kind m_kind = Kind::General;
    QString m_mask;  // Placeholders
};

// "dd/mm/yyyy" of a date, the year zero-padded to four digits (as QDate::toString gives it).
QString dayMonthYear(QDate date);

// DisplayFormat(maskOrFormat).apply(value), for one-off use; callers that format many values
// keep a DisplayFormat.
QString formatValue(const Value &value, const QString &maskOrFormat);

}  // namespace fv
