/*
 * Reads the outline of a SELECT from its text without a full parser. One pass gives the words and
 * commas at the top level with their offsets; SelectShape::of looks among these for the keywords,
 * then cuts the select items and the ORDER BY terms out of the original text by those offsets.
 * Each term is matched to a select item, and a text that cannot be read this way ends in nullopt.
 * Comments are not recognised here: the text SqlStatement::restrictedTo passes had them replaced
 * by blanks when it was compiled.
 */
#include "platform/db/select_shape.h"

namespace fv {

namespace {

// The dot keeps a qualified name in one word, so t.order is read as T.ORDER and not as the keyword
// ORDER.
bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'#' || c == u'@';
}

// The words and commas of a SELECT outside quotes and parentheses, with their offsets.
struct Token {
    QString word;  // upper case; "," for a comma
    qsizetype start = 0;
    qsizetype end = 0;
};

std::optional<QList<Token>> topLevelTokens(const QString &sql) {
    QList<Token> tokens;
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            // A doubled quote stands for itself and is stepped over by two: 'it''s' is one run
            // that ends at its last quote.
            while (j < n && (sql[j] != close || (j + 1 < n && sql[j + 1] == close && c != u'['))) {
                j += sql[j] == close ? 2 : 1;
            }
            if (j >= n)
                return std::nullopt;
            i = j + 1;
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            // A closing parenthesis too many refuses the text at once; one too few shows only
            // after the loop.
            if (--depth < 0)
                return std::nullopt;
            ++i;
        } else if (depth == 0 && c == u',') {
            tokens.append({QStringLiteral(","), i, i + 1});
            ++i;
        } else if (depth == 0 && isWordPart(c)) {
            qsizetype j = i;
            while (j < n && isWordPart(sql[j]))
                ++j;
            tokens.append({sql.mid(i, j - i).toUpper(), i, j});
            i = j;
        } else {
            ++i;
        }
    }
    if (depth != 0)
        return std::nullopt;
    return tokens;
}

// The texts between the commas of sql[from, to).
QStringList splitAtCommas(const QString &sql, const QList<Token> &tokens, qsizetype from,
                          qsizetype to) {
    QStringList parts;
    qsizetype start = from;
    for (const Token &t : tokens) {
        // Commas inside quotes or parentheses are no tokens, so "f(a, b), c" gives two parts, f(a,
        // b) and c.
        if (t.word == u',' && t.start >= from && t.start < to) {
            parts.append(sql.mid(start, t.start - start).trimmed());
            start = t.end;
        }
    }
    parts.append(sql.mid(start, to - start).trimmed());
    return parts;
}

QString normalized(const QString &s) {
    return s.simplified().toUpper();
}

// The select item an ORDER BY expression names: by position, by its text or by its alias.
int itemOf(const QString &expression, const QStringList &items) {
    bool isNumber = false;
    const int position = expression.toInt(&isNumber);
    // Position 2 is index 1; position 0, or one past the last item, names nothing.
    if (isNumber)
        return position >= 1 && position <= items.size() ? position - 1 : -1;
    const QString wanted = normalized(expression);
    for (int i = 0; i < items.size(); ++i) {
        const QString item = normalized(items[i]);
        // For "A.NOME AS N" the alias is N, which starts four characters after the blank in front
        // of the last AS.
        const qsizetype as = item.lastIndexOf(QLatin1String(" AS "));
        if (item == wanted || (as > 0 && item.mid(as + 4) == wanted))
            return i;
    }
    return -1;
}

}  // namespace

std::optional<SelectShape> SelectShape::of(const QString &sql) {
    const std::optional<QList<Token>> tokens = topLevelTokens(sql);
    if (!tokens || tokens->isEmpty() || tokens->front().word != QLatin1String("SELECT"))
        return std::nullopt;
    static const QStringList refused = {
        QStringLiteral("UNION"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"),
        QStringLiteral("MINUS"), QStringLiteral("WITH"),      QStringLiteral("TOP"),
        QStringLiteral("INTO"),  QStringLiteral("LIMIT"),     QStringLiteral("OFFSET"),
        QStringLiteral("FETCH"), QStringLiteral("FOR"),       QStringLiteral("NULLS")};
    qsizetype from = -1;
    qsizetype orderBy = -1, orderTermsStart = -1;
    for (qsizetype i = 0; i < tokens->size(); ++i) {
        const Token &t = tokens->at(i);
        // The words of a subquery are no tokens, so a LIMIT or UNION inside parentheses does not
        // refuse the statement.
        if (refused.contains(t.word))
            return std::nullopt;
        if (from < 0 && t.word == QLatin1String("FROM"))
            from = t.start;
        if (t.word == QLatin1String("ORDER") && i + 1 < tokens->size() &&
            tokens->at(i + 1).word == QLatin1String("BY")) {
            orderBy = t.start;
            orderTermsStart = tokens->at(i + 1).end;
        }
    }
    if (from < 0 || (orderBy >= 0 && orderBy < from))
        return std::nullopt;

    SelectShape shape;
    qsizetype itemsStart = tokens->front().end;
    if (tokens->size() > 1 && (tokens->at(1).word == QLatin1String("DISTINCT") ||
                               tokens->at(1).word == QLatin1String("ALL")))
        itemsStart = tokens->at(1).end;
    shape.items = splitAtCommas(sql, *tokens, itemsStart, from);
    if (orderBy < 0)
        return shape;
    shape.orderBy = orderBy;
    for (const QString &written : splitAtCommas(sql, *tokens, orderTermsStart, sql.size())) {
        QString term = written.simplified();
        bool descending = false;
        const QString upper = term.toUpper();
        // simplified() left single blanks, so "nome   desc" is now "nome desc", and cutting at the
        // last blank leaves nome, descending.
        if (upper.endsWith(QLatin1String(" DESC")) || upper.endsWith(QLatin1String(" ASC"))) {
            descending = upper.endsWith(QLatin1String(" DESC"));
            term.truncate(term.lastIndexOf(QLatin1Char(' ')));
        }
        const int item = itemOf(term, shape.items);
        if (item < 0)
            return std::nullopt;
        shape.order.append({item, descending});
    }
    return shape;
}

}  // namespace fv
