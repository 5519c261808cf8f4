/*
 * Copies a text while replacing what follows each password keyword with a fixed run of asterisks,
 * which also hides the value's length. A regular expression finds the keywords and valueEnd()
 * decides how far each value reaches.
 */
#include "platform/db/password_mask.h"

#include <QRegularExpression>

namespace fv {

namespace {

// Where the value starting at `at` ends: after its closing brace or quote, or at the ';' or
// blank that ends a plain one.
qsizetype valueEnd(const QString &text, qsizetype at) {
    const qsizetype n = text.size();
    if (at < n && text[at] == QLatin1Char('{')) {
        // An unclosed brace or quote runs to the end of the text, so the whole remainder is
        // masked.
        for (qsizetype i = at + 1; i < n; ++i) {
            if (text[i] != QLatin1Char('}'))
                continue;
            if (i + 1 < n && text[i + 1] == QLatin1Char('}')) {
                ++i;
                continue;
            }
            return i + 1;
        }
        return n;
    }
    if (at < n && text[at] == QLatin1Char('\'')) {
        for (qsizetype i = at + 1; i < n; ++i) {
            // The escaped character is skipped, so \' does not end the value.
            if (text[i] == QLatin1Char('\\'))
                ++i;
            else if (text[i] == QLatin1Char('\''))
                return i + 1;
        }
        return n;
    }
    qsizetype i = at;
    while (i < n && text[i] != QLatin1Char(';') && !text[i].isSpace())
        ++i;
    return i;
}

}  // namespace

QString maskPasswordValues(const QString &text) {
    static const QRegularExpression keyword(QStringLiteral(R"(\b(?:PWD|password)\s*=\s*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator it = keyword.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // In PWD={password=x} the second keyword lies within the first value.
        if (m.capturedStart() < copied)
            continue;  // inside a value masked already
        const qsizetype start = m.capturedEnd();
        const qsizetype end = valueEnd(text, start);
        out += QStringView(text).mid(copied, start - copied);
        // An empty value gets no asterisks: "PWD=;" stays as it is.
        if (end > start)
            out += QLatin1String("********");
        copied = end;
    }
    out += QStringView(text).mid(copied);
    return out;
}

}  // namespace fv
