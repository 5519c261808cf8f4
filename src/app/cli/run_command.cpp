#include "app/cli/commands.h"

#include "app/cli/checked_output.h"
#include "app/cli/connection_options.h"
#include "app/cli/run_script.h"
#include "platform/dataview/export/list_export.h"
#include "platform/dataview/model/dataview.h"
#include "platform/host/database_connection.h"
#include "platform/host/desktop/response_dialog.h"
#include "platform/host/desktop/settings_store.h"
#include "platform/host/sheet_manager.h"
#include "screens/screens.h"
#include "views/shipped_views.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace fv::cli {

namespace {

const char kDescription[] =
    "Runs a query screen headless, as the desktop would, with the answers of a script: the\n"
    "screen opens (its selection dialog or prompt answered from the script), the commands\n"
    "given run in order, prints become PDF files, and a JSON record of the run is written:\n"
    "the events fired with their results, the message boxes, dialogs and prompts with their\n"
    "answers, the progress displays with the step they reached, the print jobs with their\n"
    "files and page counts, a warning naming each bitmap file a print did not find (the\n"
    "report prints with a blank space there), and the rows of dw_1 with their stored and\n"
    "displayed values.\n"
    "\n"
    "The connection comes from the options or, without them, from the settings of the\n"
    "desktop application. Answers not scripted take the default: a message box its default\n"
    "button, a dialog or prompt is cancelled, a print dialog prints, a progress display\n"
    "runs to its end.\n"
    "\n"
    "Commands (--do, in order): print-record, print-report, row=N, double-click=N, and\n"
    "export=FILE, which writes the list of dw_1 to FILE as CSV or as an Excel workbook by\n"
    "its extension (.csv, .xlsx).\n"
    "The script file (--script) is JSON:\n"
    "  {\"today\": \"2024-06-14\", \"messageBoxes\": [1], \"prompts\": [\"1234\", null],\n"
    "   \"dialogs\": {\"w_sel_esp_con_responsab\": [{\"long_arg\": [1], \"string_arg\":\n"
    "                 [\"030100000000\", \"T\"], \"datetime_arg\": [\"2020-01-01\"]}]},\n"
    "   \"printDialogs\": [\"print\"], \"cancelProgress\": [2],\n"
    "   \"commands\": [\"row=2\", \"print-report\"]}\n"
    "Answers given as options come after those of the file.\n"
    "\n"
    "Examples:\n"
    "  ferrovane-cli run w_con_inativos --sqlite demo.sqlite --do print-record --pdf-dir out\n"
    "  ferrovane-cli run w_con_individual --sqlite demo.sqlite --prompt 1234 --do print-record\n"
    "    --pdf-dir out\n"
    "  ferrovane-cli run w_con_responsabilidades --sqlite demo.sqlite --dialog\n"
    "    'w_sel_esp_con_responsab={\"long_arg\":[1],\"string_arg\":[\"030100000000\",\"T\"],\n"
    "    \"datetime_arg\":[\"2020-01-01\"]}' --message-box 1 --do print-report --pdf-dir out\n"
    "  FERROVANE_DB_PASSWORD=... ferrovane-cli run w_con_inativos --pg db:5432/ferrovane\n"
    "    --user leitor --record run.json\n"
    "  ferrovane-cli run w_con_inativos --sqlite demo.sqlite --do export=inativos.xlsx\n"
    "\n"
    "Exit status: 0 when the run completed; 2 for a bad option, an unknown screen or a\n"
    "command that cannot run on the screen; 1 when the views, the database, an export, a\n"
    "print or the writing of the record (to its file or the standard output) fail, or when\n"
    "a runtime error ends an event of the screen.";

struct Failure {
    int status;
    QString message;
};

// The events that a runtime error ended and the retrievals and prints of the run that failed,
// one line each; empty when none did. The screens answer a failed retrieval with their own
// message, as an empty list, so the run says what the database said.
QString failedWork(const ScriptedHost &host) {
    QStringList failed;
    for (const RuntimeErrorEntry &e : host.record().entries<RuntimeErrorEntry>())
        failed.append(QStringLiteral("runtime error in %1: %2").arg(e.where, e.message));
    for (const DbErrorEntry &e : host.record().entries<DbErrorEntry>())
        failed.append(QStringLiteral("retrieval failed in %1: %2").arg(e.where, e.error));
    for (const PrintEntry &e : host.record().entries<PrintEntry>()) {
        if (e.outcome == PrintEntry::Outcome::Failed)
            failed.append(QStringLiteral("print of %1 failed: %2").arg(e.title, e.error));
    }
    return failed.join(QLatin1Char('\n'));
}

class RunOptions {
  public:
    RunOptions() {
        m_parser.setApplicationDescription(QString::fromUtf8(kDescription));
        m_parser.addHelpOption();
        addCommandName(m_parser, QStringLiteral("run"));
        m_connection.addTo(m_parser);
        m_parser.addOptions({m_script, m_today, m_messageBox, m_dialog, m_prompt, m_printDialog,
                             m_cancelProgress, m_do, m_pdfDir, m_bitmaps, m_record});
        m_parser.addPositionalArgument(QStringLiteral("screen"),
                                       QStringLiteral("The screen's class, e.g. w_con_inativos."));
    }

