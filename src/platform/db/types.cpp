#include "platform/db/types.h"

#include <QRegularExpression>

namespace fv {

std::optional<ColumnType> ColumnType::parse(const QString &text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("long"))
        return ColumnType{Kind::Long, 0};
    if (t == QLatin1String("datetime"))
        return ColumnType{Kind::DateTime, 0};
    static const QRegularExpression charRe(QStringLiteral(R"(^char\((\d{1,4})\)$)"));
    const auto m = charRe.match(t);
    if (m.hasMatch() && m.captured(1).toInt() > 0)
        return ColumnType{Kind::Char, m.captured(1).toInt()};
    return std::nullopt;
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
