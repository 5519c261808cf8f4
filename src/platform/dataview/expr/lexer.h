#pragma once

#include "platform/result.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>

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
// token, an unterminated text or a number too large the error says which and where.
Result<QList<Token>> tokenize(QStringView text);

// "at position N" for a 0-based offset.
QString atPosition(qsizetype offset);

}  // namespace fv::expr
