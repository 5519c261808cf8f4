/*
 * Cuts an expression text into tokens in one pass from left to right. Blanks are skipped, then the
 * first character decides the kind of token: a quote, a digit, a letter or underscore, or else a
 * symbol from the table. Tokens hold views into the text rather than copies, so the text must
 * outlive them. The first error ends the pass and no tokens are returned.
 */
#include "platform/dataview/expr/lexer.h"

#include <limits>

namespace fv::expr {

namespace {

// ASCII only, because tokenize subtracts '0' from the code unit. A digit of another script may
// continue a name but starts no token.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

struct Symbol {
    char16_t first;
    char16_t second;  // 0 for a one-character symbol
    Token::Kind kind;
};

// Two-character symbols first, so that "<=" is not read as "<" then "=".
constexpr Symbol kSymbols[] = {
    {u'<', u'>', Token::Kind::NotEqual},
    {u'<', u'=', Token::Kind::LessEqual},
    {u'>', u'=', Token::Kind::GreaterEqual},
    {u'(', 0, Token::Kind::LeftParen},
    {u')', 0, Token::Kind::RightParen},
    {u',', 0, Token::Kind::Comma},
    {u'+', 0, Token::Kind::Plus},
    {u'-', 0, Token::Kind::Minus},
    {u'=', 0, Token::Kind::Equal},
    {u'<', 0, Token::Kind::Less},
    {u'>', 0, Token::Kind::Greater},
};

}  // namespace

QString atPosition(qsizetype offset) {
    return QStringLiteral("na posição %1").arg(offset + 1);
}

Result<QList<Token>> tokenize(QStringView text) {
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && text[i].isSpace())
            ++i;
        Token t;
        t.position = i;
        if (i == n) {
            // End sits at the text's length with an empty source; a blank text gives this token
            // alone.
            tokens.append(t);
            return tokens;
        }
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0)
                return Error{{}, QStringLiteral("texto sem fim %1").arg(atPosition(i))};
            t.kind = Token::Kind::Text;
            t.content = text.sliced(i + 1, close - i - 1);
            i = close + 1;
        } else if (isDigit(c)) {
            t.kind = Token::Kind::Number;
            for (; i < n && isDigit(text[i]); ++i) {
                const int digit = text[i].unicode() - u'0';
                // Tests before multiplying, since signed overflow is undefined. 922337203685477580
                // may still take a 7, giving the qint64 maximum, but not an 8, for which the limit
                // is 922337203685477579.
                if (t.number > (std::numeric_limits<qint64>::max() - digit) / 10)
                    return Error{
                        {}, QStringLiteral("número grande demais %1").arg(atPosition(t.position))};
                t.number = t.number * 10 + digit;
            }
        } else if (isNameStart(c)) {
            t.kind = Token::Kind::Name;
            while (i < n && isNamePart(text[i]))
                ++i;
        } else {
            const Symbol *match = nullptr;
            for (const Symbol &s : kSymbols) {
                // The bound check keeps a '<' at the end of the text from reading past it.
                if (c == s.first && (s.second == 0 || (i + 1 < n && text[i + 1] == s.second))) {
                    match = &s;
                    break;
                }
            }
            if (!match)
                return Error{
                    {}, QStringLiteral("caractere inesperado '%1' %2").arg(c).arg(atPosition(i))};
            t.kind = match->kind;
            i += match->second == 0 ? 1 : 2;
        }
        t.source = text.sliced(t.position, i - t.position);
        tokens.append(t);
    }
}

}  // namespace fv::expr
