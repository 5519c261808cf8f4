#include "app/cli/run_script.h"

#include "platform/dataview/export/list_export.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace fv::cli {

namespace {

enum class Takes { Nothing, Row, File };

struct CommandName {
    const char *name;
    RunCommand::Kind kind;
    Takes takes;
};

constexpr CommandName kCommandNames[] = {
    {"print-record", RunCommand::Kind::PrintRecord, Takes::Nothing},
    {"print-report", RunCommand::Kind::PrintReport, Takes::Nothing},
    {"row", RunCommand::Kind::Row, Takes::Row},
    {"double-click", RunCommand::Kind::DoubleClick, Takes::Row},
    {"export", RunCommand::Kind::Export, Takes::File},
};

QJsonArray appended(QJsonArray list, const QJsonArray &more) {
    for (const QJsonValue &v : more)
        list.append(v);
    return list;
}

// Appends the texts as whole numbers; a text that is not one is the error
// "<option> <text>: not <what>".
bool appendNumbers(const QStringList &texts, const QString &option, const QString &what,
                   QJsonArray *out, QString *error) {
    for (const QString &text : texts) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok) {
            *error = QStringLiteral("%1 %2: not %3").arg(option, text, what);
            return false;
        }
        out->append(n);
    }
    return true;
}

// WINDOW=ANSWER into dialogs[WINDOW].
bool appendDialog(const QString &text, QJsonObject *dialogs, QString *error) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0) {
        *error = QStringLiteral("--dialog %1: expected WINDOW=ANSWER").arg(text);
        return false;
    }
    const QString window = text.left(eq).trimmed();
    const QString answer = text.mid(eq + 1).trimmed();
    QJsonValue value;
    if (answer.startsWith(QLatin1Char('{'))) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(answer.toUtf8(), &parseError);
        if (!doc.isObject()) {
            *error = QStringLiteral("--dialog %1: the record is not a JSON object (%2)")
                         .arg(window, parseError.errorString());
            return false;
        }
        value = doc.object();
    } else {
        value = answer;
    }
    QJsonArray list = dialogs->value(window).toArray();
    list.append(value);
    dialogs->insert(window, list);
    return true;
}

}  // namespace

std::optional<RunCommand> RunCommand::parse(const QString &text, QString *error) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? text : text.left(eq);
    for (const CommandName &known : kCommandNames) {
        if (name != QLatin1String(known.name))
            continue;
        RunCommand command;
        command.kind = known.kind;
        const QString value = eq < 0 ? QString() : text.mid(eq + 1);
        switch (known.takes) {
            case Takes::Nothing:
                if (eq < 0)
                    return command;
                *error = QStringLiteral("%1 takes no value").arg(name);
                return std::nullopt;
            case Takes::Row: {
                if (eq < 0) {
                    *error = QStringLiteral("%1: give the row, as %1=N").arg(name);
                    return std::nullopt;
                }
                bool ok = false;
                command.row = value.toLong(&ok);
                if (!ok || command.row < 0) {
                    *error = QStringLiteral("%1: the row must be a whole number from 0").arg(text);
                    return std::nullopt;
                }
                return command;
            }
            case Takes::File:
                if (!exportFormatOf(value)) {
                    *error = QStringLiteral("%1: give the file, as %1=FILE ending in .csv or .xlsx")
                                 .arg(name);
                    return std::nullopt;
                }
                command.file = value;
                return command;
        }
    }
    *error = QStringLiteral(
                 "unknown command '%1' (print-record, print-report, row=N, double-click=N, "
                 "export=FILE)")
                 .arg(text);
    return std::nullopt;
}

QString RunCommand::toString() const {
    for (const CommandName &known : kCommandNames) {
        if (known.kind != kind)
            continue;
        const QString name = QLatin1String(known.name);
        switch (known.takes) {
            case Takes::Nothing:
                return name;
            case Takes::Row:
                return QStringLiteral("%1=%2").arg(name).arg(row);
            case Takes::File:
                return QStringLiteral("%1=%2").arg(name, file);
        }
    }
    return {};
}

std::optional<RunScript> buildRunScript(const QJsonObject &file, const RunAnswers &answers,
                                        QString *error) {
    QJsonObject json = file;
    QStringList commandTexts;
    if (const QJsonValue commands = json.take(QStringLiteral("commands"));
        !commands.isUndefined()) {
        if (!commands.isArray()) {
            *error = QStringLiteral("commands: not a list");
            return std::nullopt;
        }
        for (const QJsonValue &c : commands.toArray()) {
            if (!c.isString()) {
                *error = QStringLiteral("commands: every command is a text");
                return std::nullopt;
            }
            commandTexts.append(c.toString());
        }
    }
    commandTexts += answers.commands;
    // The file's answers are checked as they stand, before the options' are merged into them,
    // so that a bad value of the file is not replaced unseen.
    if (const Result<HostScript> fromFile = HostScript::fromJson(json); !fromFile) {
        *error = QStringLiteral("answers: %1").arg(fromFile.error().toString());
        return std::nullopt;
    }

    if (!answers.today.isEmpty())
        json.insert(QStringLiteral("today"), answers.today);
    QJsonArray boxes;
    if (!appendNumbers(answers.messageBoxes, QStringLiteral("--message-box"),
                       QStringLiteral("a button number"), &boxes, error))
        return std::nullopt;
    if (!boxes.isEmpty())
        json.insert(QStringLiteral("messageBoxes"),
                    appended(json.value(QStringLiteral("messageBoxes")).toArray(), boxes));
    if (!answers.prompts.isEmpty())
        json.insert(QStringLiteral("prompts"),
                    appended(json.value(QStringLiteral("prompts")).toArray(),
                             QJsonArray::fromStringList(answers.prompts)));
    if (!answers.printDialogs.isEmpty())
        json.insert(QStringLiteral("printDialogs"),
                    appended(json.value(QStringLiteral("printDialogs")).toArray(),
                             QJsonArray::fromStringList(answers.printDialogs)));
    QJsonArray steps;
    if (!appendNumbers(answers.cancelProgress, QStringLiteral("--cancel-progress"),
                       QStringLiteral("a number of steps"), &steps, error))
        return std::nullopt;
    if (!steps.isEmpty())
        json.insert(QStringLiteral("cancelProgress"),
                    appended(json.value(QStringLiteral("cancelProgress")).toArray(), steps));
    if (!answers.dialogs.isEmpty()) {
        QJsonObject dialogs = json.value(QStringLiteral("dialogs")).toObject();
        for (const QString &dialog : answers.dialogs) {
            if (!appendDialog(dialog, &dialogs, error))
                return std::nullopt;
        }
        json.insert(QStringLiteral("dialogs"), dialogs);
    }

    RunScript script;
    Result<HostScript> host = HostScript::fromJson(json);
    if (!host) {
        *error = QStringLiteral("answers: %1").arg(host.error().toString());
        return std::nullopt;
    }
    script.host = std::move(*host);
    for (const QString &text : commandTexts) {
        const std::optional<RunCommand> command = RunCommand::parse(text, error);
        if (!command)
            return std::nullopt;
        script.commands.append(*command);
    }
    return script;
}

}  // namespace fv::cli
