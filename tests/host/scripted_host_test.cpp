/*
 * Drives ScriptedHost, which answers message boxes, dialogs, prompts, print dialogs and progress
 * displays from a HostScript read from JSON, so no user is needed. Each kind of question has its
 * own list of answers, used in order; an answer that does not fit is noted as refused and the next
 * one is tried, and a fallback applies once the list is used up. What happened goes into
 * host.record(), which the tests read back by entry type or as JSON. The printing tests share a
 * fixture holding one loaded view.
 */
#include "platform/host/scripted_host.h"

#include "fixture_views.h"
#include "platform/dataview/model/dataview.h"
#include "platform/host/access_errors.h"
#include "platform/host/records_json.h"
#include "support/qt_application.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fv {
namespace {

// A script that fails to parse marks the test as failed and yields an empty script. EXPECT is used
// because ASSERT needs a function returning void.
HostScript scriptFrom(const char *json) {
    const Result<HostScript> script = HostScript::fromJson(QJsonDocument::fromJson(json).object());
    EXPECT_TRUE(script) << script.error().toString().toStdString();
    return script ? *script : HostScript{};
}

// A response window is a name plus a function that judges the scripted record. This one wants at
// least one string_arg, ignores the record passed in, and returns its error text when it refuses.
ResponseWindow selection() {
    return {QStringLiteral("w_sel_esp_teste"),
            [](const s_parms &, const s_parms &chosen) -> Result<s_parms> {
                if (chosen.string_arg.upperBound() < 1)
                    return Error{QStringLiteral("w_sel_esp_teste"),
                                 QStringLiteral("Informe a unidade.")};
                return chosen;
            }};
}

TEST(ScriptedHost, MessageBoxesTakeTheScriptedButtonsThenTheDefault) {
    // The three answers serve two boxes: the first takes 2, the second refuses 3 and takes 1. The
    // third box finds the list empty and gets its default button, 2.
    ScriptedHost host(scriptFrom(R"({"messageBoxes": [2, 3, 1]})"), HostSettings{});
    EXPECT_EQ(host.MessageBox(QStringLiteral("Atenção"), QStringLiteral("Confirma?"),
                              Icon::Exclamation, Buttons::OKCancel, 2),
              2);
    // 3 is no button of OK/Cancel: refused, the next answer is used.
    EXPECT_EQ(host.MessageBox(QStringLiteral("Atenção"), QStringLiteral("De novo?"),
                              Icon::Exclamation, Buttons::OKCancel, 2),
              1);
    EXPECT_EQ(host.MessageBox(QStringLiteral("Atenção"), QStringLiteral("Sem resposta"),
                              Icon::Question, Buttons::YesNo, 2),
              2);
    // Called with only a title and a text, the box has the Information icon and a single OK
    // button, as the last checks confirm.
    EXPECT_EQ(host.MessageBox(QStringLiteral("t"), QStringLiteral("duas")), 1);

    const auto boxes = host.record().entries<MessageBoxEntry>();
    ASSERT_EQ(boxes.size(), 4);
    // The scripted flag separates an answer taken from the script from a default, even when the
    // button number is the same.
    EXPECT_TRUE(boxes.at(0).scripted);
    EXPECT_EQ(boxes.at(1).refused, QList<int>{3});
    EXPECT_FALSE(boxes.at(2).scripted);
    EXPECT_EQ(boxes.at(3).icon, Icon::Information);
    EXPECT_EQ(boxes.at(3).buttons, Buttons::OK);
}

TEST(ScriptedHost, DialogsReturnTheScriptedRecordsCancelOrNothing) {
    // The window's name is in capitals here and in small letters in the calls, so the lookup must
    // ignore case. The three answers are a record, a cancel and no record at all.
    ScriptedHost host(scriptFrom(R"({"dialogs": {"W_SEL_ESP_TESTE": [
                                        {"string_arg": ["010000000000", "T"]}, "cancel", "none"]}})"),
                      HostSettings{}, {selection()});
    MessageObject message;
    s_parms passed;
    passed.long_arg[1] = 9;

    host.OpenWithParm(QStringLiteral("w_sel_esp_teste"), passed, message);
    s_parms returned = message.PowerObjectParm;
    EXPECT_FALSE(returned.cancelado);
    EXPECT_EQ(returned.string_arg.get(2), QStringLiteral("T"));

    host.OpenWithParm(QStringLiteral("w_sel_esp_teste"), passed, message);
    returned = message.PowerObjectParm;
    EXPECT_TRUE(returned.cancelado);
    EXPECT_EQ(returned.long_arg.get(1), 9);  // the record passed, cancelled

    // The message still holds the record of the previous call, so this also shows that "none"
    // clears it.
    host.OpenWithParm(QStringLiteral("w_sel_esp_teste"), passed, message);
    EXPECT_FALSE(message.PowerObjectParm.isValid());

    host.OpenWithParm(QStringLiteral("w_sel_esp_teste"), passed, message);  // script ran out
    EXPECT_TRUE(message.PowerObjectParm.get().cancelado);

    const auto dialogs = host.record().entries<DialogEntry>();
    ASSERT_EQ(dialogs.size(), 4);
    EXPECT_EQ(dialogs.at(0).passed, passed);
    // "none" counts as a scripted answer though nothing was returned, while the fourth opening,
    // past the end of the list, does not.
    EXPECT_TRUE(dialogs.at(2).scripted);
    EXPECT_FALSE(dialogs.at(2).returned);
    EXPECT_FALSE(dialogs.at(3).scripted);
}

