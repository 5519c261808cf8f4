/*
 * Draws a band by walking its objects in order and appending their page items to the caller's
 * vector. Each object's box is scaled from the view's units and then moved to the origin, so the
 * origin is already in cm1000. A report object creates a second BandRenderer for its nested view,
 * which borrows the measurer, fonts and missing-bitmap list of its parent and writes to the same
 * vector. Fonts and bitmap paths are looked up once per object in each renderer.
 */
#include "platform/dataview/layout/band_renderer.h"

#include "platform/dataview/layout/band_sequence.h"
#include "platform/dataview/layout/shown_text.h"

#include <QDir>
#include <QFileInfo>

namespace fv {

namespace {
// 2540 / 96 = 26.46 cm1000, rounded down. It is already in page units, so it does not go through
// m_scale as def.pen does.
constexpr int kBorderPen = 26;  // underline and box borders: one 96-dpi pixel

// Without a compiled view the scale falls back to cm1000.
Units unitsOf(const DataView &view) {
    return view.view() ? view.view()->definition.units : Units::Cm1000;
}
}  // namespace

// m_measurer is bound to *m_ownMeasurer, so the class must declare the owner first: members are
// initialised in declaration order.
BandRenderer::BandRenderer(const DataView &view, const LayoutContext &context, FontTable &fonts)
    : m_view(view),
      m_context(context),
      m_fonts(fonts),
      m_scale(unitsOf(view)),
      m_ownMeasurer(std::make_unique<TextMeasurer>(fonts)),
      m_measurer(*m_ownMeasurer),
      m_missing(m_ownMissing) {}

// For a nested report: the scale is its own, since its view may use other units. m_ownMeasurer
// stays null, and the parent must outlive this object.
BandRenderer::BandRenderer(const DataView &view, BandRenderer &parent)
    : m_view(view),
      m_context(parent.m_context),
      m_fonts(parent.m_fonts),
      m_scale(unitsOf(view)),
      m_measurer(parent.m_measurer),
      m_missing(parent.m_missing) {}

BandRenderer::~BandRenderer() = default;

int BandRenderer::height(const CompiledBand &band) const {
    return band.def ? m_scale.y(band.def->height) : 0;
}

void BandRenderer::render(const CompiledBand &band, const BandInstance &instance, QPoint origin,
                          std::vector<PageItem> &out) {
    // A band without height prints nothing, even when it has objects.
    if (height(band) <= 0)
        return;
    for (const CompiledObject &object : band.objects)
        renderObject(object, instance, origin, out);
}

void BandRenderer::renderObject(const CompiledObject &object, const BandInstance &instance,
                                QPoint origin, std::vector<PageItem> &out) {
    // The view is asked only about objects with visible set; the others are drawn unconditionally.
    if (object.visible &&
        !m_view.isVisible(object, instance.row, instance.page, instance.pageCount))
        return;
    const ViewObject &def = *object.def;
    const QRect box = m_scale.rect(def.x, def.y, def.width, def.height).translated(origin);
    switch (def.type) {
        case ViewObject::Type::Text:
        case ViewObject::Type::Column:
        case ViewObject::Type::Compute:
            renderText(object,
                       shownText(m_view.displayText(instance.row, object, instance.page,
                                                    instance.pageCount)),
                       box, out);
            // Drawn even when the text is empty, since renderText then returns without adding an
            // item.
            renderBorder(def, box, out);
            break;
        case ViewObject::Type::Line:
            out.push_back(PageItem::lineItem(
                m_scale.line(def.x, def.y, def.x2, def.y2).translated(origin), m_scale.x(def.pen)));
            break;
        case ViewObject::Type::Rectangle:
            out.push_back(PageItem::frame(box, m_scale.x(def.pen)));
            break;
        case ViewObject::Type::Bitmap:
            if (const QString &path = bitmapPath(object); !path.isEmpty())
                out.push_back(PageItem::image(box, path));
            break;
        case ViewObject::Type::Report:
            renderReport(object, instance, box, out);
            break;
    }
}

void BandRenderer::renderText(const CompiledObject &object, const QString &text, const QRect &box,
                              std::vector<PageItem> &out) {
    if (text.isEmpty())
        return;
    const std::uint16_t font = fontOf(object);
    const Align align = object.def->align;
    // A value wider than its object is cut at the object's right edge, so that it never runs
    // into its neighbour; then aligned in what is left.
    auto place = [&](const QRect &lineBox, const QString &line) {
        if (line.isEmpty())
            return;
        // A left-aligned line starts at the box edge whatever its width, so when it surely fits
        // the exact measuring can be skipped.
        if (align == Align::Left && m_measurer.surelyFits(font, line, lineBox.width())) {
            out.push_back(PageItem::textLine(font, lineBox, lineBox.x(), line));
            return;
        }
        TextMeasurer::Fitted shown = m_measurer.clip(font, line, lineBox.width());
        if (shown.text.isEmpty())
            return;
        int textX = lineBox.x();
        if (align != Align::Left) {
            // With a box 1000 wide and a text 700 wide, 300 is free: right alignment moves the
            // text by 300, centring by 150.
            const int free = lineBox.width() - shown.width;
            textX += align == Align::Right ? free : free / 2;
        }
        out.push_back(PageItem::textLine(font, lineBox, textX, std::move(shown.text)));
    };
    if (!object.def->wrap) {
        place(box, text);
        return;
    }
    const int spacing = m_measurer.lineSpacing(font);
    const int bottom = box.y() + box.height();
    const QStringList lines = m_measurer.wrap(font, text, box.width());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The top comes from the line's index, so an empty line still takes up its height although
        // it adds no item.
        const int top = box.y() + static_cast<int>(i) * spacing;
        // In a box 1000 high with a spacing of 400, lines start at 0 and 400; a third would end at
        // 1200 and is dropped. The first line is exempt, so an object lower than one line still
        // shows its text.
        if (i > 0 && top + spacing > bottom)
            break;  // a line that does not fit wholly in the object's height is not shown
        place(QRect(box.x(), top, box.width(), spacing), lines[i]);
    }
}

