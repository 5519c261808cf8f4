#pragma once

#include <QString>

namespace fv {

// Whether a string edit mask lets the text be typed: the text is at most as long as the mask
// and each character fits the mask character at its place: '#' a digit, 'a' a letter or digit,
// 'x', '!' and '^' any character; any other mask character stands for itself.
bool editMaskAccepts(const QString &mask, const QString &text);

}  // namespace fv
