/*
 * Runs one query screen from the command line without windows and leaves a JSON record of what
 * happened. runCommand fills a RunOptions from the arguments, and run then checks what was given
 * before it connects to the database, opens the screen on a ScriptedHost and goes through the
 * script's commands. Each command passes canTake before perform, which relies on that check. The
 * host's list of entries is shared state: perform adds exports to it, checkWork looks in it for
 * failures, and the record ends up holding it. The first failure is kept as a Failure and decides
 * the exit status, while the record is still written.
 */
#include "app/cli/commands.h"

#include "app/cli/checked_output.h"
#include "app/cli/chosen_connection.h"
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

// The text holds accented letters as UTF-8 bytes, which is why the RunOptions constructor decodes
// it with fromUtf8. It repeats the command names, the script's fields and the exit statuses by
// hand, so a change to any of those needs a change here too.
const char kDescription[] =
    "Executa uma tela de consulta sem janelas, como o desktop a executaria, com as respostas\n"
    "de um roteiro: a tela abre (sua janela de seleção ou pergunta respondida pelo roteiro),\n"
    "os comandos dados são executados em ordem, as impressões viram arquivos PDF e um\n"
    "registro JSON da execução é gravado: os eventos disparados com seus resultados, as\n"
    "caixas de mensagem, janelas e perguntas com suas respostas, as exibições de progresso\n"
    "com o passo a que chegaram, as impressões com seus arquivos e números de páginas, um\n"
    "aviso com o nome de cada arquivo de imagem que uma impressão não encontrou (o relatório\n"
    "sai com um espaço em branco no lugar) e as linhas de dw_1 com seus valores gravados e\n"
    "exibidos.\n"
    "\n"
    "A conexão vem das opções ou, sem elas, das configurações do aplicativo desktop.\n"
    "Respostas fora do roteiro tomam o padrão: uma caixa de mensagem, seu botão padrão; uma\n"
    "janela ou pergunta é cancelada; uma janela de impressão imprime; uma exibição de\n"
    "progresso vai até o fim.\n"
    "\n"
    "Comandos (--do, em ordem): print-record, print-report, row=N, double-click=N e\n"
    "export=ARQUIVO, que grava a lista de dw_1 em ARQUIVO como CSV ou como pasta de trabalho\n"
    "do Excel, pela extensão (.csv, .xlsx).\n"
    "O arquivo de roteiro (--script) é JSON:\n"
    "  {\"today\": \"2024-06-14\", \"messageBoxes\": [1], \"prompts\": [\"1234\", null],\n"
    "   \"dialogs\": {\"w_sel_esp_con_responsab\": [{\"long_arg\": [1], \"string_arg\":\n"
    "                 [\"030100000000\", \"T\"], \"datetime_arg\": [\"2020-01-01\"]}]},\n"
    "   \"printDialogs\": [\"print\"], \"cancelProgress\": [2],\n"
    "   \"commands\": [\"row=2\", \"print-report\"]}\n"
    "As respostas dadas como opções vêm depois das do arquivo.\n"
    "\n"
    "Exemplos:\n"
    "  ferrovane-cli run w_con_inativos --sqlite demo.sqlite --do print-record --pdf-dir out\n"
    "  ferrovane-cli run w_con_individual --sqlite demo.sqlite --prompt 1234 --do print-record\n"
    "    --pdf-dir out\n"
    "  ferrovane-cli run w_con_responsabilidades --sqlite demo.sqlite --dialog\n"
    "    'w_sel_esp_con_responsab={\"long_arg\":[1],\"string_arg\":[\"030100000000\",\"T\"],\n"
    "    \"datetime_arg\":[\"2020-01-01\"]}' --message-box 1 --do print-report --pdf-dir out\n"
    "  FERROVANE_DB_PASSWORD=... ferrovane-cli run w_con_inativos --pg db:5432/ferrovane\n"
    "    --user leitor --record run.json\n"
    "  ferrovane-cli run w_con_inativos --sqlite demo.sqlite --do export=inativos.xlsx\n"
    "  ferrovane-cli run w_con_inativos --do print-record --printer Auditoria\n"
    "\n"
    "Código de saída: 0 quando a execução se completou; 2 para uma opção errada, uma tela\n"
    "desconhecida ou um comando que não pode ser executado na tela; 1 quando falham as\n"
    "visões, o banco de dados, uma exportação, uma impressão ou a gravação do registro (no\n"
    "arquivo ou na saída padrão), ou quando um erro de execução encerra um evento da tela.";