TEST(ScriptedHost, ARecordTheWindowRefusesIsRecordedAndTheNextAnswerUsed) {
    // The first record has no string_arg, so selection() refuses it and the second one is used.
    ScriptedHost host(
        scriptFrom(
            R"({"dialogs": {"w_sel_esp_teste": [{"long_arg": [1]}, {"string_arg": ["01"]}]}})"),
        HostSettings{}, {selection()});
    MessageObject message;
    host.OpenWithParm(QStringLiteral("w_sel_esp_teste"), s_parms{}, message);
    EXPECT_EQ(message.PowerObjectParm.get().string_arg.get(1), QStringLiteral("01"));
    const auto dialogs = host.record().entries<DialogEntry>();
    // One opening makes one entry, however many answers it used up. The refusals are listed inside
    // it.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.at(0).refused, QStringList{QStringLiteral("Informe a unidade.")});
}

TEST(ScriptedHost, AnUnknownWindowIsANullObjectReference) {
    // Only the windows given to the constructor can be opened; a name outside that list throws
    // instead of counting as a cancel.
    ScriptedHost host(HostScript{}, HostSettings{}, {selection()});
    MessageObject message;
    EXPECT_THROW(host.OpenWithParm(QStringLiteral("w_sel_esp_outra"), s_parms{}, message),
                 NullObjectError);
}

TEST(ScriptedHost, PromptsPassThroughTheEditMaskAndCancelWhenTheScriptRunsOut) {
    // The mask of eight "#" refuses "12a4" for its letter, so the first prompt returns "1234". The
    // JSON null is a deliberate cancel and serves the second prompt.
    ScriptedHost host(scriptFrom(R"({"prompts": ["12a4", "1234", null]})"), HostSettings{});
    const QString mask = QStringLiteral("########");
    EXPECT_EQ(host.f_arg_valor(QStringLiteral("Consulta da Matrícula"), QStringLiteral("S"), mask,
                               QString()),
              QStringLiteral("1234"));
    EXPECT_TRUE(
        host.f_arg_valor(QStringLiteral("t"), QStringLiteral("S"), mask, QString()).isNull());
    // Nothing is left in the script for this call. The null result is the same as for a scripted
    // cancel, and only the entry's scripted flag tells them apart.
    EXPECT_TRUE(
        host.f_arg_valor(QStringLiteral("t"), QStringLiteral("S"), mask, QString()).isNull());
    const auto prompts = host.record().entries<PromptEntry>();
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_EQ(prompts.at(0).refused.size(), 1);
    EXPECT_TRUE(prompts.at(1).scripted);  // a scripted cancel
    EXPECT_FALSE(prompts.at(2).scripted);
}

