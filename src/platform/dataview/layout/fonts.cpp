/*
 * Builds the QFont for a definition's font, replacing two face names by an installed one.
 */
#include "platform/dataview/layout/fonts.h"

namespace fv {

namespace {
// Compares the whole name without regard to case, so "Arial Narrow" passes through unchanged.
QString installedFace(const QString &face) {
    if (face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
        face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return face;
}
}  // namespace

QFont resolveFont(const FontSpec &spec) {
    QFont font(installedFace(spec.face));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(spec.size);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace fv
