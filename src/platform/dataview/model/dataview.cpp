/*
 * Keeps the rows, arguments, selection and child views of one data control and turns cells into
 * the text shown. setDataObject chooses the compiled view; a retrieval then converts the
 * arguments, selects into m_rows, sorts, and fills the lookups and nested reports, which are
 * DataViews themselves and go through the same steps. Rows are numbered from 1 at the interface,
 * with 0 for no row, and from 0 inside m_rows. Caches derived from the rows are filled on demand
 * by const methods, so code that changes m_rows must call rowsChanged().
 */
#include "platform/dataview/model/dataview.h"

#include "platform/dataview/expr/format.h"
#include "platform/runtime_error.h"

#include <QSet>

#include <utility>

namespace fv {

namespace {
// The type in which a lookup's column is bound as a key.
ArgumentType keyType(ColumnType::Kind kind) {
    // Char leaves the switch and shares the String result below it.
    switch (kind) {
        case ColumnType::Kind::Long:
            return ArgumentType::Number;
        case ColumnType::Kind::DateTime:
            return ArgumentType::DateTime;
        case ColumnType::Kind::Char:
            break;
    }
    return ArgumentType::String;
}
}  // namespace

DataView::DataView(const ViewRegistry &registry, QObject *parent)
    : QObject(parent), m_registry(registry) {}

DataView::~DataView() = default;

// The name is looked up before anything is cleared, so an unknown one throws and leaves the
// current view as it was. Children are dropped before m_view changes because they point to objects
// of the old view. Nested reports get their child views at once, which repeats this method for
// each level of nesting; lookups wait for childFor. The transaction is kept.
void DataView::setDataObject(const QString &viewName) {
    const CompiledView *view = m_registry.find(viewName);
    if (!view)
        throw RuntimeError(
            QStringLiteral("DataObject: não há data view chamada \"%1\"").arg(viewName));
    m_children.clear();
    m_texts.clear();
    m_view = view;
    m_rows.reset(view->definition.columns);
    m_arguments.clear();
    m_lastError.clear();
    m_childErrors.clear();
    clearRows();
    for (const CompiledObject *report : view->reportObjects())
        m_children.push_back({report, makeChildView(report->def->report), -1, -1});
    Q_EMIT contentChanged();
}

QString DataView::dataObject() const {
    return m_view ? m_view->name() : QString();
}

// Existing children are not told here; they receive the transaction just before each retrieval
// that this view starts for them.
void DataView::setTransObject(Transaction *transaction) {
    m_transaction = transaction;
}

void DataView::requireView() const {
    if (!m_view)
        throw RuntimeError(QStringLiteral("o controle de data view não tem DataObject"));
}

// Returns the number of rows, or -1 with the reason in m_lastError. When a view is set, listeners
// are told of a failure too, because the old rows are gone by then.
long DataView::retrieve(const QList<Value> &values) {
    if (!m_view) {
        m_lastError = QStringLiteral("Retrieve: o controle não tem DataObject");
        return -1;
    }
    if (!startRetrieval(values) || !selectInto(m_view->statement, m_arguments)) {
        Q_EMIT contentChanged();
        return -1;
    }
    finishRetrieval();
    return rowCount();
}

bool DataView::startRetrieval(const QList<Value> &values) {
    // Each value in its argument's type, as the statement binds it and expressions see it; one
    // that cannot be is kept as given, and the binding says what is wrong with it.
    const QList<ArgumentDecl> &declared = m_view->definition.arguments;
    // m_arguments always ends up as long as the declared list: with two declared, a third value
    // passed is ignored, and a missing second one becomes a default Value.
    m_arguments.clear();
    for (qsizetype i = 0; i < declared.size(); ++i) {
        const Value given = i < values.size() ? values[i] : Value();
        m_arguments.append(argumentValue(given, declared[i].type).value_or(given));
    }
    // Cleared before the transaction is checked, so a failed attempt never leaves old rows on
    // show. m_lastError must be empty from here on, since selectInto judges success by it.
    clearRows();
    m_lastError.clear();
    m_childErrors.clear();
    if (!m_transaction) {
        m_lastError =
            QStringLiteral("%1: Retrieve sem transação (SetTransObject)").arg(m_view->name());
        return false;
    }
    return true;
}

// Appends to the rows already there and does not clear them first, which lets retrieveKeys call it
// once per chunk. On failure it drops the rows of earlier chunks as well.
bool DataView::selectInto(const SqlStatement &statement, const QList<Value> &values) {
    {
        // The enclosing block ends the appender's life before m_rows is cleared below or sorted by
        // the caller.
        RowAppender appender(m_rows);
        const Result<void> selected =
            m_transaction->select(statement, values, m_view->columnTypes, appender);
        // The error of the select comes first; the appender's own is reported only when the select
        // itself succeeded.
        if (!selected) {
            m_lastError = selected.error().toString();
        } else if (!appender.error().isEmpty()) {
            m_lastError = QStringLiteral("%1: %2").arg(m_view->name(), appender.error());
        }
    }
    if (m_lastError.isEmpty())
        return true;
    clearRows();  // nothing of a retrieval that failed half-way stays
    return false;
}

// The order matters: rows are sorted before the selection is sized and the caches are dropped, and
// the children come last because lookups are keyed by this view's values. Children pass their
// contentChanged on through this view while they fill, so listeners can be called before the final
// signal and must already find rows, selection and current row in agreement.
void DataView::finishRetrieval() {
    m_rows.shrinkToFit();
    if (m_view->sort.isEmpty())
        m_rows.sortTiedRuns(m_view->databaseOrder);
    else
        m_rows.sort(m_view->sort);
    m_selected.assign(m_rows.rowCount(), false);
    m_currentRow = m_rows.rowCount() > 0 ? 1 : 0;
    rowsChanged();
    fillDropDownChildren();
    retrieveNestedReports();
    Q_EMIT contentChanged();
}

// Fills this view with only the rows whose column holds one of the keys. The result says whether
// that way applies, not whether it worked: false means the statement cannot be restricted and
// nothing was changed, so the caller should retrieve in full; true can also mean a failure, told
// by m_lastError.
bool DataView::retrieveKeys(int column, const QList<Value> &keys) {
    constexpr qsizetype kKeysPerStatement = 500;
    const int columnCount = static_cast<int>(m_view->columnTypes.size());
    const ArgumentType type = keyType(m_view->columnTypes.at(column).kind);
    if (!m_view->statement.restrictedTo(column, columnCount, 1, type))
        return false;
    QList<Value> typed;
    // Keys that are null or cannot take the column's type are left out. If none remain, the loop
    // below does not run and the view ends up empty without an error.
    for (const Value &key : keys) {
        if (std::optional<Value> v = argumentValue(key, type); v && !v->isNull())
            typed.append(std::move(*v));
    }
    // No values are passed, so every declared argument is a default Value.
    if (!startRetrieval({})) {
        Q_EMIT contentChanged();
        return true;
    }
    // 1200 keys make three statements, with 500, 500 and 200 keys. Each is restricted anew because
    // the number of keys is part of the request, relying on the one-key probe above. The keys are
    // bound after the declared arguments, and finishRetrieval sorts the rows of all chunks
    // together.
    for (qsizetype from = 0; from < typed.size(); from += kKeysPerStatement) {
        const QList<Value> chunk = typed.mid(from, kKeysPerStatement);
        const std::optional<SqlStatement> statement = m_view->statement.restrictedTo(
            column, columnCount, static_cast<int>(chunk.size()), type);
        if (!selectInto(*statement, m_arguments + chunk)) {
            Q_EMIT contentChanged();
            return true;
        }
    }
    finishRetrieval();
    return true;
}

// Values are compared by their text and returned in the order of their first row; nulls are
// skipped.
QList<Value> DataView::distinctValues(int column) const {
    QList<Value> values;
    QSet<QString> seen;
    for (std::size_t r = 0; r < m_rows.rowCount(); ++r) {
        if (m_rows.isNull(r, column))
            continue;
        Value v = m_rows.value(r, column);
        if (const QString text = v.toText(); !seen.contains(text)) {
            seen.insert(text);
            values.append(std::move(v));
        }
    }
    return values;
}

void DataView::fillDropDownChildren() {
    for (const CompiledObject *object : m_view->dropDownObjects()) {
        Child &child = childFor(*object);
        DataView &lookup = *child.view;
        // Rows fetched by key are always fetched again, as they depend on the values this view
        // holds now. A full list is loaded once and then kept, but one that came back empty is
        // tried again.
        if (!child.keyedRows && lookup.rowCount() > 0)
            continue;  // rows a script put there stay
        lookup.setTransObject(m_transaction);
        // A lookup once handed to a script is no longer restricted to keys. The test comes first,
        // so retrieveKeys is not even called for it.
        child.keyedRows = !child.handedOut &&
                          lookup.retrieveKeys(child.dataColumn, distinctValues(object->column));
        if (!child.keyedRows)
            lookup.retrieve();
        keepChildErrors(lookup);
    }
}

void DataView::retrieveNestedReports() {
    for (Child &child : m_children) {
        // Lookups share m_children with the reports and have been filled already.
        if (child.object->def->type != ViewObject::Type::Report)
            continue;
        QList<Value> values;
        // Row 0 means no row: the expressions see this view's arguments but no columns, which
        // compilation has made sure of.
        for (const Expression &e : child.object->reportArguments)
            values.append(evaluate(e, 0));
        child.view->setTransObject(m_transaction);
        child.view->retrieve(values);
        keepChildErrors(*child.view);
    }
}

// Adds the child's own error and then those it collected from its children, so errors from any
// depth reach the outermost view in one flat list.
void DataView::keepChildErrors(const DataView &child) {
    if (!child.m_lastError.isEmpty())
        m_childErrors.append(child.m_lastError);
    m_childErrors.append(child.m_childErrors);
}

// The signal is connected after setDataObject, so creating a child does not announce a change of
// this view. The child has no QObject parent; the returned pointer is its only owner.
std::unique_ptr<DataView> DataView::makeChildView(const QString &viewName) {
    auto view = std::make_unique<DataView>(m_registry);
    view->setDataObject(viewName);
    view->setTransObject(m_transaction);
    view->setToday(m_today);
    connect(view.get(), &DataView::contentChanged, this, &DataView::contentChanged);
    return view;
}

// Creates the lookup on first use. Children are matched by the address of the compiled object, so
// two objects using the same lookup view each have their own. The object must have a drop-down,
// which is dereferenced without a test.
DataView::Child &DataView::childFor(const CompiledObject &object) {
    for (Child &c : m_children) {
        if (c.object == &object)
            return c;
    }
    const DropDown &dd = *object.def->dropDown;
    Child child{&object, makeChildView(dd.view), -1, -1};
    // Both are column indexes in the lookup's view, not in this one.
    child.dataColumn = child.view->view()->columnIndex(dd.dataColumn);
    child.displayColumn = child.view->view()->columnIndex(dd.displayColumn);
    m_children.push_back(std::move(child));
    return m_children.back();
}

const DataView::Child *DataView::findChild(const CompiledObject &object) const {
    for (const Child &c : m_children) {
        if (c.object == &object)
            return &c;
    }
    return nullptr;
}

// The name may be that of an object or of a column. If the object found has no drop-down, the
// search goes on by column name and takes the first match in band order.
DataView *DataView::getChild(const QString &columnName) {
    if (!m_view)
        return nullptr;
    const CompiledObject *object = m_view->object(columnName);
    if (!object || !object->def->dropDown) {
        object = nullptr;
        for (const CompiledObject *o : m_view->dropDownObjects()) {
            if (o->def->column.compare(columnName, Qt::CaseInsensitive) == 0) {
                object = o;
                break;
            }
        }
    }
    if (!object)
        return nullptr;
    Child &child = childFor(*object);
    // Stays set for the life of the child, so later retrievals load the lookup in full or leave
    // its rows alone.
    child.handedOut = true;
    if (child.keyedRows) {  // a script sees every row of the lookup, not this view's only
        child.keyedRows = false;
        child.view->setTransObject(m_transaction);
        child.view->retrieve();
    }
    return child.view.get();
}

// Never creates the child: the answer is nullptr until a retrieval or getChild has needed this
// lookup.
const DataView *DataView::lookupChild(const CompiledObject &object) const {
    const Child *child = findChild(object);
    return child ? child->view.get() : nullptr;
}

// The cast only gives back the write access that the caller of this non-const overload already
// has.
DataView *DataView::nestedReport(const CompiledObject &object) {
    return const_cast<DataView *>(std::as_const(*this).nestedReport(object));
}

const DataView *DataView::nestedReport(const CompiledObject &object) const {
    if (object.def->type != ViewObject::Type::Report)
        return nullptr;
    const Child *child = findChild(object);
    return child ? child->view.get() : nullptr;
}

// Setting the row that is already current succeeds without a signal. A retrieval assigns the
// current row directly and does not emit rowFocusChanged.
bool DataView::setRow(long row) {
    if (row < 1 || row > rowCount())
        return false;
    if (row != m_currentRow) {
        m_currentRow = row;
        Q_EMIT rowFocusChanged(row);
    }
    return true;
}

// Row 0 stands for all rows. Other rows out of range are ignored without an error or a signal.
void DataView::selectRow(long row, bool flag) {
    if (row == 0) {
        m_selected.assign(m_selected.size(), flag);
    } else if (row >= 1 && row <= rowCount()) {
        m_selected[static_cast<std::size_t>(row - 1)] = flag;
    } else {
        return;
    }
    Q_EMIT selectionChanged();
}

// The range tests must come first, as they guard the index into m_selected.
bool DataView::isSelected(long row) const {
    return row >= 1 && row <= rowCount() && m_selected[static_cast<std::size_t>(row - 1)];
}

QString DataView::contextOf(long row, const QString &column) const {
    return QStringLiteral("%1, linha %2, coluna \"%3\"")
        .arg(m_view ? m_view->name() : QStringLiteral("(sem DataObject)"))
        .arg(row)
        .arg(column);
}

int DataView::columnIndexOf(const QString &column, long row) const {
    requireView();
    const int index = m_view->columnIndex(column);
    if (index < 0)
        throw RuntimeError(contextOf(row, column) + QStringLiteral(": coluna inexistente"));
    return index;
}

// The index counts from 0, but the message adds 1 so that columns are numbered from 1 like rows.
std::size_t DataView::checkedColumn(int columnIndex, long row) const {
    requireView();
    if (columnIndex < 0 || columnIndex >= m_rows.columnCount()) {
        throw RuntimeError(contextOf(row, QString::number(columnIndex + 1)) +
                           QStringLiteral(": coluna inexistente"));
    }
    return static_cast<std::size_t>(columnIndex);
}

// Turns a row number into an index of m_rows and throws for row 0 or one past the end. The column
// only serves the message, so callers without one pass a marker such as "*" or "(group)".
std::size_t DataView::rowIndex(long row, const QString &column) const {
    if (row < 1 || row > rowCount()) {
        throw RuntimeError(contextOf(row, column) +
                           QStringLiteral(": linha fora do intervalo (%1 linhas)").arg(rowCount()));
    }
    return static_cast<std::size_t>(row - 1);
}

void DataView::prefetchAfter(long row) const {
    constexpr long kCellsAhead = 8;  // the cells, then their texts' places nearer the reading
    constexpr long kTextsAhead = 4;
    if (row >= 1) {
        // With row 10 being read, at index 9, this asks for the cells at index 17 and the texts at
        // index 13.
        m_rows.prefetch(static_cast<std::size_t>(row - 1 + kCellsAhead));
        m_rows.prefetchTexts(static_cast<std::size_t>(row - 1 + kTextsAhead));
    }
}

// The column is checked before the row, so when both are wrong the message is about the column.
Value DataView::getItem(long row, const QString &column) const {
    const int c = columnIndexOf(column, row);
    return m_rows.value(rowIndex(row, column), c);
}

Value DataView::getItem(long row, int columnIndex) const {
    const std::size_t c = checkedColumn(columnIndex, row);
    return m_rows.value(rowIndex(row, m_rows.columnName(static_cast<int>(c))), static_cast<int>(c));
}

namespace {

// Null passes whatever kind is wanted, so each typed getter decides for itself what a null
// becomes.
void requireKind(const Value &v, Value::Kind kind, const QString &context, const QString &what) {
    if (!v.isNull() && v.kind() != kind)
        throw RuntimeError(context + QStringLiteral(": a coluna não contém %1").arg(what));
}

}  // namespace

QString DataView::getItemString(long row, const QString &column) const {
    const Value v = getItem(row, column);
    requireKind(v, Value::Kind::String, contextOf(row, column), QStringLiteral("textos"));
    return v.isNull() ? QString() : v.asString();
}

QDateTime DataView::getItemDateTime(long row, const QString &column) const {
    const Value v = getItem(row, column);
    requireKind(v, Value::Kind::DateTime, contextOf(row, column), QStringLiteral("datas e horas"));
    return v.asDateTime();
}

qint64 DataView::getItemNumber(long row, const QString &column) const {
    const Value v = getItem(row, column);
    requireKind(v, Value::Kind::Integer, contextOf(row, column), QStringLiteral("números"));
    return v.asInteger();
}

std::vector<Value> DataView::rowValues(long row) const {
    requireView();
    return m_rows.rowValues(rowIndex(row, QStringLiteral("*")));
}

void DataView::setItem(long row, const QString &column, const Value &value) {
    setItem(row, columnIndexOf(column, row), value);
}

// A value the column's type does not accept throws before the caches are dropped or listeners
// told. The rows are not sorted again, so a changed sort column leaves its row in place.
void DataView::setItem(long row, int columnIndex, const Value &value) {
    const int c = static_cast<int>(checkedColumn(columnIndex, row));
    const QString &name = m_rows.columnName(c);
    if (!m_rows.set(rowIndex(row, name), c, value)) {
        throw RuntimeError(contextOf(row, name) +
                           QStringLiteral(": SetItem de um valor que não é %1")
                               .arg(m_view->columnTypes.at(c).toString()));
    }
    rowsChanged();
    Q_EMIT contentChanged();
}

// Row 0 appends; otherwise the new row goes before the given one. With 5 rows, insertRow(0)
// returns 6 and insertRow(2) returns 2, the number of the new row in each case.
long DataView::insertRow(long row) {
    requireView();
    if (row < 0 || row > rowCount()) {
        throw RuntimeError(QStringLiteral("%1: InsertRow antes da linha %2 (%3 linhas)")
                               .arg(m_view->name())
                               .arg(row)
                               .arg(rowCount()));
    }
    const std::size_t at = row == 0 ? m_rows.rowCount() : static_cast<std::size_t>(row - 1);
    m_rows.insertNullRow(at);
    // The selection has one flag per row and must grow at the same place, or the flags after it
    // would belong to the wrong rows.
    m_selected.insert(m_selected.begin() + static_cast<std::ptrdiff_t>(at), false);
    rowsChanged();
    Q_EMIT contentChanged();
    return static_cast<long>(at + 1);
}

// Returns the outermost group level that starts at this row, counted from 1, or 0 when none does.
// With groups by A and then B, a new B under the same A gives 2, while a new A gives 1 whatever B
// does.
int DataView::groupBreakLevel(long row) const {
    requireView();
    // Called only for its check. It comes before the shortcut for row 1, so that row 1 of an empty
    // view throws.
    rowIndex(row, QStringLiteral("(group)"));
    if (m_view->groups.isEmpty())
        return 0;
    if (row == 1)
        return 1;
    const auto current = static_cast<std::size_t>(row - 1);
    for (qsizetype level = 0; level < m_view->groups.size(); ++level) {
        for (int column : m_view->groups.at(level).by) {
            if (m_rows.compare(current - 1, current, column) != 0)
                return static_cast<int>(level + 1);
        }
    }
    return 0;
}

// Drops what was derived from the rows: the values cached for expressions and the lookup indexes.
// Without this call after a change, evaluate and lookupDisplay could answer from old cells.
void DataView::rowsChanged() {
    m_evalRow.clear();
    m_evalRowOf.clear();
    m_lookupIndexes.clear();
}

void DataView::clearRows() {
    m_rows.clear();
    m_selected.clear();
    m_currentRow = 0;
    rowsChanged();
}

// Reads only the columns the expression uses. m_evalRowOf holds, per column, the row its cached
// value came from, with 0 for none, so two expressions using column 2 of row 7 read the cell once.
// The other entries may belong to other rows, and the buffer is shared: the pointer holds only
// until the next call or rowsChanged().
const std::vector<Value> *DataView::evalRow(long row, const Expression &e) const {
    if (row == 0)
        return nullptr;
    const std::size_t index = rowIndex(row, QStringLiteral("(expression)"));
    const auto columns = static_cast<std::size_t>(m_rows.columnCount());
    m_evalRow.resize(columns);
    m_evalRowOf.resize(columns);
    for (int c : e.columns()) {
        const auto at = static_cast<std::size_t>(c);
        if (m_evalRowOf[at] != row) {
            m_evalRow[at] = m_rows.value(index, c);
            m_evalRowOf[at] = row;
        }
    }
    return &m_evalRow;
}

// An expression without columns never has its row checked, so row 0 or any other number will do.
// One that uses columns throws for a row out of range and gets no row values for row 0.
Value DataView::evaluate(const Expression &e, long row, int page, int pageCount) const {
    requireView();
    EvalContext ctx;
    ctx.row = e.usesRow() ? evalRow(row, e) : nullptr;
    ctx.arguments = &m_arguments;
    ctx.page = page;
    ctx.pageCount = pageCount;
    if (e.usesToday())  // the system date is a system call: read only where it is shown
        ctx.today = today();
    return e.evaluate(ctx);
}

bool DataView::isVisible(const CompiledObject &object, long row, int page, int pageCount) const {
    return !object.visible || isTrue(evaluate(*object.visible, row, page, pageCount));
}

// Runs on the lookup view, called by the view that shows the value. The first call for a data
// column scans all rows into a hash, and later calls are single probes until rowsChanged() drops
// it. Values are matched by their text and not by kind.
std::optional<QString> DataView::lookupDisplay(const Value &stored, int dataColumn,
                                               int displayColumn) const {
    auto index = m_lookupIndexes.find(dataColumn);
    if (index == m_lookupIndexes.end()) {
        QHash<QString, std::size_t> rows;
        rows.reserve(static_cast<qsizetype>(m_rows.rowCount()));
        for (std::size_t r = 0; r < m_rows.rowCount(); ++r) {
            if (m_rows.isNull(r, dataColumn))
                continue;
            const QString key = m_rows.value(r, dataColumn).toText();
            if (!rows.contains(key))  // the first row holding a value is the one shown
                rows.insert(key, r);
        }
        index = m_lookupIndexes.insert(dataColumn, std::move(rows));
    }
    const auto hit = index->constFind(stored.toText());
    // No match is not an error: columnText goes on to the column's format.
    if (hit == index->cend())
        return std::nullopt;
    return m_rows.value(*hit, displayColumn).toText();
}

// The first source that knows the value wins: code table, lookup, format expression, then the
// fixed mask or format. A miss in one falls through to the next, so a code absent from the lookup
// still shows as formatted data. Null is always empty text and reaches none of them.
QString DataView::columnText(long row, const CompiledObject &object, const Value &v) const {
    const ViewObject &def = *object.def;
    if (v.isNull())
        return QString();
    if (!def.codeTable.isEmpty()) {
        const QString stored = v.toText();
        for (const CodeTableEntry &entry : def.codeTable) {
            if (entry.data == stored)
                return entry.display;
        }
    }
    if (def.dropDown) {
        if (const Child *child = findChild(object); child && child->view->rowCount() > 0) {
            if (auto shown =
                    child->view->lookupDisplay(v, child->dataColumn, child->displayColumn)) {
                return *shown;
            }
        }
    }
    if (object.formatExpression) {
        const Value shown = evaluate(*object.formatExpression, row);
        if (!shown.isNull())
            return shown.toText();
    }
    return object.display.apply(v);
}

// Row 0 gives a column object empty text, while a compute is still evaluated, as in a band that
// belongs to no row. Types without text of their own give an empty string.
QString DataView::displayText(long row, const CompiledObject &object, int page,
                              int pageCount) const {
    requireView();
    switch (object.def->type) {
        case ViewObject::Type::Column:
            return row == 0
                       ? QString()
                       : columnText(row, object,
                                    m_rows.value(rowIndex(row, object.def->column), object.column));
        case ViewObject::Type::Compute:
            return object.display.apply(evaluate(*object.compute, row, page, pageCount));
        case ViewObject::Type::Text:
            // Only a named text can have been replaced through setObjectText; the key must be in
            // lower case, as it is stored there.
            return object.def->name.isEmpty()
                       ? object.def->text
                       : m_texts.value(object.def->name.toLower(), object.def->text);
        case ViewObject::Type::Line:
        case ViewObject::Type::Rectangle:
        case ViewObject::Type::Bitmap:
        case ViewObject::Type::Report:
            break;
    }
    return QString();
}

// Tries an object of that name first, then the first object showing a column of that name. An
// unknown column passes -1 on and ends in the same error.
QString DataView::displayText(long row, const QString &columnOrObjectName) const {
    requireView();
    const CompiledObject *object = m_view->object(columnOrObjectName);
    if (!object)
        object = m_view->columnObject(m_view->columnIndex(columnOrObjectName));
    if (!object) {
        throw RuntimeError(contextOf(row, columnOrObjectName) +
                           QStringLiteral(": não há objeto nem objeto de coluna com esse nome"));
    }
    return displayText(row, *object);
}

// Signals only on the change from off to on, once for whatever happened in between. The other
// methods emit contentChanged regardless of the flag, so holding back the drawing is up to the
// listener.
void DataView::setRedraw(bool on) {
    const bool resumed = on && !m_redraw;
    m_redraw = on;
    if (resumed)
        Q_EMIT contentChanged();
}

const CompiledObject &DataView::textObject(const QString &objectName) const {
    requireView();
    const CompiledObject *object = m_view->object(objectName);
    if (!object || object->def->type != ViewObject::Type::Text) {
        throw RuntimeError(
            QStringLiteral("%1: Object.%2.Text: não há objeto de texto com esse nome")
                .arg(m_view->name(), objectName));
    }
    return *object;
}

// The replacement is kept beside the shared compiled view and not in it, so other controls showing
// the view are unaffected. It outlasts retrievals and is dropped by setDataObject.
void DataView::setObjectText(const QString &objectName, const QString &text) {
    const CompiledObject &object = textObject(objectName);
    m_texts.insert(object.def->name.toLower(), text);
    Q_EMIT contentChanged();
}

QString DataView::objectText(const QString &objectName) const {
    const CompiledObject &object = textObject(objectName);
    return m_texts.value(object.def->name.toLower(), object.def->text);
}

// Copies the fields directly, since setDataObject would clear them and create fresh children.
// Children are copied to any depth, and their object pointers stay valid because both sides share
// the compiled view. The transaction is not copied, so a retrieval on the copy fails until it is
// given one. The caches start empty and are built again on demand.
std::unique_ptr<DataView> DataView::snapshot() const {
    auto copy = std::make_unique<DataView>(m_registry);
    copy->m_view = m_view;
    copy->m_rows = m_rows;
    copy->m_selected = m_selected;
    copy->m_currentRow = m_currentRow;
    copy->m_redraw = m_redraw;
    copy->m_arguments = m_arguments;
    copy->m_lastError = m_lastError;
    copy->m_childErrors = m_childErrors;
    copy->m_texts = m_texts;
    copy->m_today = m_today;
    for (const Child &c : m_children) {
        copy->m_children.push_back({c.object, c.view->snapshot(), c.dataColumn, c.displayColumn,
                                    c.handedOut, c.keyedRows});
    }
    return copy;
}

// Fixes the date that expressions see, for existing children as well; those made later get it in
// makeChildView. An invalid date returns to the system's.
void DataView::setToday(QDate d) {
    m_today = d;
    for (Child &c : m_children)
        c.view->setToday(d);
}

QDate DataView::today() const {
    return m_today.isValid() ? m_today : QDate::currentDate();
}

}  // namespace fv