    QCommandLineParser &parser() { return m_parser; }
    const ConnectionOptions &connection() const { return m_connection; }

    RunAnswers answers() const {
        return {m_parser.value(m_today),        m_parser.values(m_messageBox),
                m_parser.values(m_dialog),      m_parser.values(m_prompt),
                m_parser.values(m_printDialog), m_parser.values(m_cancelProgress),
                m_parser.values(m_do)};
    }
    QString scriptFile() const { return m_parser.value(m_script); }
    QString pdfDir() const { return m_parser.value(m_pdfDir); }
    bool bitmapsSet() const { return m_parser.isSet(m_bitmaps); }
    QString bitmaps() const { return m_parser.value(m_bitmaps); }
    QString recordFile() const { return m_parser.value(m_record); }

  private:
    QCommandLineParser m_parser;
    ConnectionOptions m_connection;
    QCommandLineOption m_script{QStringLiteral("script"),
                                QStringLiteral("JSON file with the answers and commands."),
                                QStringLiteral("file")};
    QCommandLineOption m_today{QStringLiteral("today"),
                               QStringLiteral("The date the run takes as today."),
                               QStringLiteral("yyyy-mm-dd")};
    QCommandLineOption m_messageBox{
        QStringLiteral("message-box"),
        QStringLiteral("Answer the next message box with button N (1 is the first); "
                       "repeatable."),
        QStringLiteral("n")};
    QCommandLineOption m_dialog{
        QStringLiteral("dialog"),
        QStringLiteral("Answer the next opening of WINDOW with an s_parms record (JSON), "
                       "cancel or none; repeatable."),
        QStringLiteral("window=answer")};
    QCommandLineOption m_prompt{QStringLiteral("prompt"),
                                QStringLiteral("Type TEXT into the next prompt; repeatable."),
                                QStringLiteral("text")};
    QCommandLineOption m_printDialog{
        QStringLiteral("print-dialog"),
        QStringLiteral("Answer the next print dialog with print or cancel; repeatable."),
        QStringLiteral("answer")};
    QCommandLineOption m_cancelProgress{
        QStringLiteral("cancel-progress"),
        QStringLiteral("Press Cancelar in the next progress display once it shows N steps "
                       "done (0: before the first); repeatable."),
        QStringLiteral("n")};
    QCommandLineOption m_do{QStringLiteral("do"),
                            QStringLiteral("Run a command after opening: print-record, "
                                           "print-report, row=N, double-click=N, "
                                           "export=FILE; repeatable."),
                            QStringLiteral("command")};
    QCommandLineOption m_pdfDir{QStringLiteral("pdf-dir"),
                                QStringLiteral("Write every print as a PDF file into DIR "
                                               "(created when missing); without it, prints "
                                               "are only recorded."),
                                QStringLiteral("dir")};
    QCommandLineOption m_bitmaps{QStringLiteral("bitmaps"),
                                 QStringLiteral("Folder of the reports' bitmaps (default: the "
                                                "settings')."),
                                 QStringLiteral("dir")};
    QCommandLineOption m_record{QStringLiteral("record"),
                                QStringLiteral("Write the JSON record to FILE instead of the "
                                               "standard output."),
                                QStringLiteral("file")};
};

std::optional<RunScript> readScript(const RunOptions &options, Failure *failure) {
    QJsonObject file;
    if (!options.scriptFile().isEmpty()) {
        QFile in(options.scriptFile());
        if (!in.open(QIODevice::ReadOnly)) {
            *failure = {2, QStringLiteral("cannot read the script %1: %2")
                               .arg(options.scriptFile(), in.errorString())};
            return std::nullopt;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &parseError);
        if (!doc.isObject()) {
            *failure = {2, QStringLiteral("the script %1 is not a JSON object: %2")
                               .arg(options.scriptFile(), parseError.errorString())};
            return std::nullopt;
        }
        file = doc.object();
    }
    QString error;
    std::optional<RunScript> script = buildRunScript(file, options.answers(), &error);
    if (!script)
        *failure = {2, error};
    return script;
}

u_dwi &control(w_sheet_man_universal &sheet, const QString &name) {
    for (const std::shared_ptr<u_dwi> &c : sheet.Control()) {
        if (c->ClassName() == name)
            return *c;
    }
    throw Failure{2, QStringLiteral("%1 has no control %2").arg(sheet.ClassName(), name)};
}

void checkRow(u_dwi &list, const RunCommand &command) {
    if (command.row > list.RowCount())
        throw Failure{
            2, QStringLiteral("%1: dw_1 has %2 rows").arg(command.toString()).arg(list.RowCount())};
}

// Runs one command as the user would give it; a command the screen cannot take is a Failure,
// and so is an export that fails. An export is recorded among the host's entries.
void perform(HostContext &context, w_sheet_man_universal &sheet, const RunCommand &command,
             RunRecord &record) {
    switch (command.kind) {
        case RunCommand::Kind::PrintRecord:
            context.m_mdi_ancestral().click(QStringLiteral("m_arq.m_imp"));
            return;
        case RunCommand::Kind::PrintReport: {
            const QString path = QStringLiteral("m_funcoes1.m_imprimerelatrio");
            Menu *menu = sheet.MenuID();
            try {
                if (!menu)
                    throw NullObjectError(QStringLiteral("menu"));
                const MenuItem &item = menu->at(path);
                if (!item.toolbarText.isEmpty() && item.toolbarItemVisible)
                    menu->clickToolbarButton(path);
                else
                    menu->click(path);
            } catch (const NullObjectError &) {
                throw Failure{2, QStringLiteral("print-report: the menu of %1 has no print-report "
                                                "command")
                                     .arg(sheet.ClassName())};
            }
            return;
        }
        case RunCommand::Kind::Row: {
            u_dwi &list = control(sheet, QStringLiteral("dw_1"));
            checkRow(list, command);
            if (command.row > 0)
                list.model().setRow(command.row);
            return;
        }
        case RunCommand::Kind::DoubleClick: {
            u_dwi &list = control(sheet, QStringLiteral("dw_1"));
            checkRow(list, command);
            list.fireDoubleClicked(0, 0, command.row, QString());
            return;
        }
        case RunCommand::Kind::Export: {
            const DataView &list = control(sheet, QStringLiteral("dw_1")).model();
            const ExportFormat format = *exportFormatOf(command.file);
            const QString file = QFileInfo(command.file).absoluteFilePath();
            const ExportEntry done{list.dataObject(), file, toString(format), list.rowCount(),
                                   exportList(list, file, format)};
            record.add(done);
            if (!done.error.isEmpty())
                throw Failure{1, done.error};
            return;
        }
    }
}

// The record to file, or to the standard output when file is empty. Returns what failed, empty
// when the record was written whole.
QString writeRecord(const QJsonObject &record, const QString &file) {
    const QString what = QStringLiteral("the record");
    CheckedOutput out =
        file.isEmpty() ? CheckedOutput::standardOutput(what) : CheckedOutput::file(what, file);
    out.write(QJsonDocument(record).toJson(QJsonDocument::Indented));
    return out.close();
}

int run(RunOptions &options) {
    const QStringList positional = options.parser().positionalArguments().mid(1);
    if (positional.size() != 1)
        throw Failure{2, QStringLiteral("give one screen (%1)")
                             .arg(screenClassNames().join(QStringLiteral(", ")))};
    const QString screen = positional.first();
    if (!findScreen(screen))
        throw Failure{2, QStringLiteral("no screen named %1 (screens: %2)")
                             .arg(screen, screenClassNames().join(QStringLiteral(", ")))};
    Failure failure{0, {}};
    std::optional<RunScript> script = readScript(options, &failure);
    if (!script)
        throw failure;

    SettingsStore store;
    QString error;
    std::optional<ConnectionSettings> connection;
    if (options.connection().given(options.parser())) {
        connection = options.connection().settings(options.parser(), &error);
    } else if (const std::optional<StoredConnection> stored = store.storedConnection()) {
        if (stored->problems.isEmpty())
            connection = stored->settings;
        else
            error = QStringLiteral(
                        "the stored connection is not usable: %1 (%2); give --sqlite, "
                        "--pg or --odbc, or correct it in the desktop application")
                        .arg(stored->problems.join(QLatin1Char(' ')), store.fileName());
    }
    if (!connection)
        throw Failure{2, error.isEmpty() ? QStringLiteral("no connection: give --sqlite, --pg "
                                                          "or --odbc, or configure one in the "
                                                          "desktop application")
                                         : error};
    HostSettings settings = store.host();
    settings.pdfFolder = options.pdfDir();
    if (options.bitmapsSet())
        settings.bitmapFolder = options.bitmaps();
    if (!settings.pdfFolder.isEmpty() && !QDir().mkpath(settings.pdfFolder))
        throw Failure{1, QStringLiteral("cannot create the PDF folder %1").arg(settings.pdfFolder)};

    ViewRegistry views;
    if (!loadShippedViews(views, &error))
        throw Failure{1, error};
    Transaction sqlca;
    if (const Result<void> connected =
            connectSqlca(sqlca, *connection, passwordFromEnvironment(*connection));
        !connected)
        throw Failure{1, connected.error().toString()};

    ScriptedHost host(script->host, settings, shippedResponseDialogs(screenDialogs()).windows());
    host.attachDatabase(views, sqlca);
    HostContext context(host, views, sqlca, settings, screenMenuEntries(screenClassNames()));
    SheetManager sheets(context, &createScreen);
    w_sheet_man_universal *sheet = sheets.open(screen);

    QJsonObject record{{QStringLiteral("screen"), sheet->ClassName()}};
    std::optional<Failure> stopped;
    QStringList done;
    for (const RunCommand &command : script->commands) {
        try {
            perform(context, *sheet, command, host.record());
        } catch (const Failure &f) {
            stopped = f;
            break;
        }
        done.append(command.toString());
    }
    if (const Result<void> answers = lostDatabase(sqlca, sheets); !answers && !stopped)
        stopped = Failure{1, answers.error().toString()};
    if (const QString failed = failedWork(host); !failed.isEmpty() && !stopped)
        stopped = Failure{1, failed};
    record.insert(QStringLiteral("commands"), QJsonArray::fromStringList(done));
    record.insert(QStringLiteral("title"), sheet->Title());
    record.insert(QStringLiteral("dw_1"),
                  listToJson(control(*sheet, QStringLiteral("dw_1")).model()));
    sheets.closeAll();
    record.insert(QStringLiteral("entries"), host.record().toJson());
    record.insert(QStringLiteral("completed"), !stopped.has_value());
    if (const QString failed = writeRecord(record, options.recordFile()); !failed.isEmpty())
        throw Failure{1, failed};
    if (stopped)
        throw *stopped;
    return 0;
}

}  // namespace

QString runHelp() {
    RunOptions options;
    return options.parser().helpText();
}

int runCommand(const QStringList &arguments) {
    RunOptions options;
    processCommand(options.parser(), arguments, QStringLiteral("run"));
    try {
        return run(options);
    } catch (const Failure &failure) {
        QTextStream(stderr) << "run: " << failure.message << "\n";
        return failure.status;
    }
}

}  // namespace fv::cli
