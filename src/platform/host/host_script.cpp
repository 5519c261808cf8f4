#include "platform/host/host_script.h"

#include "platform/host/records_json.h"

#include <QJsonArray>
#include <QStringList>

namespace fv {

namespace {

bool readDialogAnswers(const QJsonValue &value, const QString &window,
                       QList<HostScript::DialogAnswer> &out, QString *error) {
    if (!value.isArray()) {
        *error = QStringLiteral("dialogs.%1: não é uma lista").arg(window);
        return false;
    }
    const QJsonArray answers = value.toArray();
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const QJsonValue answer = answers.at(i);
        const QString field = QStringLiteral("dialogs.%1[%2]").arg(window).arg(i + 1);
        HostScript::DialogAnswer parsed;
        if (answer.isObject()) {
            QString recordError;
            const std::optional<s_parms> record = parmsFromJson(answer.toObject(), &recordError);
            if (!record) {
                *error = field + QStringLiteral(".") + recordError;
                return false;
            }
            parsed.kind = HostScript::DialogAnswer::Kind::Record;
            parsed.record = *record;
        } else if (answer == QJsonValue(QStringLiteral("cancel"))) {
            parsed.kind = HostScript::DialogAnswer::Kind::Cancel;
        } else if (answer == QJsonValue(QStringLiteral("none"))) {
            parsed.kind = HostScript::DialogAnswer::Kind::None;
        } else {
            *error = field + QStringLiteral(": esperado um registro, \"cancel\" ou \"none\"");
            return false;
        }
        out.append(parsed);
    }
    return true;
}

bool readList(const QJsonObject &json, const QString &field, QJsonArray *out, QString *error) {
    const QJsonValue value = json.value(field);
    if (value.isUndefined())
        return true;
    if (!value.isArray()) {
        *error = field + QStringLiteral(": não é uma lista");
        return false;
    }
    *out = value.toArray();
    return true;
}

}  // namespace

std::optional<HostScript> HostScript::fromJson(const QJsonObject &json, QString *error) {
    static const QStringList known{
        QStringLiteral("today"),        QStringLiteral("messageBoxes"),
        QStringLiteral("dialogs"),      QStringLiteral("prompts"),
        QStringLiteral("printDialogs"), QStringLiteral("cancelProgress")};
    for (const QString &key : json.keys()) {
        if (!known.contains(key)) {
            *error = key + QStringLiteral(": campo desconhecido");
            return std::nullopt;
        }
    }
    HostScript script;
    if (const QJsonValue today = json.value(QStringLiteral("today")); !today.isUndefined()) {
        const QDate d = QDate::fromString(today.toString(), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) {
            *error = QStringLiteral("today: data inválida (esperado aaaa-mm-dd)");
            return std::nullopt;
        }
        script.today = d;
    }
    QJsonArray list;
    if (!readList(json, QStringLiteral("messageBoxes"), &list, error))
        return std::nullopt;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const int button = list.at(i).toInt(0);  // 0 for what is not a whole number
        if (button < 1) {
            *error = QStringLiteral("messageBoxes[%1]: não é um número de botão").arg(i + 1);
            return std::nullopt;
        }
        script.messageBoxes.append(button);
    }
    list = {};
    if (!readList(json, QStringLiteral("prompts"), &list, error))
        return std::nullopt;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).isString() && !list.at(i).isNull()) {
            *error = QStringLiteral("prompts[%1]: não é um texto nem null").arg(i + 1);
            return std::nullopt;
        }
        script.prompts.append(list.at(i).isNull() ? QString() : list.at(i).toString());
    }
    list = {};
    if (!readList(json, QStringLiteral("printDialogs"), &list, error))
        return std::nullopt;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString answer = list.at(i).toString();
        if (answer != QLatin1String("print") && answer != QLatin1String("cancel")) {
            *error =
                QStringLiteral("printDialogs[%1]: esperado \"print\" ou \"cancel\"").arg(i + 1);
            return std::nullopt;
        }
        script.printDialogs.append(answer == QLatin1String("print"));
    }
    list = {};
    if (!readList(json, QStringLiteral("cancelProgress"), &list, error))
        return std::nullopt;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const int step = list.at(i).toInt(-1);  // -1 for what is not a whole number
        if (step < 0) {
            *error =
                QStringLiteral("cancelProgress[%1]: esperado um número de passos a partir de 0")
                    .arg(i + 1);
            return std::nullopt;
        }
        script.cancelProgress.append(step);
    }
    if (const QJsonValue dialogs = json.value(QStringLiteral("dialogs")); !dialogs.isUndefined()) {
        if (!dialogs.isObject()) {
            *error = QStringLiteral("dialogs: não é um objeto");
            return std::nullopt;
        }
        const QJsonObject byWindow = dialogs.toObject();
        for (auto it = byWindow.begin(); it != byWindow.end(); ++it) {
            QList<DialogAnswer> &answers = script.dialogs[it.key().toLower()];
            if (!readDialogAnswers(it.value(), it.key(), answers, error))
                return std::nullopt;
        }
    }
    return script;
}
}  // namespace fv
