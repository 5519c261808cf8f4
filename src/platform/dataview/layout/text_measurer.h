#pragma once

#include "platform/dataview/layout/page_model.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace fv {

// Measures text in cm1000 for the fonts of a FontTable, on a reference device of 2540 dots
// per inch (one dot per cm1000). Metrics are built once per font.
class TextMeasurer {
  public:
    explicit TextMeasurer(const FontTable &fonts);
    ~TextMeasurer();

    int ascent(std::uint16_t font);
    int lineSpacing(std::uint16_t font);
    int width(std::uint16_t font, const QString &text);
    // The longest beginning of text no wider than width (all of it when it fits, possibly
    // nothing), with its width: what an object shows of a value wider than its box.
    struct Fitted {
        QString text;
        int width = 0;
    };
    Fitted clip(std::uint16_t font, const QString &text, int width);
    // Whether text is no wider than width, known without measuring it where the advances of its
    // characters (Latin-1, kept per font) add up to well within width; false when that cannot
    // tell (then clip measures). Most values of a list are far narrower than their objects.
    bool surelyFits(std::uint16_t font, QStringView text, int width);
    // Breaks text into lines no wider than width, at blanks where it can (a word longer than
    // the width is broken between characters); line breaks in the text are kept.
    QStringList wrap(std::uint16_t font, const QString &text, int width);

  private:
    struct Font {
        std::unique_ptr<QFontMetricsF> metrics;
        // For surelyFits: the font's glyphs and the Latin-1 advances looked up so far.
        QRawFont raw;
        std::vector<qreal> latin1Advances;
    };
    Font &font(std::uint16_t index);
    const QFontMetricsF &metrics(std::uint16_t index) { return *font(index).metrics; }

    const FontTable &m_fonts;
    QImage m_device;
    std::vector<Font> m_metrics;  // by font index
};

}  // namespace fv
