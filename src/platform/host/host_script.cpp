/*
 * Turns the JSON of a scripted run into a HostScript. fromJson first refuses unknown fields, then
 * reads each known field into a local script; the first wrong value ends the reading with an Error
 * that names its place, so no half-read script is returned. readList serves the four plain lists,
 * and readDialogAnswers the lists held per window under dialogs.
 */
#include "platform/host/host_script.h"

#include "platform/host/records_json.h"

#include <QJsonArray>
#include <QStringList>

namespace fv {

namespace {

// Appends the answers of one window to out, in order. It stops at the first wrong one, with those
// before it already appended, so on an Error the caller must not use out.
Result<void> readDialogAnswers(const QJsonValue &value, const QString &window,
                               QList<HostScript::DialogAnswer> &out) {
    if (!value.isArray())
        return Error{QStringLiteral("dialogs.%1").arg(window), QStringLiteral("não é uma lista")};
    const QJsonArray answers = value.toArray();
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const QJsonValue answer = answers.at(i);
        // Places count from 1: the second answer of a window w is named dialogs.w[2].
        const QString field = QStringLiteral("dialogs.%1[%2]").arg(window).arg(i + 1);
        HostScript::DialogAnswer parsed;
        if (answer.isObject()) {
            const Result<s_parms> record = parmsFromJson(answer.toObject());
            if (!record)
                return Error{field + QStringLiteral(".") + record.error().where,
                             record.error().what};
            parsed.kind = HostScript::DialogAnswer::Kind::Record;
            parsed.record = *record;
        } else if (answer == QJsonValue(QStringLiteral("cancel"))) {
            parsed.kind = HostScript::DialogAnswer::Kind::Cancel;
        } else if (answer == QJsonValue(QStringLiteral("none"))) {
            parsed.kind = HostScript::DialogAnswer::Kind::None;
        } else {
            return Error{field, QStringLiteral("esperado um registro, \"cancel\" ou \"none\"")};
        }
        out.append(parsed);
    }
    return {};
}

// The field's list, empty when the field is absent.
Result<QJsonArray> readList(const QJsonObject &json, const QString &field) {
    // An explicit null is not undefined, so it is refused below as not a list instead of passing
    // for an absent field.
    const QJsonValue value = json.value(field);
    if (value.isUndefined())
        return QJsonArray();
    if (!value.isArray())
        return Error{field, QStringLiteral("não é uma lista")};
    return value.toArray();
}

}  // namespace

Result<HostScript> HostScript::fromJson(const QJsonObject &json) {
    static const QStringList known{
        QStringLiteral("today"),        QStringLiteral("messageBoxes"),
        QStringLiteral("dialogs"),      QStringLiteral("prompts"),
        QStringLiteral("printDialogs"), QStringLiteral("cancelProgress")};
    for (const QString &key : json.keys()) {
        // A misspelt field would otherwise be ignored, and the run would go on with the default
        // answers in its place.
        if (!known.contains(key))
            return Error{key, QStringLiteral("campo desconhecido")};
    }
    HostScript script;
    if (const QJsonValue today = json.value(QStringLiteral("today")); !today.isUndefined()) {
        // A value that is not a string reads as an empty text, which is no valid date, so it is
        // refused by the same check.
        const QDate d = QDate::fromString(today.toString(), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return Error{QStringLiteral("today"),
                         QStringLiteral("data inválida (esperado aaaa-mm-dd)")};
        script.today = d;
    }
    const auto item = [](const char *field, qsizetype i) {
        return QStringLiteral("%1[%2]").arg(QLatin1String(field)).arg(i + 1);
    };
    Result<QJsonArray> list = readList(json, QStringLiteral("messageBoxes"));
    if (!list)
        return list.error();
    for (qsizetype i = 0; i < list->size(); ++i) {
        // Both 1.5 and the text "2" become 0 here and are refused, since buttons count from 1.
        const int button = list->at(i).toInt(0);  // 0 for what is not a whole number
        if (button < 1)
            return Error{item("messageBoxes", i), QStringLiteral("não é um número de botão")};
        script.messageBoxes.append(button);
    }
    list = readList(json, QStringLiteral("prompts"));
    if (!list)
        return list.error();
    for (qsizetype i = 0; i < list->size(); ++i) {
        // The kind is checked first because toString gives a null QString for a number, which
        // would then pass for the user cancelling.
        if (!list->at(i).isString() && !list->at(i).isNull())
            return Error{item("prompts", i), QStringLiteral("não é um texto nem null")};
        script.prompts.append(list->at(i).isNull() ? QString() : list->at(i).toString());
    }
    list = readList(json, QStringLiteral("printDialogs"));
    if (!list)
        return list.error();
    for (qsizetype i = 0; i < list->size(); ++i) {
        const QString answer = list->at(i).toString();
        if (answer != QLatin1String("print") && answer != QLatin1String("cancel"))
            return Error{item("printDialogs", i),
                         QStringLiteral("esperado \"print\" ou \"cancel\"")};
        script.printDialogs.append(answer == QLatin1String("print"));
    }
    list = readList(json, QStringLiteral("cancelProgress"));
    if (!list)
        return list.error();
    for (qsizetype i = 0; i < list->size(); ++i) {
        // Here 0 is a valid step, cancelling before any is done, so the value for a wrong entry
        // has to be negative.
        const int step = list->at(i).toInt(-1);  // -1 for what is not a whole number
        if (step < 0)
            return Error{item("cancelProgress", i),
                         QStringLiteral("esperado um número de passos a partir de 0")};
        script.cancelProgress.append(step);
    }
    if (const QJsonValue dialogs = json.value(QStringLiteral("dialogs")); !dialogs.isUndefined()) {
        if (!dialogs.isObject())
            return Error{QStringLiteral("dialogs"), QStringLiteral("não é um objeto")};
        const QJsonObject byWindow = dialogs.toObject();
        for (auto it = byWindow.begin(); it != byWindow.end(); ++it) {
            // Windows are kept under lower-case names, so keys that differ only in case add to one
            // list, while an error still names the key as the JSON spells it.
            QList<DialogAnswer> &answers = script.dialogs[it.key().toLower()];
            if (const Result<void> read = readDialogAnswers(it.value(), it.key(), answers); !read)
                return read.error();
        }
    }
    return script;
}
}  // namespace fv
