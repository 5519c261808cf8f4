/*
 * Turns the JSON of a script file and the answers given as options into one RunScript.
 * buildRunScript sets the commands aside, has HostScript::fromJson check the file's own answers,
 * appends those of the options and has the merged object read again. The command texts go through
 * RunCommand::parse last. The first wrong value ends the work with an Error, so a caller never
 * gets half a script. One table of command names serves both parse and toString, which keeps the
 * two in step.
 */
#include "app/cli/run_script.h"

#include "platform/dataview/export/list_export.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace fv::cli {

namespace {

// What may follow the = of a command. It decides how parse reads the value and whether toString
// writes one.
enum class Takes { Nothing, Row, File };

struct CommandName {
    const char *name;
    RunCommand::Kind kind;
    Takes takes;
};

// A new kind of command needs a row here: without one, parse reports its name as unknown and
// toString gives an empty text.
constexpr CommandName kCommandNames[] = {
    {"print-record", RunCommand::Kind::PrintRecord, Takes::Nothing},
    {"print-report", RunCommand::Kind::PrintReport, Takes::Nothing},
    {"row", RunCommand::Kind::Row, Takes::Row},
    {"double-click", RunCommand::Kind::DoubleClick, Takes::Row},
    {"export", RunCommand::Kind::Export, Takes::File},
};

// list is a copy, so the caller's array is unchanged. The file's [1] and the options' [2, 3] give
// [1, 2, 3], which leaves the file's answers to be used first.
QJsonArray appended(QJsonArray list, const QJsonArray &more) {
    for (const QJsonValue &v : more)
        list.append(v);
    return list;
}

// The texts as whole numbers; a text that is not one is the Error "<option> <text>: não é
// <what>".
Result<QJsonArray> numbers(const QStringList &texts, const QString &option, const QString &what) {
    QJsonArray out;
    for (const QString &text : texts) {
        bool ok = false;
        const int n = text.toInt(&ok);
        // Fails for an empty text, for letters or a fraction, and for a number too large for int.
        // A negative number passes; the range is left to HostScript::fromJson.
        if (!ok)
            return Error{QStringLiteral("%1 %2").arg(option, text),
                         QStringLiteral("não é %1").arg(what)};
        out.append(n);
    }
    return out;
}

// WINDOW=ANSWER into dialogs[WINDOW].
Result<void> appendDialog(const QString &text, QJsonObject *dialogs) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    // Refuses both a text without = and one that starts with it, which would name no window. The
    // split is at the first =, so the answer may contain more of them.
    if (eq <= 0)
        return Error{QStringLiteral("--dialog %1").arg(text),
                     QStringLiteral("esperado JANELA=RESPOSTA")};
    const QString window = text.left(eq).trimmed();
    const QString answer = text.mid(eq + 1).trimmed();
    QJsonValue value;
    // Only an answer that starts with a brace is parsed as JSON. Anything else, such as cancel,
    // goes on as plain text for HostScript::fromJson to judge.
    if (answer.startsWith(QLatin1Char('{'))) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(answer.toUtf8(), &parseError);
        if (!doc.isObject())
            return Error{QStringLiteral("--dialog %1").arg(window),
                         QStringLiteral("o registro não é um objeto JSON (%1)")
                             .arg(parseError.errorString())};
        value = doc.object();
    } else {
        value = answer;
    }
    // value returns a copy, so the longer list has to be inserted again. A window not seen before
    // reads as an empty array, and a repeated one collects its answers in order.
    QJsonArray list = dialogs->value(window).toArray();
    list.append(value);
    dialogs->insert(window, list);
    return {};
}

// The host script's failure, under the answers it was reading.
Error inAnswers(const Error &error) {
    return Error{QStringLiteral("respostas"), error.toString()};
}

}  // namespace