TEST(ScriptedHost, ScriptErrorsNameTheField) {
    struct Case {
        const char *json;
        const char *field;
    };
    // Paths lead from the outermost key inwards and count elements from one. In [0, 1.5] the 0 is
    // valid, so the error names cancelProgress[2]; the last row goes on into the record's own
    // field, dialogs.w[1].long_arg.
    const Case cases[] = {
        {R"({"today": "14/06/2024"})", "today"},
        {R"({"messageBox": [1]})", "messageBox"},
        {R"({"messageBoxes": ["OK"]})", "messageBoxes[1]"},
        {R"({"prompts": [12]})", "prompts[1]"},
        {R"({"printDialogs": ["yes"]})", "printDialogs[1]"},
        {R"({"cancelProgress": [-1]})", "cancelProgress[1]"},
        {R"({"cancelProgress": [0, 1.5]})", "cancelProgress[2]"},
        {R"({"cancelProgress": ["2"]})", "cancelProgress[1]"},
        {R"({"dialogs": {"w": ["ok"]}})", "dialogs.w[1]"},
        {R"({"dialogs": {"w": [{"long_arg": "1"}]}})", "dialogs.w[1].long_arg"},
    };
    for (const Case &c : cases) {
        const Result<HostScript> read =
            HostScript::fromJson(QJsonDocument::fromJson(c.json).object());
        ASSERT_FALSE(read) << c.json;
        const QString error = read.error().toString();
        EXPECT_TRUE(error.startsWith(QLatin1String(c.field))) << error.toStdString();
    }
}

TEST(ScriptedHost, ProgressDisplaysAreCancelledAtTheirScriptedStepThenRunToTheEnd) {
    // Each number is the step at which one display is cancelled, and displays take them in the
    // order they are created. The fourth display finds none left.
    ScriptedHost host(scriptFrom(R"({"cancelProgress": [2, 0, 9]})"), HostSettings{});
    const struct {
        int total;
        int cancelledAt;  // -1: runs to the end
    } displays[] = {{4, 2}, {3, 0}, {3, -1}, {2, -1}};
    for (const auto &d : displays) {
        SCOPED_TRACE(d.total);
        const std::unique_ptr<ProgressDisplay> progress =
            host.progress(QStringLiteral("Preparando"), d.total);
        // The loop goes on after a cancel on purpose. With a total of 4 cancelled at step 2, steps
        // 0 and 1 return true and steps 2, 3 and 4 return false.
        for (int done = 0; done <= d.total; ++done)
            EXPECT_EQ(progress->step(done), d.cancelledAt < 0 || done < d.cancelledAt) << done;
    }
    const QList<ProgressEntry> entries = host.record().entries<ProgressEntry>();
    ASSERT_EQ(entries.size(), 4);
    // The steps called after the cancel do not move this on: it stays at the step where the
    // display stopped.
    EXPECT_EQ(entries.at(0).done, 2);
    EXPECT_TRUE(entries.at(0).cancelled);
    EXPECT_EQ(entries.at(1).done, 0);
    EXPECT_TRUE(entries.at(1).cancelled);
    EXPECT_EQ(entries.at(2).done, 3);  // the step 9 is never reached
    EXPECT_FALSE(entries.at(2).cancelled);
    // The flag tells that an answer was taken from the script, not that it had an effect.
    EXPECT_TRUE(entries.at(2).scripted);
    EXPECT_FALSE(entries.at(3).scripted);

    const QJsonObject first = host.record().toJson().at(0).toObject();
    // The whole object is compared, so a key added to or dropped from the progress entry breaks
    // this test. The outer parentheses keep the macro from splitting at the commas.
    EXPECT_EQ(first, (QJsonObject{{QStringLiteral("type"), QStringLiteral("progress")},
                                  {QStringLiteral("task"), QStringLiteral("Preparando")},
                                  {QStringLiteral("total"), 4},
                                  {QStringLiteral("done"), 2},
                                  {QStringLiteral("cancelled"), true},
                                  {QStringLiteral("scripted"), true}}));
}

