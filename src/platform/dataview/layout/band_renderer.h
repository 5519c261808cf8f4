#pragma once

#include "platform/dataview/layout/missing_bitmaps.h"
#include "platform/dataview/layout/page_model.h"
#include "platform/dataview/layout/text_measurer.h"
#include "platform/dataview/layout/units.h"
#include "platform/dataview/model/dataview.h"

#include <QHash>
#include <QPageLayout>
#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

namespace fv {

// Installation settings a layout needs. today() comes from the view (DataView::setToday).
struct LayoutContext {
    QString bitmapFolder;  // where bitmap objects' files are looked up
    // Paper and orientation of views set to the printer's default: the target's own.
    QPageLayout defaultPageLayout{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()};
    // The rows come from the demo database: every page carries the demo mark (demo_mark.h).
    bool demoMark = false;
};

// Which row a band instance shows (0: none) and the page counters it prints.
struct BandInstance {
    long row = 0;
    int page = 0;
    int pageCount = 0;
};

// Turns one band instance of a view into page items: every visible object of the band with
// its run-time content (DataView::displayText, so today() is the view's date), converted from
// the view's units to cm1000 and placed at an origin. A text never leaves its object's box: it
// is cut at the right edge, and a wrapped one keeps the lines that fit in the height. Nested
// reports print their own bands in place, inside the report object's box. One renderer serves
// one layout pass; it keeps what it resolved (fonts, bitmap paths) and the bitmap files it did
// not find, which print as a blank space.
class BandRenderer {
  public:
    BandRenderer(const DataView &view, const LayoutContext &context, FontTable &fonts);
    ~BandRenderer();
    BandRenderer(const BandRenderer &) = delete;
    BandRenderer &operator=(const BandRenderer &) = delete;

    const DataView &view() const { return m_view; }
    const UnitScale &scale() const { return m_scale; }
    int height(const CompiledBand &band) const;  // cm1000; 0 for a band that prints nothing
    // The bitmaps looked up so far, nested reports' included, that are not in the folder.
    const MissingBitmaps &missingBitmaps() const { return m_missing; }

    // Appends the items of band at origin (cm1000 from the top-left of the paper).
    void render(const CompiledBand &band, const BandInstance &instance, QPoint origin,
                std::vector<PageItem> &out);

  private:
    BandRenderer(const DataView &view, BandRenderer &parent);
    void renderObject(const CompiledObject &object, const BandInstance &instance, QPoint origin,
                      std::vector<PageItem> &out);
    void renderText(const CompiledObject &object, const QString &text, const QRect &box,
                    std::vector<PageItem> &out);
    void renderBorder(const ViewObject &def, const QRect &box, std::vector<PageItem> &out) const;
    void renderReport(const CompiledObject &object, const BandInstance &instance, const QRect &box,
                      std::vector<PageItem> &out);
    std::uint16_t fontOf(const CompiledObject &object);
    const QString &bitmapPath(const CompiledObject &object);

    const DataView &m_view;
    const LayoutContext &m_context;
    FontTable &m_fonts;
    UnitScale m_scale;
    std::unique_ptr<TextMeasurer> m_ownMeasurer;  // the top renderer's; nested ones share it
    TextMeasurer &m_measurer;
    MissingBitmaps m_ownMissing;  // the top renderer's; nested ones add to it
    MissingBitmaps &m_missing;
    QHash<const CompiledObject *, std::uint16_t> m_objectFonts;
    QHash<const CompiledObject *, QString> m_bitmaps;  // full path, empty when missing
};

}  // namespace fv