// What ends the run: its exit status, 2 for what was given wrong (an option, the screen, a
// command the screen cannot take) and 1 for what failed while running, and what failed.
struct Failure {
    int status;
    Error error;
};

// Says the failure on the standard error, after "run: "; returns its status.
int fail(const Failure &failure) {
    // The stream is a temporary, so it is flushed and destroyed at the end of this statement and
    // the message is out before the status is returned.
    QTextStream(stderr) << "run: " << failure.error.toString() << "\n";
    return failure.status;
}

// Fails when a runtime error ended an event or a retrieval or print of the run failed, one line
// each. The screens answer a failed retrieval with their own message, as an empty list, so the
// run says what the database said.
Result<void> checkWork(const ScriptedHost &host) {
    // The lines are grouped by kind of entry, not by time: runtime errors first, then retrievals,
    // then prints. One runtime error and one failed print, in whatever order they happened, give a
    // message of two lines with the runtime error on top.
    QStringList failed;
    for (const RuntimeErrorEntry &e : host.record().entries<RuntimeErrorEntry>())
        failed.append(QStringLiteral("erro de execução em %1: %2").arg(e.where, e.message));
    for (const DbErrorEntry &e : host.record().entries<DbErrorEntry>())
        failed.append(QStringLiteral("falha na recuperação em %1: %2").arg(e.where, e.error));
    // Print entries are also recorded for prints that did not fail, so the outcome has to be
    // tested here, while the mere presence of one of the two other kinds is a failure.
    for (const PrintEntry &e : host.record().entries<PrintEntry>()) {
        if (e.outcome == PrintEntry::Outcome::Failed)
            failed.append(QStringLiteral("falha na impressão de %1: %2").arg(e.title, e.error));
    }
    if (failed.isEmpty())
        return {};
    // The first part of the Error stays empty because each line already names its own place.
    return Error{{}, failed.join(QLatin1Char('\n'))};
}

// Keeps the parser and its option objects together, so that the option registered in the
// constructor is the very one each accessor asks for. The accessors mean something only after the
// parser has processed the arguments.
class RunOptions {
  public:
    // The option members have in-class initialisers, which run before this body, so addOptions
    // receives finished options. A new option must be added to the list here as well as declared
    // below, or the parser will not know it.
    RunOptions() {
        m_parser.setApplicationDescription(QString::fromUtf8(kDescription));
        m_parser.addHelpOption();
        addCommandName(m_parser, QStringLiteral("run"));
        m_connection.addTo(m_parser);
        m_parser.addOptions({m_script, m_today, m_messageBox, m_dialog, m_prompt, m_printDialog,
                             m_cancelProgress, m_do, m_pdfDir, m_printer, m_bitmaps, m_record});
        m_parser.addPositionalArgument(QStringLiteral("tela"),
                                       QStringLiteral("A classe da tela, por exemplo "
                                                      "w_con_inativos."));
    }

    QCommandLineParser &parser() { return m_parser; }
    const QCommandLineParser &parser() const { return m_parser; }
    const ConnectionOptions &connection() const { return m_connection; }

