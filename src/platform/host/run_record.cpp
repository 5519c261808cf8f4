/*
 * Turns what a run did into JSON and takes snapshots of views for it. RunRecord::toJson visits the
 * stored entries in order and hands each to the EntryToJson overload for its type, which writes a
 * "type" key and that entry's fields. printedView copies a view's state while it is being printed,
 * and the copy later comes out through the print entry's "views". listToJson stands apart from the
 * record and reads a live view directly, row by row.
 */
#include "platform/host/run_record.h"

#include "platform/dataview/model/dataview.h"
#include "platform/host/records_json.h"

namespace fv {

namespace {

// Keeps a null string apart from an empty one: a cancelled prompt has a null answer and becomes
// JSON null, while an answer of no characters stays the string "".
QJsonValue textToJson(const QString &s) {
    return s.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}

// The texts become an object keyed by name, so when text objects in two bands share a name, the
// later one replaces the earlier one here, although the list in the PrintedView holds both.
QJsonObject toJson(const PrintedView &printed) {
    QJsonArray arguments;
    for (const Value &v : printed.arguments)
        arguments.append(valueToJson(v));
    QJsonObject texts;
    for (const auto &[name, text] : printed.texts)
        texts.insert(name, text);
    return QJsonObject{{QStringLiteral("view"), printed.view},
                       {QStringLiteral("rows"), static_cast<double>(printed.rows)},
                       {QStringLiteral("arguments"), arguments},
                       {QStringLiteral("texts"), texts},
                       {QStringLiteral("pages"), printed.pages}};
}

QJsonArray intsToJson(const QList<int> &values) {
    QJsonArray out;
    for (int v : values)
        out.append(v);
    return out;
}

// std::visit needs an overload for each alternative of HostRecordEntry, so a new entry type does
// not compile until it has one here. Some fields that do not apply are left out rather than
// written empty, and a reader has to test for those keys.
struct EntryToJson {
    QJsonObject operator()(const FiredEvent &e) const {
        QJsonObject o{{QStringLiteral("type"), QStringLiteral("event")},
                      {QStringLiteral("object"), e.object},
                      {QStringLiteral("event"), e.event},
                      {QStringLiteral("result"), static_cast<double>(e.result)}};
        if (e.runtimeError)
            o.insert(QStringLiteral("runtimeError"), *e.runtimeError);
        return o;
    }
    QJsonObject operator()(const MessageBoxEntry &e) const {
        QJsonObject o{{QStringLiteral("type"), QStringLiteral("messageBox")},
                      {QStringLiteral("title"), e.title},
                      {QStringLiteral("text"), e.text},
                      {QStringLiteral("icon"), toString(e.icon)},
                      {QStringLiteral("buttons"), toString(e.buttons)},
                      {QStringLiteral("defaultButton"), e.defaultButton},
                      {QStringLiteral("answer"), e.answer},
                      {QStringLiteral("refused"), intsToJson(e.refused)},
                      {QStringLiteral("scripted"), e.scripted}};
        if (!e.detail.isEmpty())
            o.insert(QStringLiteral("detail"), e.detail);
        return o;
    }
    // A null "returned" means the window handed back no record. That differs from a cancelled
    // window, for which ScriptedHost stores a record.
    QJsonObject operator()(const DialogEntry &e) const {
        QJsonObject o{{QStringLiteral("type"), QStringLiteral("dialog")},
                      {QStringLiteral("window"), e.window},
                      {QStringLiteral("passed"), toJson(e.passed)},
                      {QStringLiteral("returned"),
                       e.returned ? QJsonValue(toJson(*e.returned)) : QJsonValue(QJsonValue::Null)},
                      {QStringLiteral("refused"), QJsonArray::fromStringList(e.refused)},
                      {QStringLiteral("scripted"), e.scripted}};
        if (!e.shown.isEmpty())
            o.insert(QStringLiteral("shown"), e.shown);
        return o;
    }
    QJsonObject operator()(const PromptEntry &e) const {
        return QJsonObject{{QStringLiteral("type"), QStringLiteral("prompt")},
                           {QStringLiteral("title"), e.title},
                           {QStringLiteral("kind"), e.kind},
                           {QStringLiteral("editMask"), e.editMask},
                           {QStringLiteral("initialText"), e.initialText},
                           {QStringLiteral("answer"), textToJson(e.answer)},
                           {QStringLiteral("refused"), QJsonArray::fromStringList(e.refused)},
                           {QStringLiteral("scripted"), e.scripted}};
    }
    QJsonObject operator()(const PrintEntry &e) const {
        QJsonArray views;
        for (const PrintedView &v : e.views)
            views.append(toJson(v));
        QJsonObject o{{QStringLiteral("type"), QStringLiteral("print")},
                      {QStringLiteral("mode"), toString(e.mode)},
                      {QStringLiteral("title"), e.title},
                      {QStringLiteral("views"), views},
                      {QStringLiteral("outcome"), toString(e.outcome)},
                      {QStringLiteral("pages"), e.pages}};
        // ScriptedHost also numbers the job behind a Print or Record entry, but that number never
        // reaches the caller, so it is written in Job mode only.
        if (e.mode == PrintEntry::Mode::Job)
            o.insert(QStringLiteral("job"), static_cast<double>(e.job));
        if (e.mode == PrintEntry::Mode::Print)
            o.insert(QStringLiteral("cancelDialog"), e.cancelDialog);
        if (e.mode == PrintEntry::Mode::Record)
            o.insert(QStringLiteral("printDialog"), e.printDialog);
        // Which of these three appear depends on how the print ended: a job that was only recorded
        // has none of them, and the error comes with a failed one.
        if (!e.file.isEmpty())
            o.insert(QStringLiteral("file"), e.file);
        if (!e.printer.isEmpty())
            o.insert(QStringLiteral("printer"), e.printer);
        if (!e.error.isEmpty())
            o.insert(QStringLiteral("error"), e.error);
        return o;
    }
    QJsonObject operator()(const ProgressEntry &e) const {
        return QJsonObject{{QStringLiteral("type"), QStringLiteral("progress")},
                           {QStringLiteral("task"), e.task},
                           {QStringLiteral("total"), e.total},
                           {QStringLiteral("done"), e.done},
                           {QStringLiteral("cancelled"), e.cancelled},
                           {QStringLiteral("scripted"), e.scripted}};
    }
    QJsonObject operator()(const RuntimeErrorEntry &e) const {
        return QJsonObject{{QStringLiteral("type"), QStringLiteral("runtimeError")},
                           {QStringLiteral("where"), e.where},
                           {QStringLiteral("message"), e.message}};
    }
    QJsonObject operator()(const StatusEntry &e) const {
        return QJsonObject{{QStringLiteral("type"), QStringLiteral("status")},
                           {QStringLiteral("text"), e.text}};
    }
    QJsonObject operator()(const DbErrorEntry &e) const {
        return QJsonObject{{QStringLiteral("type"), QStringLiteral("dbError")},
                           {QStringLiteral("where"), e.where},
                           {QStringLiteral("error"), e.error}};
    }
    QJsonObject operator()(const WarningEntry &e) const {
        return QJsonObject{{QStringLiteral("type"), QStringLiteral("warning")},
                           {QStringLiteral("where"), e.where},
                           {QStringLiteral("text"), e.text},
                           {QStringLiteral("file"), e.file}};
    }
    // The outcome is not stored but read from the error: an empty error gives "written" and no
    // "error" key, whereas "disk full" gives "failed" together with that text.
    QJsonObject operator()(const ExportEntry &e) const {
        QJsonObject o{{QStringLiteral("type"), QStringLiteral("export")},
                      {QStringLiteral("view"), e.view},
                      {QStringLiteral("file"), e.file},
                      {QStringLiteral("format"), e.format},
                      {QStringLiteral("rows"), static_cast<double>(e.rows)},
                      {QStringLiteral("outcome"),
                       e.error.isEmpty() ? QStringLiteral("written") : QStringLiteral("failed")}};
        if (!e.error.isEmpty())
            o.insert(QStringLiteral("error"), e.error);
        return o;
    }
};

}  // namespace

// The switch has no default, which lets a compiler warn when an enumerator is added without a
// name. The empty string is reached only by a value outside the enumeration.
QString toString(PrintEntry::Mode mode) {
    switch (mode) {
        case PrintEntry::Mode::Print:
            return QStringLiteral("print");
        case PrintEntry::Mode::Record:
            return QStringLiteral("record");
        case PrintEntry::Mode::Job:
            return QStringLiteral("job");
    }
    return {};
}

// A new entry starts as Open, so "open" stays in the record for a job that was neither closed nor
// cancelled by the time it was written out.
QString toString(PrintEntry::Outcome outcome) {
    switch (outcome) {
        case PrintEntry::Outcome::Open:
            return QStringLiteral("open");
        case PrintEntry::Outcome::Printed:
            return QStringLiteral("printed");
        case PrintEntry::Outcome::Recorded:
            return QStringLiteral("recorded");
        case PrintEntry::Outcome::Cancelled:
            return QStringLiteral("cancelled");
        case PrintEntry::Outcome::Failed:
            return QStringLiteral("failed");
    }
    return {};
}

// Leaves the page count at 0, because it is known only once the print has laid the view out;
// PrintDataWindowWithBookmark fills it in. A view without a compiled definition gets no texts.
PrintedView printedView(const DataView &view) {
    PrintedView printed;
    printed.view = view.dataObject();
    printed.rows = view.rowCount();
    printed.arguments = view.retrievalArguments();
    if (const CompiledView *compiled = view.view()) {
        compiled->forEachBand([&](const QString &, const CompiledBand &band) {
            for (const CompiledObject &object : band.objects) {
                // Unnamed texts are skipped, since both the lookup and the JSON key need a name.
                // The text is asked of the view rather than read from the definition, to record it
                // as it is at this moment.
                if (object.def->type == ViewObject::Type::Text && !object.def->name.isEmpty())
                    printed.texts.append({object.def->name, view.objectText(object.def->name)});
            }
        });
    }
    return printed;
}

QJsonArray RunRecord::toJson() const {
    QJsonArray out;
    for (const HostRecordEntry &entry : m_entries)
        out.append(std::visit(EntryToJson{}, entry));
    return out;
}

QJsonObject listToJson(const DataView &view) {
    QJsonObject list{{QStringLiteral("view"), view.dataObject()},
                     {QStringLiteral("rowCount"), static_cast<double>(view.rowCount())},
                     {QStringLiteral("currentRow"), static_cast<double>(view.getRow())}};
    // Without a compiled definition there are no columns to name, so the result has no "rows" key
    // at all; a compiled view with no rows gets an empty array.
    const CompiledView *compiled = view.view();
    if (!compiled)
        return list;
    QList<std::pair<QString, const CompiledObject *>> shown;
    for (const CompiledObject &object : compiled->detail.objects) {
        const ViewObject::Type type = object.def->type;
        if (type != ViewObject::Type::Column && type != ViewObject::Type::Compute)
            continue;
        // An object's own name wins. An unnamed one borrows the name of its result column: with
        // column 2 it takes columns.at(2), the third one. The test for a negative index keeps at()
        // from being called for an object without a column, which stays with its empty name.
        const QString name = !object.def->name.isEmpty() || object.column < 0
                                 ? object.def->name
                                 : compiled->definition.columns.at(object.column).name;
        shown.append({name, &object});
    }
    QJsonArray rows;
    // Rows are counted from 1 up to and including rowCount(), whereas columns and the values from
    // rowValues() are counted from 0.
    for (long r = 1; r <= view.rowCount(); ++r) {
        QJsonObject stored;
        const std::vector<Value> values = view.rowValues(r);
        for (int c = 0; c < compiled->definition.columns.size(); ++c)
            stored.insert(compiled->definition.columns.at(c).name,
                          valueToJson(values.at(static_cast<std::size_t>(c))));
        // "stored" covers every result column, shown or not, while "display" holds only the
        // objects chosen above. One column can have different keys in the two when its object has
        // a name of its own.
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

}  // namespace fv
