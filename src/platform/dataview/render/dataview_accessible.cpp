/*
 * Presents the list widget to assistive technology as a table whose rows are the laid-out bands,
 * with the column headings as row -1. The factory makes a ListAccessible for a DataViewWidget; it
 * hands out cells made on demand, and a cell goes back to that table for its text, place and
 * state. What they share is the Layout kept by sync(): when the widget's layout generation moves
 * on, the table drops its cells and reads the headings anew, and a cell from an older generation
 * reports itself invalid. The notify functions send the matching events, and do nothing while
 * accessibility is inactive.
 */
#include "platform/dataview/render/dataview_accessible.h"

#include "platform/dataview/export/export_table.h"
#include "platform/dataview/render/dataview_widget.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace fv {

namespace {

// Cells kept registered at most; past it they are all dropped and made again when asked for.
constexpr qsizetype kCellsKept = 4096;

class ListAccessible;

// The report's heading block, the table's caption: its lines as one text.
class ListCaptionAccessible : public QAccessibleInterface {
  public:
    explicit ListCaptionAccessible(DataViewWidget *list) : m_list(list) {}

    bool isValid() const override { return m_list; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override {
        return m_list ? QAccessible::queryAccessibleInterface(m_list) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    // The caption has no text of its own: its name is the table's description, which
    // ListAccessible::text() builds from the heading block.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && m_list ? parent()->text(QAccessible::Description)
                                                : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    // Gives the whole widget's place on the screen, not that of the heading lines.
    QRect rect() const override {
        return m_list ? QRect(m_list->mapToGlobal(QPoint(0, 0)), m_list->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invalid = !m_list;
        s.readOnly = true;
        return s;
    }

  private:
    // Turns null when the widget is destroyed, while a client may still hold this interface; the
    // methods that reach the widget test it first.
    QPointer<DataViewWidget> m_list;
};

// One cell of the table, or a column heading (row -1). It reads everything through the table,
// and is valid while the list stays laid out as when it was made.
class ListCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    ListCellAccessible(DataViewWidget *list, quint64 generation, int row, int column)
        : m_list(list), m_generation(generation), m_row(row), m_column(column) {}

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override {
        return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override;
    // The cast matters: with two base classes the cell interface lies at another address than
    // this, and the caller turns the void pointer straight back into that type.
    void *interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface *>(this)
                   : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

  private:
    ListAccessible *owner() const;

    QPointer<DataViewWidget> m_list;
    // The layout the cell was made in. After a new layout the same row number may stand for
    // another band, so isValid() compares this with the table's.
    quint64 m_generation;
    int m_row;
    int m_column;
};

// The table, which makes its cells and keeps their ids. Children are numbered row by row with the
// headings first: row r, column c is child (r + 1) * columnCount() + c. With 3 columns, the
// heading of column 1 is child 1, and row 2, column 1 is child 10.
class ListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit ListAccessible(DataViewWidget *list) : QAccessibleWidget(list, QAccessible::Table) {}
    // Cells and caption are registered in Qt's accessibility cache, which owns them, so they are
    // deleted by id and not with delete.
    ~ListAccessible() override {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        if (m_caption)
            QAccessible::deleteAccessibleInterface(m_caption);
    }

    // The cast holds because the constructor takes nothing but a DataViewWidget.
    DataViewWidget *list() const { return static_cast<DataViewWidget *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleInterface
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface *child(int index) const override {
        const int columns = columnCount();
        // Undoes the numbering: with 3 columns, child 10 is row 10 / 3 - 1 = 2, column 10 % 3 = 1.
        // The test on columns also keeps the division from zero when no view is shown.
        return columns > 0 && index >= 0 ? cell(index / columns - 1, index % columns) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        const QAccessibleTableCellInterface *cell =
            child ? const_cast<QAccessibleInterface *>(child)->tableCellInterface() : nullptr;
        // The caption has no cell interface, and a cell of another list has another parent; both
        // give -1.
        if (!cell || child->parent() != this)
            return -1;
        return (cell->rowIndex() + 1) * columnCount() + cell->columnIndex();
    }
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override {
        const int row = currentTableRow();
        // Column 0 stands for the whole current row, as in the cell's state() and in
        // notifyCurrentRow(); the three must agree on which cell has the focus.
        return row >= 0 && list()->hasFocus() ? cell(row, 0) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            return sync().headingBlock(list()->dataView()).join(QLatin1Char('\n'));
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override {
        if (action == pressAction())
            list()->activateCurrentRow();
        else if (action == showMenuAction())
            list()->requestCommands();
        else
            QAccessibleWidget::doAction(action);
    }

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override {
        // Made once and kept across layouts, unlike the cells: it reads its text when asked, so it
        // does not go stale. An id of 0 means it was not made yet.
        if (!m_caption)
            m_caption = QAccessible::registerAccessibleInterface(new ListCaptionAccessible(list()));
        return QAccessible::accessibleInterface(m_caption);
    }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override { return cell(row, column); }
    int selectedCellCount() const override {
        // Selection goes by whole rows, so 2 selected rows of 5 columns make 10 cells.
        return static_cast<int>(selectedRows().size()) * columnCount();
    }
    QList<QAccessibleInterface *> selectedCells() const override {
        QList<QAccessibleInterface *> cells;
        for (const int row : selectedRows()) {
            for (int c = 0; c < columnCount(); ++c)
                cells.append(cell(row, c));
        }
        return cells;
    }
    // A column out of range gives an empty text, as value() does not fail on a bad index.
    QString columnDescription(int column) const override { return sync().headings.value(column); }
    QString rowDescription(int row) const override;
    int columnCount() const override {
        // No view means no table and so no columns, which in turn makes cell() refuse every index.
        return static_cast<int>(sync().table ? sync().table->columns().size() : 0);
    }
    int rowCount() const override {
        // Brings the stored layout up to date first, so that the count and the cells made from it
        // belong to the same generation.
        sync();
        return static_cast<int>(list()->listBands().size());
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    // Selecting a row makes its detail the current row, as a click does.
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Qt calls this when a table model change event is sent, as notifyListReset() does.
    void modelChange(QAccessibleTableModelChangeEvent *) override { dropCells(); }

    // For the cells.
    struct Layout {
        // The widget's layout generation at which the other members were last brought up to date.
        quint64 generation = 0;
        // The view the table was built from; sync() compares the pointer to see whether the table
        // must be built again.
        const CompiledView *view = nullptr;
        // Null while no view is shown; headings and the heading block are then empty.
        std::unique_ptr<ExportTable> table;
        QStringList headings;
        QStringList headingBlock(const DataView &data) const {
            return table ? table->headingBlock(data) : QStringList();
        }
    };
    const Layout &sync() const;
    QString cellText(int row, int column) const;
    QRect cellRect(int row, int column) const;
    bool shownSelected(int row) const { return isRowSelected(row); }
    bool isCurrent(int row) const { return row >= 0 && row == currentTableRow(); }
    int currentTableRow() const {
        DataViewWidget *view = list();
        // Goes from the current data row to the band that shows it. Band and data row numbers
        // differ as soon as a group header stands above the row.
        const std::size_t band = view->listBands().detailOf(view->dataView().getRow());
        return band == ListBandIndex::npos ? -1 : static_cast<int>(band);
    }

  private:
    QAccessibleInterface *cell(int row, int column) const;
    // The cells made so far are deleted once the event loop is back: one of them may be asking.
    void dropCells() const {
        if (m_cells.isEmpty())
            return;
        // The ids are copied and the hash emptied at once, so cell() can register new cells under
        // the same indexes while the old ones still wait to be deleted.
        const QList<QAccessible::Id> ids = m_cells.values();
        m_cells.clear();
        QMetaObject::invokeMethod(
            list(),
            [ids] {
                for (const QAccessible::Id id : ids)
                    QAccessible::deleteAccessibleInterface(id);
            },
            Qt::QueuedConnection);
    }

    // Mutable, like the two below, because Qt's interface asks through const methods and these are
    // filled on demand.
    mutable Layout m_layout;
    mutable QAccessible::Id m_caption = 0;
    mutable QHash<int, QAccessible::Id> m_cells;  // key: the child index
};

// The texts of the table: the bands as laid out now and the export's table of the view shown.
const ListAccessible::Layout &ListAccessible::sync() const {
    DataViewWidget *view = list();
    view->listBands();  // lays the list out when it is stale
    // An unchanged generation makes this cheap, which matters because nearly every query comes
    // through here, often several times.
    if (view->layoutGeneration() != m_layout.generation) {
        dropCells();
        m_layout.generation = view->layoutGeneration();
        const CompiledView *compiled = view->dataView().view();
        // The export table depends on the view alone and is kept across layouts of the same one;
        // the headings are read again at each new generation.
        if (compiled != m_layout.view) {
            m_layout.view = compiled;
            m_layout.table = compiled ? std::make_unique<ExportTable>(*compiled) : nullptr;
        }
        m_layout.headings =
            m_layout.table ? m_layout.table->headings(view->dataView()) : QStringList();
    }
    return m_layout;
}

QAccessibleInterface *ListAccessible::cell(int row, int column) const {
    // Comes before the lookup below, since it may drop cells of an older layout that hold the same
    // index.
    const Layout &layout = sync();
    // Row -1 is let through: it is the row of column headings.
    if (row < -1 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    const int index = (row + 1) * columnCount() + column;
    // A missing key gives 0, which is not the id of a registered interface.
    if (const QAccessible::Id id = m_cells.value(index))
        return QAccessible::accessibleInterface(id);
    // Done before the new cell goes in, so that it is not dropped with the rest. As deletion waits
    // for the event loop, pointers handed out earlier in the same call, as by selectedCells(),
    // still stand.
    if (m_cells.size() >= kCellsKept)
        dropCells();
    auto *made = new ListCellAccessible(list(), layout.generation, row, column);
    m_cells.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

// Levels count from 0 and are read out from 1, so level 0 is "grupo 1". A detail gets an empty
// name; the callers deal with it before they come here.
QString groupBandName(const BandSlot &slot) {
    switch (slot.kind) {
        case BandSlot::Kind::GroupHeader:
            return QStringLiteral("Cabeçalho do grupo %1").arg(slot.level + 1);
        case BandSlot::Kind::GroupTrailer:
            return QStringLiteral("Rodapé do grupo %1").arg(slot.level + 1);
        case BandSlot::Kind::Summary:
            return QStringLiteral("Resumo");
        case BandSlot::Kind::Detail:
            break;
    }
    return QString();
}

QString ListAccessible::rowDescription(int row) const {
    if (row < 0 || row >= rowCount())
        return QString();
    const BandSlot &slot = list()->listBands().slot(static_cast<std::size_t>(row));
    // A detail is named by its data row, not by its place among the bands: slot.row 7 reads "Linha
    // 7" however many group bands stand above it.
    return slot.kind == BandSlot::Kind::Detail ? QStringLiteral("Linha %1").arg(slot.row)
                                               : groupBandName(slot);
}

// Expects a row and column in range and a view shown; ListCellAccessible::text() makes sure with
// isValid(), and cells are made only within range.
QString ListAccessible::cellText(int row, int column) const {
    const Layout &layout = sync();
    if (row < 0)
        return layout.headings.value(column);
    const DataView &data = list()->dataView();
    const BandSlot &slot = list()->listBands().slot(static_cast<std::size_t>(row));
    if (slot.kind == BandSlot::Kind::Detail)
        return layout.table->cell(data, slot.row, column).text;
    // A group band or the summary has one text for the whole row, given in column 0; repeating it
    // in the others would have it read once per column.
    if (column > 0)
        return QString();
    // A header whose text is "Norte" reads "Cabeçalho do grupo 1: Norte"; without text the name
    // stands alone.
    const QString shown = ExportTable::bandText(data, bandOf(*layout.view, slot), slot.row);
    return shown.isEmpty() ? groupBandName(slot)
                           : groupBandName(slot) + QStringLiteral(": ") + shown;
}

// A column spans its objects' places; the heading's place above it in the header.
QRect ListAccessible::cellRect(int row, int column) const {
    const Layout &layout = sync();
    const ExportColumn &col = layout.table->columns().at(column);
    int left = col.objects.first()->def->x, right = left;
    // The span covers the outermost edges: objects at x 100, width 50 and at x 120, width 80 give
    // left 100 and right 200.
    for (const CompiledObject *object : col.objects) {
        left = std::min(left, object->def->x);
        right = std::max(right, object->def->x + object->def->width);
    }
    // A heading may be wider or narrower than the objects below it, so its own place replaces the
    // span.
    if (row < 0 && col.heading) {
        left = col.heading->def->x;
        right = left + col.heading->def->width;
    }
    // For the headings npos is passed in place of a band number, which asks for the header's
    // place.
    const std::size_t band = row < 0 ? ListBandIndex::npos : static_cast<std::size_t>(row);
    const QRect place = list()->bandPlace(band, left, right - left);
    // The place is relative to the viewport, while accessibility rectangles are in screen
    // coordinates.
    return QRect(list()->viewport()->mapToGlobal(place.topLeft()), place.size());
}

QAccessibleInterface *ListAccessible::childAt(int x, int y) const {
    DataViewWidget *view = list();
    const QPoint at = view->viewport()->mapFromGlobal(QPoint(x, y));
    // The point is first resolved to a data row and from there to its detail band, so a hit is a
    // cell of a detail.
    const std::size_t band = view->listBands().detailOf(view->rowAt(at));
    if (band == ListBandIndex::npos)
        return nullptr;
    for (int c = 0; c < columnCount(); ++c) {
        // Tested in screen coordinates, as cellRect() returns them. Where columns overlap the
        // first one wins; a point between columns finds no cell.
        if (cellRect(static_cast<int>(band), c).contains(x, y))
            return cell(static_cast<int>(band), c);
    }
    return nullptr;
}

bool ListAccessible::isRowSelected(int row) const {
    if (row < 0 || row >= rowCount())
        return false;
    const BandSlot &slot = list()->listBands().slot(static_cast<std::size_t>(row));
    // The current row counts as selected even when it is not highlighted, so a list with a current
    // detail does not appear to have no selection.
    return slot.kind == BandSlot::Kind::Detail &&
           (list()->dataView().isSelected(slot.row) || slot.row == list()->dataView().getRow());
}

QList<int> ListAccessible::selectedRows() const {
    QList<int> rows;
    // Walks all bands, so the rows come out in ascending order and the cost grows with the length
    // of the list.
    for (int r = 0; r < rowCount(); ++r) {
        if (isRowSelected(r))
            rows.append(r);
    }
    return rows;
}

bool ListAccessible::selectRow(int row) {
    if (row < 0 || row >= rowCount())
        return false;
    const BandSlot &slot = list()->listBands().slot(static_cast<std::size_t>(row));
    // Group headers, trailers and the summary are refused, as the current row is set by a detail's
    // data row.
    if (slot.kind != BandSlot::Kind::Detail)
        return false;
    list()->dataView().setRow(slot.row);
    return true;
}

// Looks the table up at each call instead of keeping a pointer to it. The cast relies on
// dataViewAccessibleFactory() being the one that made the widget's interface.
ListAccessible *ListCellAccessible::owner() const {
    return m_list ? static_cast<ListAccessible *>(QAccessible::queryAccessibleInterface(m_list))
                  : nullptr;
}

bool ListCellAccessible::isValid() const {
    const ListAccessible *table = owner();
    // sync() may lay the list out anew and drop this very cell; the queued deletion in dropCells()
    // keeps it alive until the call has returned.
    return table && table->sync().generation == m_generation;
}

QAccessibleInterface *ListCellAccessible::parent() const {
    return owner();
}

QString ListCellAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid())
        return QString();
    return owner()->cellText(m_row, m_column);
}

QRect ListCellAccessible::rect() const {
    return isValid() ? owner()->cellRect(m_row, m_column) : QRect();
}

QAccessible::State ListCellAccessible::state() const {
    QAccessible::State s;
    // A stale cell reports nothing but invalid, since its row may be past the end or belong to
    // another band by now.
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    // Headings take neither selection nor focus, and m_row is -1 for them, which is no band.
    if (m_row < 0)
        return s;
    const ListAccessible *table = owner();
    s.selectable = true;
    s.focusable = true;
    s.selected = table->isRowSelected(m_row);
    s.focused = m_column == 0 && table->isCurrent(m_row) && m_list->hasFocus();
    const QRect viewport(m_list->viewport()->mapToGlobal(QPoint(0, 0)), m_list->viewport()->size());
    // Both rectangles are in screen coordinates. A cell scrolled partly out of view still
    // intersects the viewport and counts as visible.
    s.invisible = !rect().intersects(viewport);
    s.offscreen = s.invisible;
    return s;
}

bool ListCellAccessible::isSelected() const {
    return isValid() && owner()->isRowSelected(m_row);
}

QList<QAccessibleInterface *> ListCellAccessible::columnHeaderCells() const {
    // A heading has no heading above it, so it gives an empty list.
    if (m_row < 0 || !isValid())
        return {};
    return {owner()->cellAt(-1, m_column)};
}

ListAccessible *listInterface(DataViewWidget &list) {
    return static_cast<ListAccessible *>(QAccessible::queryAccessibleInterface(&list));
}

}  // namespace

QAccessibleInterface *dataViewAccessibleFactory(const QString &className, QObject *object) {
    auto *list = qobject_cast<DataViewWidget *>(object);
    // Qt tries a factory with the class names up the object's hierarchy, so an object of a derived
    // class is served when DataViewWidget's turn comes.
    if (!list || className != QLatin1String(DataViewWidget::staticMetaObject.className()))
        return nullptr;
    return new ListAccessible(list);
}

void notifyListReset(DataViewWidget &list) {
    // Spares the layout and the export table that the counts below would otherwise build with
    // nobody listening.
    if (!QAccessible::isActive())
        return;
    const ListAccessible *table = listInterface(list);
    QAccessibleTableModelChangeEvent reset(&list, QAccessibleTableModelChangeEvent::ModelReset);
    reset.setFirstRow(0);
    reset.setFirstColumn(0);
    // The last row is inclusive: 20 bands give 19, and an empty list gives -1. rowCount() also
    // brings the layout up to date, so the event carries the new count.
    reset.setLastRow(table->rowCount() - 1);
    reset.setLastColumn(table->columnCount() - 1);
    QAccessible::updateAccessibility(&reset);
    // The description is the heading block, whose texts are read from the data and may have
    // changed with it.
    QAccessibleEvent described(&list, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

void notifyCurrentRow(DataViewWidget &list) {
    if (!QAccessible::isActive())
        return;
    const ListAccessible *table = listInterface(list);
    const int row = table->currentTableRow();
    // Without a detail band for the current row, or without columns, there is no cell to point the
    // events at.
    if (row < 0 || table->columnCount() == 0)
        return;
    // The row's first cell, in the numbering of child(): row 2 with 3 columns is child 9.
    const int child = (row + 1) * table->columnCount();
    // Focus is announced only while the list has it, so that a row changed from elsewhere does not
    // pull the reader away; the selection is announced either way.
    if (list.hasFocus()) {
        QAccessibleEvent focus(&list, QAccessible::Focus);
        focus.setChild(child);
        QAccessible::updateAccessibility(&focus);
    }
    QAccessibleEvent selection(&list, QAccessible::Selection);
    selection.setChild(child);
    QAccessible::updateAccessibility(&selection);
}

void notifyListSelection(DataViewWidget &list) {
    if (!QAccessible::isActive())
        return;
    // Names no child, since several rows may have changed at once; the client asks the table again
    // for what is selected.
    QAccessibleEvent within(&list, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&within);
}

}  // namespace fv