    // The values fill RunAnswers by position, so their order must be that of its fields. All but
    // the first are string lists, so two of them swapped would still compile and would answer the
    // wrong kind of window. value gives the last occurrence of a repeated option, values gives all
    // of them in order: two --today leave the later date, two --prompt leave both texts.
    RunAnswers answers() const {
        return {m_parser.value(m_today),        m_parser.values(m_messageBox),
                m_parser.values(m_dialog),      m_parser.values(m_prompt),
                m_parser.values(m_printDialog), m_parser.values(m_cancelProgress),
                m_parser.values(m_do)};
    }
    QString scriptFile() const { return m_parser.value(m_script); }
    QString pdfDir() const { return m_parser.value(m_pdfDir); }
    // An option given with an empty text and one not given at all both read as an empty value.
    // This test tells them apart, so that run can refuse an empty --printer.
    bool printerSet() const { return m_parser.isSet(m_printer); }
    QString printer() const { return m_parser.value(m_printer); }
    // With this test an empty --bitmaps still replaces the folder of the settings, while leaving
    // the option out keeps it.
    bool bitmapsSet() const { return m_parser.isSet(m_bitmaps); }
    QString bitmaps() const { return m_parser.value(m_bitmaps); }
    QString recordFile() const { return m_parser.value(m_record); }

  private:
    QCommandLineParser m_parser;
    ConnectionOptions m_connection;
    QCommandLineOption m_script{QStringLiteral("script"),
                                QStringLiteral("Arquivo JSON com as respostas e os comandos."),
                                QStringLiteral("arquivo")};
    QCommandLineOption m_today{QStringLiteral("today"),
                               QStringLiteral("A data que a execução toma como hoje."),
                               QStringLiteral("aaaa-mm-dd")};
    QCommandLineOption m_messageBox{
        QStringLiteral("message-box"),
        QStringLiteral("Responde à próxima caixa de mensagem com o botão N (1 é o primeiro); "
                       "repetível."),
        QStringLiteral("n")};
    QCommandLineOption m_dialog{
        QStringLiteral("dialog"),
        QStringLiteral("Responde à próxima abertura de JANELA com um registro s_parms (JSON), "
                       "cancel ou none; repetível."),
        QStringLiteral("janela=resposta")};
    QCommandLineOption m_prompt{QStringLiteral("prompt"),
                                QStringLiteral("Digita TEXTO na próxima pergunta; repetível."),
                                QStringLiteral("texto")};
    QCommandLineOption m_printDialog{
        QStringLiteral("print-dialog"),
        QStringLiteral("Responde à próxima janela de impressão com print ou cancel; repetível."),
        QStringLiteral("resposta")};
    QCommandLineOption m_cancelProgress{
        QStringLiteral("cancel-progress"),
        QStringLiteral("Pressiona Cancelar na próxima exibição de progresso quando ela mostrar N "
                       "passos feitos (0: antes do primeiro); repetível."),
        QStringLiteral("n")};
    QCommandLineOption m_do{QStringLiteral("do"),
                            QStringLiteral("Executa um comando depois da abertura: print-record, "
                                           "print-report, row=N, double-click=N, "
                                           "export=ARQUIVO; repetível."),
                            QStringLiteral("comando")};
    QCommandLineOption m_pdfDir{QStringLiteral("pdf-dir"),
                                QStringLiteral("Grava cada impressão como arquivo PDF em PASTA "
                                               "(criada se faltar); sem ela, as impressões só "
                                               "são registradas."),
                                QStringLiteral("pasta")};
    QCommandLineOption m_printer{
        QStringLiteral("printer"),
        QStringLiteral("Imprime cada impressão na fila FILA do CUPS, como o desktop: o trabalho "
                       "espera retido até estar inteiro; uma fila parada ou que recusa trabalhos "
                       "não recebe nada e a execução falha."),
        QStringLiteral("fila")};
    QCommandLineOption m_bitmaps{QStringLiteral("bitmaps"),
                                 QStringLiteral("Pasta das imagens dos relatórios (padrão: a das "
                                                "configurações, senão a dos logotipos da "
                                                "instalação)."),
                                 QStringLiteral("pasta")};
    QCommandLineOption m_record{QStringLiteral("record"),
                                QStringLiteral("Grava o registro JSON em ARQUIVO em vez da saída "
                                               "padrão."),
                                QStringLiteral("arquivo")};
};