class ScriptedHostPrinting : public ::testing::Test {
  protected:
    void SetUp() override {
        loadFixtureViews(views);
        // The registry must be loaded first, since the view finds d_host_list by name in it.
        view.setDataObject(QStringLiteral("d_host_list"));
        view.setObjectText(QStringLiteral("t_marca"), QStringLiteral("X"));
    }
    ViewRegistry views;
    // Declared after the registry it refers to, so that it is built later and destroyed earlier.
    DataView view{views};
};

TEST_F(ScriptedHostPrinting, WithoutAPdfFolderJobsAreLaidOutAndRecordedOnly) {
    ScriptedHost host(HostScript{}, HostSettings{});
    // Succeeds although there is no folder to write to: the job is still laid out, which is where
    // the page count checked below comes from.
    EXPECT_EQ(host.Print(view, true), 1);
    const auto prints = host.record().entries<PrintEntry>();
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints.at(0).mode, PrintEntry::Mode::Print);
    EXPECT_TRUE(prints.at(0).cancelDialog);
    EXPECT_EQ(prints.at(0).outcome, PrintEntry::Outcome::Recorded);
    EXPECT_EQ(prints.at(0).pages, 1);
    // A direct Print makes a job of exactly one view.
    ASSERT_EQ(prints.at(0).views.size(), 1);
    const PrintedView &printed = prints.at(0).views.at(0);
    EXPECT_EQ(printed.view, QStringLiteral("d_host_list"));
    EXPECT_TRUE(printed.texts.contains({QStringLiteral("t_marca"), QStringLiteral("X")}));
    EXPECT_TRUE(prints.at(0).file.isEmpty());
}

TEST_F(ScriptedHostPrinting, AJobGathersViewsAndCancellingItPrintsNothing) {
    // Declared before the host, so the folder outlives it; QTemporaryDir deletes the folder when
    // the test ends.
    QTemporaryDir folder;
    HostSettings settings;
    settings.pdfFolder = folder.path();
    ScriptedHost host(HostScript{}, settings);

    const long cancelled = host.PrintOpen(QStringLiteral("relatorios"));
    EXPECT_EQ(host.PrintDataWindow(cancelled, view), 1);
    EXPECT_EQ(host.PrintCancel(cancelled), 1);
    // Cancelling ends the job for good: its number is refused afterwards, and the folder must
    // still be empty.
    EXPECT_EQ(host.PrintDataWindow(cancelled, view), -1);  // no longer open
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    const long job = host.PrintOpen(QStringLiteral("relatorios"));
    // The number of a finished job is not handed out again here, so a stale number cannot reach
    // the new job.
    EXPECT_NE(job, cancelled);
    host.PrintDataWindow(job, view);
    // The text changes between the two additions to the same job. The entry must still show "X"
    // for the first view, so the texts have to be taken when a view is added, not when the job is
    // closed.
    view.setObjectText(QStringLiteral("t_marca"), QStringLiteral(""));
    host.PrintDataWindow(job, view);
    EXPECT_EQ(host.PrintClose(job), 1);
    // Closing removes the job, so closing it again is an error and must not print a second time.
    EXPECT_EQ(host.PrintClose(job), -1);

    const auto prints = host.record().entries<PrintEntry>();
    // The refused calls leave no entries: there is one for each job, in the order they ended.
    ASSERT_EQ(prints.size(), 2);
    EXPECT_EQ(prints.at(0).outcome, PrintEntry::Outcome::Cancelled);
    const PrintEntry &printed = prints.at(1);
    EXPECT_EQ(printed.outcome, PrintEntry::Outcome::Printed);
    EXPECT_EQ(printed.pages, 2);  // each view on a page of its own
    ASSERT_EQ(printed.views.size(), 2);
    EXPECT_TRUE(
        printed.views.at(0).texts.contains({QStringLiteral("t_marca"), QStringLiteral("X")}));
    EXPECT_TRUE(printed.views.at(1).texts.contains({QStringLiteral("t_marca"), QString()}));
    EXPECT_TRUE(QFileInfo::exists(printed.file));
    EXPECT_TRUE(printed.file.startsWith(folder.path()));
}

