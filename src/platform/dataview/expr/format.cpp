/*
 * Turns values into the text shown to the user. The DisplayFormat constructor sorts a mask or
 * format name into one of four kinds once, and apply() then formats each value by that kind.
 * Values that a date format cannot read as a date fall back to generalText(), which also serves
 * the general form. formatValue() does both steps for a single value.
 */
#include "platform/dataview/expr/format.h"

#include <QDateTime>
#include <QLocale>

#include <optional>

namespace fv {

namespace {

QString shortDate(QDate date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString generalText(const Value &v) {
    if (!v.isDateTime())
        return v.toText();
    const QDateTime dt = v.asDateTime();
    if (dt.time() == QTime(0, 0))
        return shortDate(dt.date());
    return shortDate(dt.date()) + u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
}

// The date-time a value holds: itself, or a text "yyyy-MM-dd" with an optional time
// "HH:mm:ss" after "T" or a blank. Read field by field, never through a time zone.
std::optional<QDateTime> dateTimeOf(const Value &v) {
    if (v.isDateTime())
        return v.asDateTime();
    if (!v.isString())
        return std::nullopt;
    const QStringView text = QStringView(v.asString()).trimmed();
    // The length is capped because first() must not be asked for more characters than the text
    // has.
    const QDate date = QDate::fromString(text.first(qMin<qsizetype>(10, text.size())).toString(),
                                         QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    if (text.size() == 10)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    // A valid date has used up ten characters and the length is not 10, so an eleventh exists
    // here.
    if (text[10] != u'T' && text[10] != u' ')
        return std::nullopt;
    const QTime time = QTime::fromString(text.sliced(11).toString(), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

QString placeholders(const QString &mask, const Value &v) {
    if (v.isDateTime())
        return generalText(v);
    const QString stored = v.isInteger() ? v.toText() : v.asString();
    // This is a view into stored, which has to live until the loop below ends.
    QStringView chars = stored;
    while (!chars.isEmpty() && chars.back() == u' ')
        chars.chop(1);
    QString out;
    out.reserve(mask.size());
    qsizetype next = 0;
    for (const QChar m : mask) {
        if (m == u'#') {
            // The mask stops at the first '#' with no character left, but literals before it are
            // already copied: "##-##" gives "12-3" for "123" and "12-" for "12".
            if (next == chars.size())
                break;
            out.append(chars[next++]);
        } else {
            out.append(m);
        }
    }
    return out;
}

}  // namespace

DisplayFormat::DisplayFormat(const QString &maskOrFormat) {
    const auto is = [&](QLatin1StringView name) {
        return maskOrFormat.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (is(QLatin1StringView("dd/mm/yyyy"))) {
        m_kind = Kind::Date;
    } else if (is(QLatin1StringView("[shortdate] [time]"))) {
        m_kind = Kind::ShortDateTime;
    } else if (maskOrFormat.contains(u'#')) {
        m_kind = Kind::Placeholders;
        m_mask = maskOrFormat;
    }
}

QString DisplayFormat::apply(const Value &value) const {
    switch (m_kind) {
        case Kind::General:
            return generalText(value);
        case Kind::Placeholders:
            return placeholders(m_mask, value);
        case Kind::Date:
        case Kind::ShortDateTime: {
            const std::optional<QDateTime> dt = dateTimeOf(value);
            if (!dt)
                return generalText(value);
            if (m_kind == Kind::Date)
                return dayMonthYear(dt->date());
            return shortDate(dt->date()) + u' ' + dt->time().toString(QStringLiteral("HH:mm:ss"));
        }
    }
    return QString();
}

QString dayMonthYear(QDate d) {
    // Years outside 1 to 9999 do not fit the four places below. An invalid date has year 0, so it
    // also goes this way and gives an empty string.
    if (d.year() < 1 || d.year() > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    // The text starts as ten slashes; the digits overwrite all but offsets 2 and 5, which remain
    // as separators.
    QString text(10, QLatin1Char('/'));
    auto put = [&text](qsizetype at, int value, int digits) {
        // Digits are written from the right, so short numbers get leading zeros: day 7 puts '7' at
        // offset 1 and '0' at offset 0.
        for (qsizetype i = at + digits - 1; i >= at; --i, value /= 10)
            text[i] = QLatin1Char(static_cast<char>('0' + value % 10));
    };
    put(0, d.day(), 2);
    put(3, d.month(), 2);
    put(6, d.year(), 4);
    return text;
}

QString formatValue(const Value &value, const QString &maskOrFormat) {
    return DisplayFormat(maskOrFormat).apply(value);
}

}  // namespace fv
