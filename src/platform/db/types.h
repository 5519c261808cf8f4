#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace fv {

// Type of a result column, as a view declares it: char(n), long or datetime.
struct ColumnType {
    enum class Kind : std::uint8_t { Char, Long, DateTime };
    Kind kind = Kind::Char;
    int length = 0;  // n of char(n); 0 for the other kinds

    static std::optional<ColumnType> parse(const QString &text);  // "char(8)", "long", "datetime"
    QString toString() const;
    friend bool operator==(const ColumnType &, const ColumnType &) = default;
};

// Type of a retrieval argument: number, string or datetime.
enum class ArgumentType : std::uint8_t { Number, String, DateTime };
std::optional<ArgumentType> parseArgumentType(const QString &text);
QString toString(ArgumentType t);

struct ArgumentDecl {
    QString name;
    ArgumentType type = ArgumentType::String;
};

}  // namespace fv
