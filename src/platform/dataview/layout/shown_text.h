#pragma once

#include <QString>

namespace fv {

// Layout takes at most this many characters of a value: more than a page-high wrapped box
// shows, and few enough that measuring, wrapping and shaping it cost by what can show, not by
// what the value holds (shaping keeps some hundred bytes a character). Qt measures in fixed
// point that wraps past 2^25 dots, 335 m in cm1000: so many characters of a 60-point W stay
// below that.
inline constexpr qsizetype kShownCharacters = 16384;

// text itself when it is no longer than kShownCharacters, else its first kShownCharacters
// characters (one fewer where that would split a surrogate pair). The value stays whole where
// it is kept.
inline QString shownText(const QString &text) {
    if (text.size() <= kShownCharacters)
        return text;
    return text.first(text[kShownCharacters - 1].isHighSurrogate() ? kShownCharacters - 1
                                                                   : kShownCharacters);
}

}  // namespace fv
