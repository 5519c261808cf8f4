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
        f.latin1Advances.resize(256);
        for (char16_t c = 0; c < 256; ++c)
            f.latin1Advances[c] = f.metrics->horizontalAdvance(QChar(c));
    }
    qreal sum = 0;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
        sum += f.latin1Advances[c.unicode()];
    }
    return sum * kSlack + 1 <= width;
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
