#include "app/cli/run_record.h"

#include "platform/dataview/model/dataview.h"
#include "platform/host/records_json.h"

#include <QJsonArray>

namespace fv::cli {

QJsonObject listToJson(const DataView &view) {
    QJsonObject list{{QStringLiteral("view"), view.dataObject()},
                     {QStringLiteral("rowCount"), static_cast<double>(view.rowCount())},
                     {QStringLiteral("currentRow"), static_cast<double>(view.getRow())}};
    const CompiledView *compiled = view.view();
    if (!compiled)
        return list;
    QList<std::pair<QString, const CompiledObject *>> shown;
    for (const CompiledObject &object : compiled->detail.objects) {
        const ViewObject::Type type = object.def->type;
        if (type != ViewObject::Type::Column && type != ViewObject::Type::Compute)
            continue;
        const QString name = !object.def->name.isEmpty() || object.column < 0
                                 ? object.def->name
                                 : compiled->definition.columns.at(object.column).name;
        shown.append({name, &object});
    }
    QJsonArray rows;
    for (long r = 1; r <= view.rowCount(); ++r) {
        QJsonObject stored;
        const std::vector<Value> values = view.rowValues(r);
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

}  // namespace fv::cli