Result<RunCommand> RunCommand::parse(const QString &text) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    // A missing = and an empty value are kept apart: "row" is told to give a row, "row=" fails as
    // a number, and "print-record=" is refused because even an empty value counts as one.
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
                return Error{name, QStringLiteral("não recebe valor")};
            case Takes::Row: {
                if (eq < 0)
                    return Error{name, QStringLiteral("dê a linha, como %1=N").arg(name)};
                bool ok = false;
                command.row = value.toLong(&ok);
                // row=0 is accepted, row=-1 and row=x are not. Whether the list has that many rows
                // is known only when the command runs.
                if (!ok || command.row < 0)
                    return Error{
                        text, QStringLiteral("a linha deve ser um número inteiro a partir de 0")};
                return command;
            }
            case Takes::File:
                if (!exportFormatOf(value))
                    return Error{name, QStringLiteral("dê o arquivo, como %1=ARQUIVO terminado em "
                                                      ".csv ou .xlsx")
                                           .arg(name)};
                command.file = value;
                return command;
        }
    }
    return Error{text, QStringLiteral("comando desconhecido (print-record, print-report, row=N, "
                                      "double-click=N, export=ARQUIVO)")};
}

QString RunCommand::toString() const {
    // Writes the command from its parsed values, not from the text that was given: row=02 comes
    // back as row=2.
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
                // Both texts go into a single arg call, so a %1 or %2 inside the file name is not
                // taken for a placeholder.
                return QStringLiteral("%1=%2").arg(name, file);
        }
    }
    return {};
}

Result<RunScript> buildRunScript(const QJsonObject &file, const RunAnswers &answers) {
    QJsonObject json = file;
    QStringList commandTexts;
    // take also removes the field, so HostScript::fromJson sees only the fields of the host. An
    // absent field means no commands; a null one is present but is no list, and fails.
    if (const QJsonValue commands = json.take(QStringLiteral("commands"));
        !commands.isUndefined()) {
        if (!commands.isArray())
            return Error{QStringLiteral("commands"), QStringLiteral("não é uma lista")};
        for (const QJsonValue &c : commands.toArray()) {
            if (!c.isString())
                return Error{QStringLiteral("commands"), QStringLiteral("cada comando é um texto")};
            commandTexts.append(c.toString());
        }
    }
    commandTexts += answers.commands;
    // The file's answers are checked as they stand, before the options' are merged into them,
    // so that a bad value of the file is not replaced unseen.
    if (const Result<HostScript> fromFile = HostScript::fromJson(json); !fromFile)
        return inAnswers(fromFile.error());

    // The date is a single value, so the option replaces the file's instead of being appended to
    // it.
    if (!answers.today.isEmpty())
        json.insert(QStringLiteral("today"), answers.today);
    const Result<QJsonArray> boxes = numbers(answers.messageBoxes, QStringLiteral("--message-box"),
                                             QStringLiteral("um número de botão"));
    if (!boxes)
        return boxes.error();
    if (!boxes->isEmpty())
        json.insert(QStringLiteral("messageBoxes"),
                    appended(json.value(QStringLiteral("messageBoxes")).toArray(), *boxes));
    if (!answers.prompts.isEmpty())
        json.insert(QStringLiteral("prompts"),
                    appended(json.value(QStringLiteral("prompts")).toArray(),
                             QJsonArray::fromStringList(answers.prompts)));
    if (!answers.printDialogs.isEmpty())
        json.insert(QStringLiteral("printDialogs"),
                    appended(json.value(QStringLiteral("printDialogs")).toArray(),
                             QJsonArray::fromStringList(answers.printDialogs)));
    const Result<QJsonArray> steps =
        numbers(answers.cancelProgress, QStringLiteral("--cancel-progress"),
                QStringLiteral("um número de passos"));
    if (!steps)
        return steps.error();
    if (!steps->isEmpty())
        json.insert(QStringLiteral("cancelProgress"),
                    appended(json.value(QStringLiteral("cancelProgress")).toArray(), *steps));
    if (!answers.dialogs.isEmpty()) {
        QJsonObject dialogs = json.value(QStringLiteral("dialogs")).toObject();
        for (const QString &dialog : answers.dialogs) {
            if (const Result<void> added = appendDialog(dialog, &dialogs); !added)
                return added.error();
        }
        json.insert(QStringLiteral("dialogs"), dialogs);
    }

    RunScript script;
    // This second reading covers the answers that came from the options, which the first one could
    // not see.
    Result<HostScript> host = HostScript::fromJson(json);
    if (!host)
        return inAnswers(host.error());
    script.host = std::move(*host);
    for (const QString &text : commandTexts) {
        const Result<RunCommand> command = RunCommand::parse(text);
        if (!command)
            return command.error();
        script.commands.append(*command);
    }
    return script;
}

}  // namespace fv::cli