// Without --script the object stays empty and the options alone make up the script. The merging
// and the checking of the fields are left to buildRunScript; only reading and parsing the file can
// fail here.
Result<RunScript> readScript(const RunOptions &options) {
    QJsonObject file;
    if (!options.scriptFile().isEmpty()) {
        QFile in(options.scriptFile());
        if (!in.open(QIODevice::ReadOnly))
            return Error{{},
                         QStringLiteral("não foi possível ler o roteiro %1: %2")
                             .arg(options.scriptFile(), in.errorString())};
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &parseError);
        // One test covers two cases: a text that is not JSON gives a null document, and a valid
        // document whose top level is an array is no object either.
        if (!doc.isObject())
            return Error{{},
                         QStringLiteral("o roteiro %1 não é um objeto JSON: %2")
                             .arg(options.scriptFile(), parseError.errorString())};
        file = doc.object();
    }
    return buildRunScript(file, options.answers());
}

// The sheet's list, dw_1; fails when it has none.
Result<u_dwi *> listOf(w_sheet_man_universal &sheet) {
    // Takes the first control with that class name. The pointer returned does not own the control,
    // which the sheet holds by shared_ptr, so it must not be used once the sheet is closed.
    for (const std::shared_ptr<u_dwi> &c : sheet.Control()) {
        if (c->ClassName() == QLatin1String("dw_1"))
            return c.get();
    }
    return Error{sheet.ClassName(), QStringLiteral("não tem o controle dw_1")};
}

// Fails when the screen cannot take the command: its menu lacks the print-report command, it
// has no list, or the list has not the row.
Result<void> canTake(w_sheet_man_universal &sheet, const RunCommand &command) {
    switch (command.kind) {
        // perform clicks this command on the frame's menu, not on the sheet's, so there is nothing
        // about the sheet to check.
        case RunCommand::Kind::PrintRecord:
            return {};
        case RunCommand::Kind::PrintReport:
            // Two cases end at the same Error below: a sheet with no menu skips the if, and a
            // NullObjectError thrown while the item is looked up is swallowed by the empty
            // handler.
            try {
                if (const Menu *menu = sheet.MenuID()) {
                    menu->at(printReportItem());
                    return {};
                }
            } catch (const NullObjectError &) {
            }
            return Error{QStringLiteral("print-report"),
                         QStringLiteral("o menu de %1 não tem o comando print-report")
                             .arg(sheet.ClassName())};
        case RunCommand::Kind::Row:
        case RunCommand::Kind::DoubleClick: {
            const Result<u_dwi *> list = listOf(sheet);
            if (!list)
                return list.error();
            // Only the upper end is checked, since RunCommand::parse has refused negative rows. In
            // a list of 3 rows, row=3 passes and row=4 fails, and 0 passes even when the list is
            // empty. The count is the one at this moment, after the commands that ran before.
            if (command.row > (*list)->RowCount())
                return Error{command.toString(),
                             QStringLiteral("dw_1 tem %1 linhas").arg((*list)->RowCount())};
            return {};
        }
        // A list without rows can still be exported; only a missing dw_1 is refused.
        case RunCommand::Kind::Export: {
            const Result<u_dwi *> list = listOf(sheet);
            return list ? Result<void>() : list.error();
        }
    }
    return {};
}

