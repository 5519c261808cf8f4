#include "app/cli/run_script.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace fv::cli {
namespace {

struct CommandCase {
    const char *text;
    bool valid;
    // Compared only when valid is true; in the rejected rows kind and row are mere fillers.
    RunCommand::Kind kind;
    // The number after the equals sign for row and double-click, and 0 for commands that carry
    // none.
    long row;
};

void PrintTo(const CommandCase &c, std::ostream *os) {
    *os << c.text;
}

class RunCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(RunCommandTest, Parses) {
    const CommandCase &c = GetParam();
    const Result<RunCommand> command = RunCommand::parse(QString::fromUtf8(c.text));
    ASSERT_EQ(command.ok(), c.valid) << (command ? "" : command.error().toString().toStdString());
    if (!c.valid) {
        EXPECT_FALSE(command.error().toString().isEmpty());
        return;
    }
    EXPECT_EQ(command->kind, c.kind);
    EXPECT_EQ(command->row, c.row);
    EXPECT_EQ(command->toString(), QString::fromUtf8(c.text));
}

// The accepted rows mark the edges: 0 is a valid row and -1 is not. A command that needs a value
// is refused without one ("row", "export"), and one that takes none is refused with one
// ("print-record=1"). Export accepts the xlsx and csv endings but not pdf.
INSTANTIATE_TEST_SUITE_P(
    Commands, RunCommandTest,
    ::testing::Values(CommandCase{"print-record", true, RunCommand::Kind::PrintRecord, 0},
                      CommandCase{"print-report", true, RunCommand::Kind::PrintReport, 0},
                      CommandCase{"row=3", true, RunCommand::Kind::Row, 3},
                      CommandCase{"double-click=0", true, RunCommand::Kind::DoubleClick, 0},
                      CommandCase{"row", false, RunCommand::Kind::Row, 0},
                      CommandCase{"row=-1", false, RunCommand::Kind::Row, 0},
                      CommandCase{"row=x", false, RunCommand::Kind::Row, 0},
                      CommandCase{"print-record=1", false, RunCommand::Kind::PrintRecord, 0},
                      CommandCase{"print", false, RunCommand::Kind::PrintRecord, 0},
                      CommandCase{"export=saida/Lista.XLSX", true, RunCommand::Kind::Export, 0},
                      CommandCase{"export=lista.csv", true, RunCommand::Kind::Export, 0},
                      CommandCase{"export", false, RunCommand::Kind::Export, 0},
                      CommandCase{"export=lista.pdf", false, RunCommand::Kind::Export, 0}));

// Text that doesn't parse gives an empty object and not an error, so a typing slip in a case
// behaves like "{}".
QJsonObject json(const char *text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(RunScriptTest, OptionsComeAfterTheFile) {
    RunAnswers answers;
    answers.messageBoxes = {QStringLiteral("2")};
    answers.prompts = {QStringLiteral("00001234")};
    answers.printDialogs = {QStringLiteral("cancel")};
    answers.cancelProgress = {QStringLiteral("0")};
    answers.dialogs = {QStringLiteral("w_sel_esp_x={\"long_arg\": [7]}"),
                       QStringLiteral("w_sel_esp_x=cancel")};
    answers.commands = {QStringLiteral("print-report")};
    const Result<RunScript> script =
        buildRunScript(json(R"({"today": "2024-01-31", "messageBoxes": [1], "prompts": [null],
                 "printDialogs": ["print"], "cancelProgress": [3], "commands": ["row=2"],
                 "dialogs": {"w_sel_esp_x": ["none"]}})"),
                       answers);
    ASSERT_TRUE(script) << script.error().toString().toStdString();
    EXPECT_EQ(script->host.today, QDate(2024, 1, 31));
    EXPECT_EQ(script->host.messageBoxes, (QList<int>{1, 2}));
    ASSERT_EQ(script->host.prompts.size(), 2);
    EXPECT_TRUE(script->host.prompts[0].isNull());
    EXPECT_EQ(script->host.prompts[1], QStringLiteral("00001234"));
    EXPECT_EQ(script->host.printDialogs, (QList<bool>{true, false}));
    EXPECT_EQ(script->host.cancelProgress, (QList<int>{3, 0}));
    const QList<HostScript::DialogAnswer> dialogs =
        script->host.dialogs.value(QStringLiteral("w_sel_esp_x"));
    ASSERT_EQ(dialogs.size(), 3);
    EXPECT_EQ(dialogs[0].kind, HostScript::DialogAnswer::Kind::None);
    EXPECT_EQ(dialogs[1].kind, HostScript::DialogAnswer::Kind::Record);
    EXPECT_EQ(static_cast<qint32>(dialogs[1].record.long_arg[1]), 7);
    EXPECT_EQ(dialogs[2].kind, HostScript::DialogAnswer::Kind::Cancel);
    ASSERT_EQ(script->commands.size(), 2);
    EXPECT_EQ(script->commands[0].toString(), QStringLiteral("row=2"));
    EXPECT_EQ(script->commands[1].toString(), QStringLiteral("print-report"));
}

TEST(RunScriptTest, TodayOptionReplacesTheFiles) {
    RunAnswers answers;
    answers.today = QStringLiteral("2025-05-05");
    const Result<RunScript> script = buildRunScript(json(R"({"today": "2024-01-31"})"), answers);
    ASSERT_TRUE(script) << script.error().toString().toStdString();
    EXPECT_EQ(script->host.today, QDate(2025, 5, 5));
}

struct BadScript {
    const char *file;
    QStringList messageBoxes;
    QStringList dialogs;
    // A piece of text that the message must contain, not the whole message: a field name, an
    // option, or the offending word.
    const char *field;  // named in the error
    // Last and with a default, so that rows which don't need it can leave it out.
    QStringList cancelProgress = {};
};

void PrintTo(const BadScript &c, std::ostream *os) {
    *os << c.file << " (" << c.field << ")";
}

class RunScriptErrorTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(RunScriptErrorTest, NamesTheField) {
    RunAnswers answers;
    answers.messageBoxes = GetParam().messageBoxes;
    answers.dialogs = GetParam().dialogs;
    answers.cancelProgress = GetParam().cancelProgress;
    const Result<RunScript> script = buildRunScript(json(GetParam().file), answers);
    ASSERT_FALSE(script);
    const QString error = script.error().toString();
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().field))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RunScriptErrorTest,
    ::testing::Values(
        BadScript{R"({"commands": "row=1"})", {}, {}, "commands"},
        BadScript{R"({"commands": [1]})", {}, {}, "commands"},
        BadScript{R"({"commands": ["jump"]})", {}, {}, "jump"},
        BadScript{R"({"answers": []})", {}, {}, "answers"},
        BadScript{R"({"today": "31/01/2024"})", {}, {}, "today"},
        BadScript{"{}", {QStringLiteral("one")}, {}, "--message-box"},
        BadScript{"{}", {}, {QStringLiteral("w_sel_esp_x")}, "JANELA=RESPOSTA"},
        BadScript{"{}", {}, {QStringLiteral("w_sel_esp_x={oops")}, "JSON"},
        BadScript{"{}", {}, {QStringLiteral("w_sel_esp_x=maybe")}, "w_sel_esp_x"},
        BadScript{R"({"cancelProgress": [-2]})", {}, {}, "cancelProgress[1]"},
        BadScript{R"({"messageBoxes": [1e300]})", {}, {}, "messageBoxes[1]"},
        BadScript{R"({"messageBoxes": "1"})", {QStringLiteral("2")}, {}, "messageBoxes"},
        BadScript{R"({"messageBoxes": [1, 1.5]})", {QStringLiteral("2")}, {}, "messageBoxes[2]"},
        BadScript{R"({"dialogs": []})", {}, {QStringLiteral("w_x=cancel")}, "dialogs"},
        BadScript{"{}", {}, {}, "--cancel-progress", {QStringLiteral("two")}}));

}  // namespace
}  // namespace fv::cli