TEST_F(ScriptedHostPrinting, TheRecordPrintAsksThePrintDialogOnlyWhenTold) {
    ScriptedHost host(scriptFrom(R"({"printDialogs": ["cancel"]})"), HostSettings{});
    // With false no dialog is asked, so the "cancel" stays in the list for the next call.
    EXPECT_EQ(host.PrintRecord(view, false), 1);  // the scripted cancel is not used here
    EXPECT_EQ(host.PrintRecord(view, true), -1);
    EXPECT_EQ(host.PrintRecord(view, true), 1);  // script ran out: the dialog prints
    const auto prints = host.record().entries<PrintEntry>();
    ASSERT_EQ(prints.size(), 3);
    EXPECT_FALSE(prints.at(0).printDialog);
    // These settings name no PDF folder, so a job that goes through ends as Recorded, not Printed.
    EXPECT_EQ(prints.at(0).outcome, PrintEntry::Outcome::Recorded);
    EXPECT_TRUE(prints.at(1).printDialog);
    EXPECT_EQ(prints.at(1).outcome, PrintEntry::Outcome::Cancelled);
    EXPECT_EQ(prints.at(2).outcome, PrintEntry::Outcome::Recorded);
}

TEST_F(ScriptedHostPrinting, TheRecordIsWrittenAsJsonInOrder) {
    ScriptedHost host(scriptFrom(R"({"today": "2024-06-14"})"), HostSettings{});
    // The date comes from the script, which keeps results independent of the day the test runs.
    EXPECT_EQ(host.Today(), QDate(2024, 6, 14));
    // Four things happen in this order: an event, a message box, a print and a runtime error. The
    // record must keep them in one sequence across the different types.
    host.eventFired({QStringLiteral("w_con_x"), QStringLiteral("open"), 0, std::nullopt});
    host.MessageBox(QStringLiteral("Atenção"), QStringLiteral("Nenhum registro foi encontrado"));
    host.Print(view, true);
    host.reportRuntimeError(QStringLiteral("w_con_x.open"),
                            NullObjectError(QStringLiteral("dw_2")));

    const QJsonArray entries = host.record().toJson();
    // Asking for today's date leaves no entry, or there would be five.
    ASSERT_EQ(entries.size(), 4);
    QStringList types;
    for (const QJsonValue &e : entries)
        types.append(e.toObject().value(QStringLiteral("type")).toString());
    EXPECT_EQ(types, (QStringList{QStringLiteral("event"), QStringLiteral("messageBox"),
                                  QStringLiteral("print"), QStringLiteral("runtimeError")}));
    const QJsonObject box = entries.at(1).toObject();
    EXPECT_EQ(box.value(QStringLiteral("text")).toString(),
              QStringLiteral("Nenhum registro foi encontrado"));
    // Icons are written by name, here the default one, while the outcome below is written in small
    // letters.
    EXPECT_EQ(box.value(QStringLiteral("icon")).toString(), QStringLiteral("Information"));
    const QJsonObject print = entries.at(2).toObject();
    EXPECT_EQ(print.value(QStringLiteral("outcome")).toString(), QStringLiteral("recorded"));
    // In JSON the texts of a view form an object keyed by text name, so they are looked up by key
    // here.
    EXPECT_EQ(print.value(QStringLiteral("views"))
                  .toArray()
                  .at(0)
                  .toObject()
                  .value(QStringLiteral("texts"))
                  .toObject()
                  .value(QStringLiteral("t_marca"))
                  .toString(),
              QStringLiteral("X"));
}

}  // namespace
}  // namespace fv
