#pragma once

#include <QString>

namespace fv {

// Whether a string edit mask lets the text be typed: the text is at most as long as the mask
// and each character fits the mask character at its place: '#' a digit, 'a' a letter or digit,
// 'x', '!' and '^' any character; any other mask character stands for itself.
bool editMaskAccepts(const QString &mask, const QString &text);

// The regular expression, whole-text, of what the mask accepts: an HTML input's pattern (the
// browser's v flag) or a QRegularExpression's, for text in the Basic Multilingual Plane. Empty
// for the empty mask, which accepts anything.
QString editMaskPattern(const QString &mask);

}  // namespace fv