// Runs one command that the screen can take (canTake) as the user would give it; fails when
// an export fails. An export is recorded among the host's entries.
Result<void> perform(HostContext &context, w_sheet_man_universal &sheet, const RunCommand &command,
                     RunRecord &record) {
    // The cases below dereference listOf without testing it, so canTake must have accepted this
    // same command on this same sheet just before.
    switch (command.kind) {
        case RunCommand::Kind::PrintRecord:
            // The click gives back no result, so a print that fails does not stop the commands
            // after it. It shows up as a print entry of the host, which checkWork finds once the
            // loop is over.
            context.m_mdi_ancestral().click(QStringLiteral("m_arq.m_imp"));
            return {};
        case RunCommand::Kind::PrintReport:
            clickPrintReport(sheet);
            return {};
        case RunCommand::Kind::Row:
            // row=0 passes canTake but leaves the current row as it is, and the command still
            // counts as done.
            if (command.row > 0)
                (*listOf(sheet))->model().setRow(command.row);
            return {};
        // Unlike row, 0 is passed on to the event here, as a double click outside the rows.
        case RunCommand::Kind::DoubleClick:
            (*listOf(sheet))->fireDoubleClicked(0, 0, command.row, QString());
            return {};
        case RunCommand::Kind::Export: {
            const DataView &list = (*listOf(sheet))->model();
            // RunCommand::parse accepts an export only when exportFormatOf finds a format for its
            // file name, so there is a value to dereference.
            const ExportFormat format = *exportFormatOf(command.file);
            // The absolute path goes both to the export and into the record, so the record names
            // the file whatever directory its reader is in.
            const QString file = QFileInfo(command.file).absoluteFilePath();
            const Result<void> exported = exportList(
                list, file, format, printLayoutOf(context.settings(), &context.sqlca()).demoMark);
            const ExportEntry done{list.dataObject(), file, toString(format), list.rowCount(),
                                   exported ? QString() : exported.error().toString()};
            // The entry is added before the failure is returned, so a failed export is in the
            // record too, with its error text; an empty text means the file was written.
            record.add(done);
            if (!done.error.isEmpty())
                return Error{{}, done.error};
            return {};
        }
    }
    return {};
}

// The record to file, or to the standard output when file is empty; fails unless the record was
// written whole.
Result<void> writeRecord(const QJsonObject &record, const QString &file) {
    const QString what = QStringLiteral("o registro");
    CheckedOutput out =
        file.isEmpty() ? CheckedOutput::standardOutput(what) : CheckedOutput::file(what, file);
    // The outcome is not looked at here: close, on the next line, reports whether the record was
    // written, so it has to come last and its result has to be returned.
    out.write(QJsonDocument(record).toJson(QJsonDocument::Indented));
    return out.close();
}

