#include "platform/dataview/layout/text_measurer.h"

#include "platform/dataview/layout/fonts.h"

#include <cmath>

namespace fv {

namespace {
constexpr int kDotsPerMeter = 100000;  // one dot per cm1000

int round(qreal v) {
    return static_cast<int>(std::lround(v));
}

int advance(const QFontMetricsF &fm, QStringView text) {
    return round(fm.horizontalAdvance(text.toString()));
}

// End of the longest prefix of text[from, end) no wider than width, from + 1 at the least when
// atLeastOne is set; found by halving, as widths grow with the prefix. A surrogate pair is
// never split.
qsizetype fitCharacters(const QFontMetricsF &fm, QStringView text, qsizetype from, qsizetype end,
                        int width, bool atLeastOne = true) {
    qsizetype fits = from;  // text[from, fits) fits; text[from, tooWide) does not
    qsizetype tooWide = end + 1;
    while (tooWide - fits > 1) {
        const qsizetype mid = fits + (tooWide - fits) / 2;
        if (advance(fm, text.sliced(from, mid - from)) <= width)
            fits = mid;
        else
            tooWide = mid;
    }
    if (fits > from && fits < end && text[fits - 1].isHighSurrogate())
        --fits;
    return atLeastOne && fits == from ? from + 1 : fits;
}

// End of the word that starts at pos, with the blanks before it.
qsizetype wordEnd(QStringView text, qsizetype pos) {
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    while (pos < text.size() && text[pos] != u' ')
        ++pos;
    return pos;
}

// A font's Latin-1 advances: a character's is kNotLookedUp until a text holds it, kMeasured
// when its advance does not add up into a text's width: a control character (a tab reaches to
// its stop) or one the font has no glyph for (another face draws it, with its own advance).
constexpr qreal kNotLookedUp = -2;
constexpr qreal kMeasured = -1;

bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Looks up the advances of the Latin-1 characters of text not looked up yet, in one call.
void lookUpAdvances(const QRawFont &font, QStringView text, std::vector<qreal> &advances) {
    QString missing;
    for (const QChar c : text) {
        if (c.unicode() <= 0xFF && advances[c.unicode()] == kNotLookedUp) {
            advances[c.unicode()] = kMeasured;  // until found below; missing holds it once
            if (!isControl(c.unicode()))
                missing.append(c);
        }
    }
    const QList<quint32> glyphs = font.glyphIndexesForString(missing);
    const QList<QPointF> found = font.advancesForGlyphIndexes(glyphs);
    for (qsizetype i = 0; i < missing.size(); ++i) {
        advances[missing[i].unicode()] =
            i < found.size() && glyphs[i] != 0 ? found[i].x() : kMeasured;
    }
}

void wrapParagraph(const QFontMetricsF &fm, QStringView text, int width, QStringList &lines) {
    if (text.isEmpty()) {
        lines.append(QString());
        return;
    }
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype lineEnd = start;  // end of the words that fit
        while (lineEnd < size) {
            const qsizetype next = wordEnd(text, lineEnd);
            if (advance(fm, text.sliced(start, next - start)) > width)
                break;
            lineEnd = next;
        }
        if (lineEnd >= size) {
            lines.append(text.mid(start).toString());
            return;
        }
        if (lineEnd == start)  // a word wider than the line: break it between characters
            lineEnd = fitCharacters(fm, text, start, wordEnd(text, start), width);
        lines.append(text.mid(start, lineEnd - start).toString());
        start = lineEnd;
        while (start < size && text[start] == u' ')
            ++start;
    }
}
}  // namespace

TextMeasurer::TextMeasurer(const FontTable &fonts)
    : m_fonts(fonts), m_device(1, 1, QImage::Format_Mono) {
    m_device.setDotsPerMeterX(kDotsPerMeter);
    m_device.setDotsPerMeterY(kDotsPerMeter);
}

TextMeasurer::~TextMeasurer() = default;

TextMeasurer::Font &TextMeasurer::font(std::uint16_t index) {
    if (index >= m_metrics.size())
        m_metrics.resize(static_cast<std::size_t>(m_fonts.size()));
    Font &slot = m_metrics[index];
    if (!slot.metrics)
        slot.metrics = std::make_unique<QFontMetricsF>(resolveFont(m_fonts.at(index)), &m_device);
    return slot;
}

bool TextMeasurer::surelyFits(std::uint16_t index, QStringView text, int width) {
    // Kerning and shaping move a text's width from the sum of its characters' advances by far
    // less than this share of it.
    constexpr qreal kSlack = 1.05;
    Font &f = font(index);
    if (f.latin1Advances.empty()) {
        f.raw = QRawFont::fromFont(QFont(resolveFont(m_fonts.at(index)), &m_device));
        f.latin1Advances.assign(256, kNotLookedUp);
    }
    qreal sum = 0;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
        if (f.latin1Advances[c.unicode()] == kNotLookedUp)
            lookUpAdvances(f.raw, text, f.latin1Advances);
        const qreal advance = f.latin1Advances[c.unicode()];
        if (advance == kMeasured)
            return false;
        sum += advance;
        if (sum * kSlack + 1 > width)
            return false;
    }
    return true;
}

int TextMeasurer::ascent(std::uint16_t font) {
    return round(metrics(font).ascent());
}

int TextMeasurer::lineSpacing(std::uint16_t font) {
    return round(metrics(font).lineSpacing());
}

int TextMeasurer::width(std::uint16_t font, const QString &text) {
    return round(metrics(font).horizontalAdvance(text));
}

TextMeasurer::Fitted TextMeasurer::clip(std::uint16_t font, const QString &text, int width) {
    const QFontMetricsF &fm = metrics(font);
    const int whole = round(fm.horizontalAdvance(text));
    if (whole <= width)
        return {text, whole};
    const qsizetype end = fitCharacters(fm, text, 0, text.size(), width, false);
    QString shown = text.first(end);
    const int shownWidth = advance(fm, shown);
    return {std::move(shown), shownWidth};
}

QStringList TextMeasurer::wrap(std::uint16_t font, const QString &text, int width) {
    const QFontMetricsF &fm = metrics(font);
    QStringList lines;
    for (QStringView paragraph : QStringView(text).split(u'\n'))
        wrapParagraph(fm, paragraph, width, lines);
    return lines;
}

}  // namespace fv
