/*
 * Turns the outcome of a run into JSON: the rows of a data view, and the host's entries with the
 * exports set among them. Each row is given twice, as the stored value of every column and as the
 * text shown by the column and compute objects of the detail band.
 */
#include "app/cli/run_record.h"

#include "platform/dataview/model/dataview.h"
#include "platform/host/records_json.h"

#include <QJsonArray>

namespace fv::cli {

QJsonObject listToJson(const DataView &view) {
    // The counts are cast because QJsonValue has no constructor for long, and the call would be
    // ambiguous.
    QJsonObject list{{QStringLiteral("view"), view.dataObject()},
                     {QStringLiteral("rowCount"), static_cast<double>(view.rowCount())},
                     {QStringLiteral("currentRow"), static_cast<double>(view.getRow())}};
    const CompiledView *compiled = view.view();
    // Without a compiled view the "rows" key is left out, which differs from the empty array of a
    // view with no rows.
    if (!compiled)
        return list;
    QList<std::pair<QString, const CompiledObject *>> shown;
    for (const CompiledObject &object : compiled->detail.objects) {
        const ViewObject::Type type = object.def->type;
        if (type != ViewObject::Type::Column && type != ViewObject::Type::Compute)
            continue;
        // An unnamed object takes the name of its column. With no column either, where the index
        // is negative, the name stays empty and at() is not called.
        const QString name = !object.def->name.isEmpty() || object.column < 0
                                 ? object.def->name
                                 : compiled->definition.columns.at(object.column).name;
        // Points into the compiled view, which must not change until the rows are done.
        shown.append({name, &object});
    }
    QJsonArray rows;
    for (long r = 1; r <= view.rowCount(); ++r) {
        QJsonObject stored;
        const std::vector<Value> values = view.rowValues(r);
        // The values are matched to the columns by index.
        for (int c = 0; c < compiled->definition.columns.size(); ++c)
            stored.insert(compiled->definition.columns.at(c).name,
                          valueToJson(values.at(static_cast<std::size_t>(c))));
        QJsonObject display;
        for (const auto &[name, object] : shown)
            display.insert(name, view.displayText(r, *object));
        rows.append(QJsonObject{{QStringLiteral("row"), static_cast<double>(r)},
                                {QStringLiteral("selected"), view.isSelected(r)},
                                {QStringLiteral("stored"), stored},
                                {QStringLiteral("display"), display}});
    }
    list.insert(QStringLiteral("rows"), rows);
    return list;
}

QJsonObject exportToJson(const ExportRecord &record) {
    QJsonObject o{{QStringLiteral("type"), QStringLiteral("export")},
                  {QStringLiteral("view"), record.view},
                  {QStringLiteral("file"), record.file},
                  {QStringLiteral("format"), record.format},
                  {QStringLiteral("rows"), static_cast<double>(record.rows)},
                  {QStringLiteral("outcome"),
                   record.error.isEmpty() ? QStringLiteral("written") : QStringLiteral("failed")}};
    if (!record.error.isEmpty())
        o.insert(QStringLiteral("error"), record.error);
    return o;
}

QJsonArray entriesWithExports(const QJsonArray &hostEntries, const QList<ExportRecord> &exports) {
    QJsonArray entries;
    qsizetype next = 0;
    // Runs one step past the last entry to take in exports made after it. With entries A and B and
    // an export whose after is 1, the result is A, export, B. The exports must be in order of
    // after, since next only moves forward; perform() appends them as they happen.
    for (qsizetype i = 0; i <= hostEntries.size(); ++i) {
        for (; next < exports.size() && exports[next].after == static_cast<std::size_t>(i); ++next)
            entries.append(exportToJson(exports[next]));
        if (i < hostEntries.size())
            entries.append(hostEntries[i]);
    }
    return entries;
}

}  // namespace fv::cli