// The connection of the options, else the stored one of the desktop application.
int run(RunOptions &options) {
    // The first positional argument is the name of the command itself and is dropped. From "run
    // w_con_inativos" one argument remains, the screen; none or two remaining are refused with the
    // list of screens.
    const QStringList positional = options.parser().positionalArguments().mid(1);
    if (positional.size() != 1)
        return fail({2, Error{{},
                              QStringLiteral("dê uma tela (%1)")
                                  .arg(screenClassNames().join(QStringLiteral(", ")))}});
    const QString screen = positional.first();
    if (!findScreen(screen))
        return fail({2, Error{{},
                              QStringLiteral("não há tela chamada %1 (telas: %2)")
                                  .arg(screen, screenClassNames().join(QStringLiteral(", ")))}});
    // The whole script, its commands included, is read before the database is touched, so a
    // mistyped command ends the run with status 2 before any screen opens.
    Result<RunScript> script = readScript(options);
    if (!script)
        return fail({2, script.error()});

    // Prints go to one place only, a printer queue or PDF files. Neither is required: without both
    // the prints are just recorded.
    if (options.printerSet() && !options.pdfDir().isEmpty())
        return fail({2, Error{{}, QStringLiteral("dê --printer ou --pdf-dir, não os dois")}});
    if (options.printerSet() && options.printer().isEmpty())
        return fail({2, Error{{}, QStringLiteral("dê o nome da fila em --printer")}});
    SettingsStore store;
    const Result<ConnectionSettings> connection =
        chosenConnection(options.connection(), options.parser(), store);
    if (!connection)
        return fail({2, connection.error()});
    HostSettings settings = store.host();
    // Assigned even when --pdf-dir is absent, so a PDF folder stored by the desktop application is
    // not used by a run. The image folder below is treated differently: the stored one stays
    // unless --bitmaps is given.
    settings.pdfFolder = options.pdfDir();
    if (options.bitmapsSet())
        settings.bitmapFolder = options.bitmaps();
    // mkpath creates missing parent folders as well and succeeds when the folder already exists.
    if (!settings.pdfFolder.isEmpty() && !QDir().mkpath(settings.pdfFolder))
        return fail({1, Error{{},
                              QStringLiteral("não foi possível criar a pasta de PDF %1")
                                  .arg(settings.pdfFolder)}});

    // The objects from here to sheets are declared in the order in which they depend on each
    // other. Whichever return is taken, they are destroyed in reverse: the sheets first, then the
    // context, the host, the connection and the views.
    ViewRegistry views;
    if (const Result<void> loaded = loadShippedViews(views); !loaded)
        return fail({1, loaded.error()});
    Transaction sqlca;
    if (const Result<void> connected =
            sqlca.connect(*connection, passwordFromEnvironment(*connection));
        !connected)
        return fail({1, connected.error()});

    ScriptedHost host(script->host, settings, shippedResponseDialogs(screenDialogs()).windows());
    // The printer and the database are set on the host before the screen opens, because the events
    // of the opening can already retrieve and print.
    if (options.printerSet())
        host.printToPrinter(options.printer());
    host.attachDatabase(views, sqlca);
    HostContext context(host, views, sqlca, settings, screenMenuEntries(screenClassNames()));
    SheetManager sheets(context, &createScreen);
    w_sheet_man_universal *sheet = sheets.open(screen);
    // Looked up once here and used again for the record at the end. A screen without dw_1 ends the
    // run at this point with status 2, and no record is written.
    const Result<u_dwi *> list = listOf(*sheet);
    if (!list)
        return fail({2, list.error()});

    QJsonObject record{{QStringLiteral("screen"), sheet->ClassName()}};
    std::optional<Failure> stopped;
    QStringList done;
    // canTake is asked just before each command rather than for all of them at the start, since a
    // command may change the rows that the next one needs. With row=2 and then row=9 on a list of
    // 5 rows, the first is done, the second stops the loop with status 2, and "commands" in the
    // record holds only row=2.
    for (const RunCommand &command : script->commands) {
        if (const Result<void> takes = canTake(*sheet, command); !takes) {
            stopped = Failure{2, takes.error()};
            break;
        }
        if (const Result<void> ran = perform(context, *sheet, command, host.record()); !ran) {
            stopped = Failure{1, ran.error()};
            break;
        }
        done.append(command.toString());
    }
    // This check and the next one run even when a command has stopped the loop, but they set
    // stopped only if it is still empty. A command refused with 2 thus keeps its status and
    // message even if a print failed earlier; that print is still among the entries.
    if (const Result<void> answers = lostDatabase(sqlca, sheets); !answers && !stopped)
        stopped = Failure{1, answers.error()};
    if (const Result<void> worked = checkWork(host); !worked && !stopped)
        stopped = Failure{1, worked.error()};
    record.insert(QStringLiteral("commands"), QJsonArray::fromStringList(done));
    record.insert(QStringLiteral("title"), sheet->Title());
    // The title and the rows are copied into the record before closeAll, because sheet and list
    // must not be used after it.
    record.insert(QStringLiteral("dw_1"), listToJson((*list)->model()));
    sheets.closeAll();
    // Taken after closeAll so that whatever the closing events record is included. QJsonObject
    // sorts its keys, so the order of these inserts matters only for when the values are read.
    record.insert(QStringLiteral("entries"), host.record().toJson());
    record.insert(QStringLiteral("completed"), !stopped.has_value());
    // A record that cannot be written takes precedence: the run ends with 1 and this message, even
    // when stopped held another failure.
    if (const Result<void> written = writeRecord(record, options.recordFile()); !written)
        return fail({1, written.error()});
    return stopped ? fail(*stopped) : 0;
}

}  // namespace

// Builds the options only to get their help text; no arguments are parsed and no settings are
// read.
QString runHelp() {
    RunOptions options;
    return options.parser().helpText();
}

// processCommand has to fill the parser before run reads any option from it.
int runCommand(const QStringList &arguments) {
    RunOptions options;
    processCommand(options.parser(), arguments, QStringLiteral("run"));
    return run(options);
}

}  // namespace fv::cli
