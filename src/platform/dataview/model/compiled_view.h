#pragma once

#include "platform/dataview/expr/expression.h"
#include "platform/dataview/expr/format.h"
#include "platform/dataview/model/definition.h"
#include "platform/db/statement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace fv {

// A validated definition with every name resolved to an index and every expression parsed.
// Immutable once built; shared by all controls that show the view.
struct CompiledObject {
    const ViewObject *def = nullptr;             // points into CompiledView::definition
    int column = -1;                             // Column objects: index of the result column
    std::optional<Expression> compute;           // Compute objects
    std::optional<Expression> visible;           // per-row visibility
    std::optional<Expression> formatExpression;  // per-row display format
    DisplayFormat display;  // Column and Compute objects: the mask or format values show through
    QList<Expression> reportArguments;  // Report objects
};

struct CompiledBand {
    const Band *def = nullptr;
    QList<CompiledObject> objects;
};

struct CompiledGroup {
    QList<int> by;  // column indexes
    CompiledBand header;
    CompiledBand trailer;
};

struct CompiledSortKey {
    int column = -1;
    bool descending = false;
};

class CompiledView {
  public:
    CompiledView() = default;
    CompiledView(const CompiledView &) = delete;  // objects point into definition
    CompiledView &operator=(const CompiledView &) = delete;

    ViewDefinition definition;
    SqlStatement statement;
    QList<ColumnType> columnTypes;  // per result column, in select order
    QList<CompiledSortKey> sort;
    QList<int> databaseOrder;  // the columns the SELECT's ORDER BY sorts by (orderColumns)
    QList<CompiledGroup> groups;
    CompiledBand header, detail, footer, summary;

    const QString &name() const { return definition.name; }
    int columnIndex(const QString &name) const;  // -1 when absent (case-insensitive)
    // The object by name in any band; nullptr when absent (case-insensitive).
    const CompiledObject *object(const QString &name) const;
    // The first column object showing the column, in band order; nullptr when none.
    const CompiledObject *columnObject(int column) const;
    // All column objects that carry a drop-down, in band order (header, groups, detail,
    // footer, summary).
    QList<const CompiledObject *> dropDownObjects() const { return m_dropDowns; }
    // All report objects, in band order.
    QList<const CompiledObject *> reportObjects() const { return m_reports; }
    // Every band in band order with its field path in the definition ("header",
    // "groups[0].header", "groups[0].trailer", "detail", "footer", "summary").
    void forEachBand(const std::function<void(const QString &, const CompiledBand &)> &f) const;

    // Compiles a definition: resolves every name and parses every expression. A failure names
    // the file, the field and what is wrong.
    static Result<std::shared_ptr<const CompiledView>> compile(ViewDefinition definition);

  private:
    void index();

    QHash<QString, int> m_columns;                     // lower-case name -> index
    QHash<QString, const CompiledObject *> m_objects;  // lower-case name -> object
    QList<const CompiledObject *> m_columnObjects;     // per column: first object showing it
    QList<const CompiledObject *> m_dropDowns;
    QList<const CompiledObject *> m_reports;
    friend class ViewCompiler;
};

// Every definition the build ships, loaded and validated at start.
class ViewRegistry {
  public:
    // Loads every *.json under the directory or resource prefix (":/views"). On the first broken
    // definition fails naming the file, the field and what is wrong.
    Result<void> loadDirectory(const QString &dir);
    // Loads one definition from JSON text (tests); file is used in messages.
    Result<void> loadJson(const QByteArray &json, const QString &file);
    // Checks references between definitions (drop-down and nested views and their columns,
    // argument counts of nested reports). Call after all loads.
    Result<void> validateLinks() const;

    const CompiledView *find(const QString &name) const;  // case-insensitive; nullptr if absent
    QStringList names() const;

  private:
    Result<void> add(ViewDefinition definition);

    QHash<QString, std::shared_ptr<const CompiledView>> m_views;  // key: lower-case name
};

}  // namespace fv
