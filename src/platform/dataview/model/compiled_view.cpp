/*
 * Builds an immutable CompiledView from a ViewDefinition. CompiledView::compile first moves the
 * definition into the view, because the compiled bands and objects keep pointers into it, then
 * lets a ViewCompiler resolve names and parse expressions section by section. The first problem is
 * thrown as a DefinitionError carrying its field path, and compile turns that into a failed Result
 * that also carries the file. As the last step index() fills the lookup tables with addresses of
 * the compiled objects, so the bands must not change afterwards.
 */
#include "platform/dataview/model/compiled_view.h"

#include "platform/dataview/model/definition_error.h"

namespace fv {

// Turns a read definition into a CompiledView: every name resolved to an index, every
// expression parsed against the view's columns and arguments. Throws DefinitionError.
class ViewCompiler {
  public:
    // Both lambdas capture this, so the scope works only as long as this compiler stays where it
    // is; m_def refers to the definition already stored in the view, not to the caller's copy.
    explicit ViewCompiler(CompiledView &view) : m_view(view), m_def(view.definition) {
        m_scope.column = [this](const QString &name) { return m_def.columnIndex(name); };
        m_scope.argument = [this](const QString &name) { return m_def.argumentIndex(name); };
    }

    // A definition with several faults reports the one met first in this order. index() has to
    // come last: it stores addresses of compiled objects, and appending to a band's list later
    // could move them.
    void run() {
        compileStatement();
        compileSort();
        compileKey();
        m_view.header = compileBand(m_def.header, QStringLiteral("header"));
        for (qsizetype g = 0; g < m_def.groups.size(); ++g) {
            const GroupLevel &level = m_def.groups.at(g);
            const QString path = indexPath(QStringLiteral("groups"), g);
            CompiledGroup group;
            for (qsizetype i = 0; i < level.by.size(); ++i)
                group.by.append(column(level.by.at(i), indexPath(path + QStringLiteral(".by"), i)));
            group.header = compileBand(level.header, path + QStringLiteral(".header"));
            group.trailer = compileBand(level.trailer, path + QStringLiteral(".trailer"));
            m_view.groups.append(std::move(group));
        }
        m_view.detail = compileBand(m_def.detail, QStringLiteral("detail"));
        m_view.footer = compileBand(m_def.footer, QStringLiteral("footer"));
        m_view.summary = compileBand(m_def.summary, QStringLiteral("summary"));
        m_view.index();
    }

  private:
    // The result is never negative, so callers can use it as an index without a test; path only
    // serves the message.
    int column(const QString &name, const QString &path) const {
        const int index = m_def.columnIndex(name);
        if (index < 0)
            throw DefinitionError{path, QStringLiteral("coluna desconhecida \"%1\"").arg(name)};
        return index;
    }

    // The column order is asked of the statement after it has been moved into the view. DataView
    // falls back on databaseOrder when the definition has no sort of its own.
    void compileStatement() {
        auto statement = SqlStatement::compile(m_def.name, m_def.sql, m_def.arguments);
        if (!statement)
            throw DefinitionError{QStringLiteral("sql"), statement.error().toString()};
        m_view.statement = std::move(*statement);
        m_view.databaseOrder =
            m_view.statement.orderColumns(static_cast<int>(m_def.columns.size()));
    }

    void compileSort() {
        for (qsizetype i = 0; i < m_def.sort.size(); ++i) {
            const SortKey &key = m_def.sort.at(i);
            m_view.sort.append({column(key.column, indexPath(QStringLiteral("sort"), i) +
                                                       QStringLiteral(".column")),
                                key.descending});
        }
    }

    // Only a check: the indexes are dropped, and an unknown key column fails here under a path
    // such as update.key[0].
    void compileKey() {
        for (qsizetype i = 0; i < m_def.keyColumns.size(); ++i)
            column(m_def.keyColumns.at(i), indexPath(QStringLiteral("update.key"), i));
    }

    // The message names the object when it has a name; otherwise the path alone has to lead the
    // reader to the field.
    Expression expression(const QString &text, const ViewObject &object,
                          const QString &path) const {
        Result<Expression> parsed = Expression::parse(text, m_scope);
        if (!parsed) {
            const QString who =
                object.name.isEmpty() ? QString() : QStringLiteral("objeto %1: ").arg(object.name);
            throw DefinitionError{path, who + parsed.error().what};
        }
        return std::move(*parsed);
    }

    // Keeps the objects in the order of the definition, which index() relies on to find the first
    // object showing a column.
    CompiledBand compileBand(const Band &band, const QString &path) const {
        CompiledBand compiled;
        compiled.def = &band;
        for (qsizetype i = 0; i < band.objects.size(); ++i)
            compiled.objects.append(
                compileObject(band.objects.at(i), indexPath(path + QStringLiteral(".objects"), i)));
        return compiled;
    }

