/*
 * Renders one report page of a list as an HTML table. The constructor keeps the indexes of the
 * detail columns, and the page layout supplies a flat sequence of band slots plus the slot index
 * at which each page starts. html() walks the slots of one page and turns them into tbody
 * sections, taking header and trailer texts from bandTexts(). pageOf() searches the same slots the
 * other way, from a row to its page.
 */
#include "platform/host/web/list_table.h"

#include "platform/dataview/model/dataview.h"
#include "platform/host/web/html.h"

#include <algorithm>

namespace fv {

ListTable::ListTable(const DataView &view, const LayoutContext &layout)
    : m_view(view), m_table(*view.view()), m_pages(view, layout) {
    // Indexes into the full column list are kept, because html() addresses headings() and cell()
    // by those same indexes.
    for (qsizetype c = 0; c < m_table.columns().size(); ++c) {
        if (m_table.columns().at(c).level == 0)
            m_detailColumns.append(static_cast<int>(c));
    }
}

int ListTable::pageOf(long row) const {
    const std::vector<BandSlot> &slots = m_pages.slots();
    const auto detail = std::find_if(slots.begin(), slots.end(), [row](const BandSlot &slot) {
        return slot.kind == BandSlot::Kind::Detail && slot.row == row;
    });
    if (detail == slots.end())
        return 1;
    // The page number is the count of page starts at or before the slot. With starts 0, 40 and 80,
    // slot 39 gives 1 and slot 40 gives 2, since upper_bound passes over a start equal to the
    // index.
    const std::size_t index = static_cast<std::size_t>(detail - slots.begin());
    const std::vector<std::size_t> &starts = m_pages.pageStarts();
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), index) - starts.begin());
}

// The texts a band shows on row, left to right, those of its columns and computed fields.
QString ListTable::bandTexts(const CompiledBand &band, long row) const {
    QList<const CompiledObject *> objects;
    for (const CompiledObject &object : band.objects) {
        if ((object.def->type == ViewObject::Type::Column ||
             object.def->type == ViewObject::Type::Compute ||
             object.def->type == ViewObject::Type::Text) &&
            m_view.isVisible(object, row))
            objects.append(&object);
    }
    // Stable, so objects at the same x keep the order they have in the band.
    std::stable_sort(
        objects.begin(), objects.end(),
        [](const CompiledObject *a, const CompiledObject *b) { return a->def->x < b->def->x; });
    QStringList texts;
    for (const CompiledObject *object : objects) {
        // Blank texts are dropped, so a band with nothing to show yields an empty string, which
        // html() tests for trailers. The texts leave here already escaped and must not be escaped
        // again.
        const QString text = m_view.displayText(row, *object).trimmed();
        if (!text.isEmpty())
            texts.append(escaped(text));
    }
    return texts.join(QStringLiteral(" "));
}

QString ListTable::html(int page, long currentRow, const RowLinks &links) const {
    const int columns = static_cast<int>(m_detailColumns.size()) + 1;
    QString out = QStringLiteral(
        "<div class=\"lista\" tabindex=\"0\" role=\"region\" "
        "aria-labelledby=\"lista-titulo\"><table>\n<caption id=\"lista-titulo\">");
    for (const QString &line : m_table.headingBlock(m_view))
        out += QStringLiteral("<span class=\"linha\">%1</span>").arg(escaped(line));
    out += QStringLiteral("</caption>\n<thead><tr><th scope=\"col\">Linha</th>");
    const QStringList headings = m_table.headings(m_view);
    for (const int c : m_detailColumns)
        out += QStringLiteral("<th scope=\"col\">%1</th>").arg(escaped(headings.at(c)));
    out += QStringLiteral("</tr></thead>\n");

    const std::vector<BandSlot> &slots = m_pages.slots();
    const std::vector<std::size_t> &starts = m_pages.pageStarts();
    // A page out of range shows the nearest one: with 3 pages, 0 becomes 1 and 9 becomes 3. The
    // lookup below needs at least one page start.
    const int shown = std::clamp(page, 1, pageCount());
    const std::size_t first = starts.at(static_cast<std::size_t>(shown - 1));
    const std::size_t end =
        shown < pageCount() ? starts.at(static_cast<std::size_t>(shown)) : slots.size();
    const CompiledView &view = *m_view.view();
    bool open = false;
    // Closes the section still open before starting the next, so tbody elements do not nest.
    const auto section = [&](const char *cls) {
        if (open)
            out += QStringLiteral("</tbody>\n");
        out += QStringLiteral("<tbody class=\"%1\">").arg(QLatin1String(cls));
        open = true;
    };
    for (std::size_t i = first; i < end; ++i) {
        const BandSlot &slot = slots.at(i);
        switch (slot.kind) {
            case BandSlot::Kind::GroupHeader:
                section("grupo");
                out += QStringLiteral("<tr><th scope=\"rowgroup\" colspan=\"%1\">%2</th></tr>\n")
                           .arg(columns)
                           .arg(bandTexts(bandOf(view, slot), slot.row));
                break;
            case BandSlot::Kind::Detail: {
                // Rows after a group header stay in its section. A page that begins with detail
                // rows has no section open yet, so they start a plain one.
                if (!open)
                    section("linhas");
                const long row = slot.row;
                const bool current = row == currentRow;
                // All three values go in with a single arg() call, so a percent sequence in a
                // link, such as %20, is not taken for a place marker.
                QString cell =
                    QStringLiteral("<a href=\"%1\"%2>%3</a>")
                        .arg(escaped(links.choose(row)),
                             current ? QStringLiteral(" aria-current=\"true\"") : QString(),
                             QString::number(row));
                if (links.doubleClick)
                    cell += QStringLiteral(" <a class=\"duplo\" href=\"%1\">Abrir</a>")
                                .arg(escaped(links.doubleClick(row)));
                out += QStringLiteral("<tr%1><td>%2</td>")
                           .arg(current ? QStringLiteral(" class=\"atual\"") : QString(), cell);
                for (const int c : m_detailColumns)
                    out += QStringLiteral("<td>%1</td>")
                               .arg(escaped(m_table.cell(m_view, row, c).text));
                out += QStringLiteral("</tr>\n");
                break;
            }
            case BandSlot::Kind::GroupTrailer:
            case BandSlot::Kind::Summary: {
                const QString texts = bandTexts(bandOf(view, slot), slot.row);
                // A trailer without text adds no row, yet the open section still ends below.
                if (!texts.isEmpty()) {
                    section(slot.kind == BandSlot::Kind::Summary ? "resumo" : "fim-grupo");
                    out += QStringLiteral("<tr><td colspan=\"%1\">%2</td></tr>\n")
                               .arg(columns)
                               .arg(texts);
                }
                // The rows after a group's end are a section of their own.
                if (open)
                    out += QStringLiteral("</tbody>\n");
                open = false;
                break;
            }
        }
    }
    // A page can end between a group's header and its trailer, with the section still open.
    if (open)
        out += QStringLiteral("</tbody>\n");
    out += QStringLiteral("</table></div>\n");
    return out;
}

}  // namespace fv
