// A run's script file (the host's answers, with the dialogs' records, and the commands), and
// the same input as a --dialog WINDOW=ANSWER option and as a command option.
// Properties: a dialog record written as JSON reads back as the same record, and a command
// written as text reads back as the same command.

#include "app/cli/run_script.h"
#include "fuzz_input.h"
#include "platform/host/records_json.h"

#include <QJsonDocument>

namespace {

void requireRoundTrips(const fv::cli::RunScript &script) {
    for (const QList<fv::HostScript::DialogAnswer> &answers : script.host.dialogs) {
        for (const fv::HostScript::DialogAnswer &answer : answers) {
            if (answer.kind != fv::HostScript::DialogAnswer::Kind::Record)
                continue;
            const QJsonObject written = fv::toJson(answer.record);
            const fv::Result<fv::s_parms> again = fv::parmsFromJson(written);
            fv::fuzz::require(again && fv::toJson(*again) == written,
                              "a dialog record reads back as written",
                              QString::fromUtf8(QJsonDocument(written).toJson()) +
                                  (again ? QString() : again.error().toString()));
        }
    }
    for (const fv::cli::RunCommand &command : script.commands) {
        const fv::Result<fv::cli::RunCommand> again =
            fv::cli::RunCommand::parse(command.toString());
        fv::fuzz::require(again && again->toString() == command.toString(),
                          "a command reads back as written",
                          command.toString() + (again ? QString() : again.error().toString()));
    }
}

void build(const QJsonObject &file, const fv::cli::RunAnswers &answers) {
    if (const fv::Result<fv::cli::RunScript> script = fv::cli::buildRunScript(file, answers))
        requireRoundTrips(*script);
    else
        fv::fuzz::require(!script.error().what.isEmpty(), "a refused script says what is wrong");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QJsonDocument document = QJsonDocument::fromJson(fv::fuzz::bytesOf(data, size));
    if (document.isObject())
        build(document.object(), {});
    const QString text = fv::fuzz::textOf(data, size);
    fv::cli::RunAnswers dialog;
    dialog.dialogs = {text};
    build({}, dialog);
    fv::cli::RunAnswers command;
    command.commands = {text};
    build({}, command);
    return 0;
}