    // c.column is set for Column objects only and stays -1 for the other types, which is how
    // index() tells them apart.
    CompiledObject compileObject(const ViewObject &o, const QString &path) const {
        CompiledObject c;
        c.def = &o;
        switch (o.type) {
            case ViewObject::Type::Column:
                c.column = column(o.column, path + QStringLiteral(".column"));
                // An edit mask takes precedence; the format counts only where the mask is empty.
                c.display = DisplayFormat(o.editMask.isEmpty() ? o.format : o.editMask);
                if (!o.formatExpression.isEmpty()) {
                    c.formatExpression = expression(o.formatExpression, o,
                                                    path + QStringLiteral(".formatExpression"));
                }
                break;
            case ViewObject::Type::Compute:
                c.compute = expression(o.expression, o, path + QStringLiteral(".expression"));
                c.display = DisplayFormat(o.format);
                break;
            case ViewObject::Type::Report:
                for (qsizetype i = 0; i < o.reportArguments.size(); ++i) {
                    const QString argPath = indexPath(path + QStringLiteral(".arguments"), i);
                    Expression e = expression(o.reportArguments.at(i), o, argPath);
                    // DataView evaluates these arguments with row 0, for which the expression gets
                    // no row values at all, so a column reference is refused here and not at
                    // retrieval.
                    if (e.usesRow()) {
                        throw DefinitionError{argPath,
                                              QStringLiteral("o argumento de um relatório "
                                                             "aninhado é avaliado sem linha e "
                                                             "não pode usar uma coluna")};
                    }
                    c.reportArguments.append(std::move(e));
                }
                break;
            case ViewObject::Type::Text:
            case ViewObject::Type::Line:
            case ViewObject::Type::Rectangle:
            case ViewObject::Type::Bitmap:
                break;
        }
        // Applies to every type. Without a condition the optional stays empty, which
        // DataView::isVisible takes as visible.
        if (!o.visible.isEmpty())
            c.visible = expression(o.visible, o, path + QStringLiteral(".visible"));
        return c;
    }

    CompiledView &m_view;
    const ViewDefinition &m_def;
    ExpressionScope m_scope;
};

Result<std::shared_ptr<const CompiledView>> CompiledView::compile(ViewDefinition definition) {
    auto view = std::make_shared<CompiledView>();
    view->definition = std::move(definition);
    // Runs parallel to definition.columns, so one column index serves both lists.
    for (const ResultColumn &c : view->definition.columns)
        view->columnTypes.append(c.type);
    try {
        ViewCompiler(*view).run();
    } catch (const DefinitionError &e) {
        // Only DefinitionError becomes a failed Result; other exceptions pass through, and the
        // half-built view is released either way.
        return e.in(view->definition.file);
    }
    return std::shared_ptr<const CompiledView>(std::move(view));
}

// Names are stored in lower case to match the lookups below. If two columns or two objects share a
// name, the later one replaces the earlier.
void CompiledView::index() {
    for (int i = 0; i < definition.columns.size(); ++i)
        m_columns.insert(definition.columns.at(i).name.toLower(), i);
    m_columnObjects.fill(nullptr, definition.columns.size());
    forEachBand([this](const QString &, const CompiledBand &band) {
        // The band is const, so the loop does not detach the list, and the addresses kept are
        // those of the objects stored in the view.
        for (const CompiledObject &o : band.objects) {
            if (!o.def->name.isEmpty())
                m_objects.insert(o.def->name.toLower(), &o);
            // Unlike names, the first object wins here: with column 2 shown in both header and
            // detail, the header's object is kept.
            if (o.column >= 0 && !m_columnObjects.at(o.column))
                m_columnObjects[o.column] = &o;
            if (o.def->type == ViewObject::Type::Column && o.def->dropDown)
                m_dropDowns.append(&o);
            if (o.def->type == ViewObject::Type::Report)
                m_reports.append(&o);
        }
    });
}

int CompiledView::columnIndex(const QString &name) const {
    return m_columns.value(name.toLower(), -1);
}

const CompiledObject *CompiledView::object(const QString &name) const {
    return m_objects.value(name.toLower(), nullptr);
}

// Accepts the -1 of columnIndex and answers nullptr, so the two calls can be chained without a
// test between them.
const CompiledObject *CompiledView::columnObject(int column) const {
    return column >= 0 && column < m_columnObjects.size() ? m_columnObjects.at(column) : nullptr;
}

// The order of these calls is what "first" and "band order" mean for the tables index() builds: a
// group's trailer comes before the detail band.
void CompiledView::forEachBand(
    const std::function<void(const QString &, const CompiledBand &)> &f) const {
    f(QStringLiteral("header"), header);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QString path = indexPath(QStringLiteral("groups"), g);
        f(path + QStringLiteral(".header"), groups.at(g).header);
        f(path + QStringLiteral(".trailer"), groups.at(g).trailer);
    }
    f(QStringLiteral("detail"), detail);
    f(QStringLiteral("footer"), footer);
    f(QStringLiteral("summary"), summary);
}

}  // namespace fv
