#include "platform/host/edit_mask.h"

namespace fv {

namespace {

enum class Slot { Digit, LetterOrDigit, Any, Itself };

Slot slotOf(QChar maskChar) {
    switch (maskChar.unicode()) {
        case '#':
            return Slot::Digit;
        case 'a':
            return Slot::LetterOrDigit;
        case 'x':
        case '!':
        case '^':
            return Slot::Any;
        default:
            return Slot::Itself;
    }
}

bool fits(QChar maskChar, QChar c) {
    switch (slotOf(maskChar)) {
        case Slot::Digit:
            return c.isDigit();
        case Slot::LetterOrDigit:
            return c.isLetterOrNumber();
        case Slot::Any:
            return true;
        case Slot::Itself:
            break;
    }
    return c == maskChar;
}

// One character the mask character lets through, as a regular expression.
QString atom(QChar maskChar) {
    switch (slotOf(maskChar)) {
        case Slot::Digit:
            return QStringLiteral("\\p{Nd}");
        case Slot::LetterOrDigit:
            return QStringLiteral("[\\p{L}\\p{N}]");
        case Slot::Any:
            return QStringLiteral("[\\s\\S]");
        case Slot::Itself:
            break;
    }
    // The characters that must be escaped to stand for themselves, and only those (the v flag
    // refuses any other escape).
    return QStringLiteral("^$\\.*+?()[]{}|/").contains(maskChar) ? QStringLiteral("\\") + maskChar
                                                                 : QString(maskChar);
}

// From low to high of one, as few characters of the expression as say it.
QString repeated(const QString &one, qsizetype low, qsizetype high) {
    if (high == 0)
        return {};
    if (low == high)
        return high == 1 ? one : QStringLiteral("%1{%2}").arg(one).arg(high);
    return QStringLiteral("%1{%2,%3}").arg(one).arg(low).arg(high);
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

QString editMaskPattern(const QString &mask) {
    // From the last run of one mask character back to the first: a run whole and what may follow
    // it, or fewer of its characters and nothing after them.
    QString pattern;
    for (qsizetype end = mask.size(); end > 0;) {
        qsizetype start = end - 1;
        while (start > 0 && mask.at(start - 1) == mask.at(end - 1))
            --start;
        const QString one = atom(mask.at(start));
        const qsizetype run = end - start;
        pattern = end == mask.size()
                      ? repeated(one, 0, run)
                      : QStringLiteral("(?:%1%2|%3)")
                            .arg(repeated(one, run, run), pattern, repeated(one, 0, run - 1));
        end = start;
    }
    return pattern;
}

}  // namespace fv