void BandRenderer::renderBorder(const ViewObject &def, const QRect &box,
                                std::vector<PageItem> &out) const {
    // Not QRect::bottom(), which is one unit less (y + height - 1).
    const int bottom = box.y() + box.height();
    switch (def.border) {
        case Border::None:
            break;
        case Border::Underline:
            out.push_back(PageItem::lineItem(QLine(box.x(), bottom, box.x() + box.width(), bottom),
                                             kBorderPen));
            break;
        case Border::Box:
            out.push_back(PageItem::frame(box, kBorderPen));
            break;
    }
}

void BandRenderer::renderReport(const CompiledObject &object, const BandInstance &instance,
                                const QRect &box, std::vector<PageItem> &out) {
    const DataView *nested = m_view.nestedReport(object);
    if (!nested || !nested->view())
        return;
    const CompiledView &view = *nested->view();
    BandRenderer renderer(*nested, *this);
    const int bottom = box.y() + box.height();
    QPoint origin = box.topLeft();
    // Places a band below the previous one and moves origin down, or returns false when it would
    // cross the bottom of the box. Both callers then stop, so later bands are not printed even if
    // they are shorter. The row is the nested report's, while the page counters are those of the
    // outer page.
    auto place = [&](const CompiledBand &band, long row) {
        const int h = renderer.height(band);
        if (origin.y() + h > bottom)
            return false;
        renderer.render(band, {row, instance.page, instance.pageCount}, origin, out);
        origin.ry() += h;
        return true;
    };
    const long rows = nested->rowCount();
    // The header shows the first row, or row 0 when the nested report is empty.
    if (!place(view.header, rows > 0 ? 1 : 0))
        return;
    const auto slots = bandSequence(static_cast<int>(view.groups.size()), rows,
                                    [nested](long row) { return nested->groupBreakLevel(row); });
    for (const BandSlot &slot : slots) {
        if (!place(bandOf(view, slot), slot.row))
            return;
    }
}

// The key is the object's address, so compiled objects must stay where they are while the renderer
// lives.
std::uint16_t BandRenderer::fontOf(const CompiledObject &object) {
    auto it = m_objectFonts.constFind(&object);
    if (it == m_objectFonts.constEnd())
        it = m_objectFonts.insert(&object, m_fonts.id(object.def->font));
    return *it;
}

// The file system is asked once per object, and an empty path is remembered for a missing file
// too. The reference points into m_bitmaps and holds until the next insertion.
const QString &BandRenderer::bitmapPath(const CompiledObject &object) {
    auto it = m_bitmaps.constFind(&object);
    if (it == m_bitmaps.constEnd()) {
        const QString &file = object.def->file;
        // An object without a file name gets an empty path and is not reported as missing.
        const QString path =
            file.isEmpty() ? QString() : QDir(m_context.bitmapFolder).filePath(file);
        const bool found = QFileInfo(path).isFile();
        if (!found && !path.isEmpty())
            m_missing.add(QFileInfo(path).absoluteFilePath());
        it = m_bitmaps.insert(&object, found ? path : QString());
    }
    return *it;
}

}  // namespace fv
