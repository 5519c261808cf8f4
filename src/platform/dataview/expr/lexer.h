#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace fv::expr {

struct Token {
    enum class Kind : std::uint8_t {
        End,
        Name,
        Number,
        Text,
        LeftParen,
        RightParen,
        Comma,
        Plus,
        Minus,
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
    };

    Kind kind = Kind::End;
    qsizetype position = 0;  // 0-based offset of the token's first character
    QStringView source;      // the token as written
    QStringView content;     // Text: the characters between the quotes
    qint64 number = 0;       // Number
};

// Splits an expression text into tokens; the last one is End. On a character that starts no
// token, an unterminated text or a number too large returns nullopt with *error set.
std::optional<QList<Token>> tokenize(QStringView text, QString *error);

// "at position N" for a 0-based offset.
QString atPosition(qsizetype offset);

}  // namespace fv::expr
