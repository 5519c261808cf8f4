/*
 * Converts column and argument types between their text spelling and the enums. Both parsers trim
 * and lower-case the text first, so " CHAR(8) " reads as char(8), and both give nullopt for
 * unknown text instead of falling back to a default. The toString functions write the spelling the
 * parsers read, so a parsed type survives the round trip.
 */
#include "platform/db/types.h"

#include <algorithm>

namespace fv {

std::optional<ColumnType> ColumnType::parse(const QString &text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("long"))
        return ColumnType{Kind::Long, 0};
    if (t == QLatin1String("datetime"))
        return ColumnType{Kind::DateTime, 0};
    // char(N), N of one to four digits; read by hand: a regular expression's compilation alone
    // is a noticeable part of a short command's start.
    const QLatin1StringView open("char("), close(")");
    if (!t.startsWith(open) || !t.endsWith(close))
        return std::nullopt;
    // The prefix and suffix tests cannot share a character, so t has at least six and this length
    // is never negative: "char(12)" gives sliced(5, 2), "char()" an empty view.
    const QStringView digits = QStringView(t).sliced(open.size(), t.size() - open.size() - 1);
    if (digits.isEmpty() || digits.size() > 4 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    // Four digits at most cannot overflow an int; "char(0)" gets this far and is refused below.
    const int length = digits.toInt();
    if (length <= 0)
        return std::nullopt;
    return ColumnType{Kind::Char, length};
}

QString ColumnType::toString() const {
    switch (kind) {
        case Kind::Char:
            return QStringLiteral("char(%1)").arg(length);
        case Kind::Long:
            return QStringLiteral("long");
        case Kind::DateTime:
            return QStringLiteral("datetime");
    }
    return QString();
}

std::optional<ArgumentType> parseArgumentType(const QString &text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("number"))
        return ArgumentType::Number;
    if (t == QLatin1String("string"))
        return ArgumentType::String;
    if (t == QLatin1String("datetime"))
        return ArgumentType::DateTime;
    return std::nullopt;
}

QString toString(ArgumentType t) {
    switch (t) {
        case ArgumentType::Number:
            return QStringLiteral("number");
        case ArgumentType::String:
            return QStringLiteral("string");
        case ArgumentType::DateTime:
            return QStringLiteral("datetime");
    }
    return QString();
}

}  // namespace fv
