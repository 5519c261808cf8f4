/*
 * Compares a text with an edit mask position by position and refuses it at the first character
 * that does not fit.
 */
#include "platform/host/edit_mask.h"

namespace fv {

namespace {

bool fits(QChar maskChar, QChar c) {
    switch (maskChar.unicode()) {
        case '#':
            return c.isDigit();
        case 'a':
            return c.isLetterOrNumber();
        case 'x':
        case '!':
        case '^':
            return true;
        default:
            return c == maskChar;
    }
}

}  // namespace

bool editMaskAccepts(const QString &mask, const QString &text) {
    if (mask.isEmpty())
        return true;
    // Keeps mask.at(i) in range below. A shorter text is accepted, as when typing is under way:
    // "12/" fits "##/##".
    if (text.size() > mask.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!fits(mask.at(i), text.at(i)))
            return false;
    }
    return true;
}

}  // namespace fv
