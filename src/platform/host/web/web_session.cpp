/*
 * Runs one browser session: it keeps the database connection and the open lists in a State that is
 * created, used and destroyed on the session's own thread. A request is queued by answer, and
 * screen then turns its query into answers for the screen's dialog or prompt, finds or opens the
 * list with that selection, applies the row and the command, and makes a page or a file. What the
 * user reads comes from the host's record of the request, turned into notices. No lock guards the
 * State, so open and screen must run on that thread. Once the State is gone, requests still queued
 * get a 503.
 */
#include "platform/host/web/web_session.h"

#include "platform/dataview/export/list_export.h"
#include "platform/dataview/model/dataview.h"
#include "platform/host/database_connection.h"
#include "platform/host/dialogs/w_con_carga_atual_proc.h"
#include "platform/host/sheet_manager.h"
#include "platform/host/u_dwi.h"
#include "platform/host/web/html.h"
#include "platform/host/web/list_table.h"
#include "platform/host/web/selection_form.h"
#include "platform/host/web/web_app.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <list>

namespace fv {

namespace {

constexpr std::size_t kOpenLists = 4;  // per session; the oldest is closed for a new one

// A file written for this answer, sent as a download and removed from the disk at once.
HttpResponse download(const QString &path, const QByteArray &contentType, const QString &name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be read is removed as well, so that a failed answer leaves nothing
        // behind in the session's folder.
        QFile::remove(path);
        return errorResponse(
            500, QStringLiteral("Não foi possível ler %1: %2").arg(name, file.errorString()));
    }
    HttpResponse response;
    // The whole file goes into memory because it is deleted before the response is sent.
    response.body = file.readAll();
    file.close();
    QFile::remove(path);
    response.contentType = contentType;
    response.addHeader("Cache-Control", "no-store");
    // The name is put between the quotes as it is, so it must hold no quote or line break. Callers
    // build it from the screen's class name and an extension.
    response.addHeader("Content-Disposition",
                       QByteArrayLiteral("attachment; filename=\"") + name.toLatin1() + '"');
    return response;
}

// Says in words what the icon of a message box shows. There is no default case, so a compiler can
// warn when an Icon is added; None shares the neutral word at the end.
QString iconMeaning(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QStringLiteral("Informação");
        case Icon::StopSign:
            return QStringLiteral("Erro");
        case Icon::Exclamation:
            return QStringLiteral("Atenção");
        case Icon::Question:
            return QStringLiteral("Pergunta");
        case Icon::None:
            break;
    }
    return QStringLiteral("Mensagem");
}

// Takes plain text and escapes it here, so callers must not pass HTML. The four values go in with
// one arg call: a "%4" inside a message is then shown as written and not filled in.
QString notice(const QString &title, const QString &meaning, const QString &text,
               const QString &detail = {}) {
    return QStringLiteral(
               "<section class=\"aviso\" role=\"status\"><h2>%1</h2><p><span class=\"icone\">%2:"
               "</span> %3</p>%4</section>\n")
        .arg(escaped(title), escaped(meaning), escaped(text),
             detail.isEmpty() ? QString()
                              : QStringLiteral("<p class=\"detalhe\">%1</p>").arg(escaped(detail)));
}

// What the record holds that the user is told on the page, in order: the message boxes, the
// failed retrievals, runtime errors, status lines, warnings, cancelled or failed prints.
QString notices(const RunRecord &record) {
    // Entries are grouped by kind, not by time: a status line set before a message box still
    // appears below it.
    QString out;
    for (const MessageBoxEntry &box : record.entries<MessageBoxEntry>())
        out += notice(box.title, iconMeaning(box.icon), box.text, box.detail);
    for (const DbErrorEntry &e : record.entries<DbErrorEntry>())
        out += notice(QStringLiteral("Erro do banco de dados"), QStringLiteral("Erro"), e.error);
    for (const RuntimeErrorEntry &e : record.entries<RuntimeErrorEntry>())
        out += notice(QStringLiteral("Erro"), QStringLiteral("Erro"), e.message);
    for (const StatusEntry &e : record.entries<StatusEntry>())
        out += notice(QStringLiteral("Situação"), QStringLiteral("Informação"), e.text);
    for (const WarningEntry &e : record.entries<WarningEntry>())
        out += notice(QStringLiteral("Aviso"), QStringLiteral("Atenção"), e.text);
    // Other outcomes add no notice; a print that succeeds is answered with its file instead.
    for (const PrintEntry &e : record.entries<PrintEntry>()) {
        if (e.outcome == PrintEntry::Outcome::Cancelled)
            out += notice(QStringLiteral("Impressão"), QStringLiteral("Informação"),
                          QStringLiteral("A impressão foi cancelada: nada foi impresso."));
        else if (e.outcome == PrintEntry::Outcome::Failed)
            out += notice(QStringLiteral("Impressão"), QStringLiteral("Erro"), e.error);
    }
    return out;
}

// The token goes in unescaped: it is hex text from randomHex, with no character that HTML treats
// specially.
QString hiddenToken(const QByteArray &token) {
    return QStringLiteral("<input type=\"hidden\" name=\"csrf\" value=\"%1\">")
        .arg(QString::fromLatin1(token));
}

// The page of a database that could not be reached or stopped answering: what failed, with the
// database's own words under it, then the notices of what failed with it.
HttpResponse noConnection(const QString &failure, const QString &notices = {}) {
    // The first line is the failure and the rest is the detail: "a\nb" shows a as the alert and b
    // under it. Without a line break indexOf gives -1 and there is no detail paragraph.
    const qsizetype line = failure.indexOf(QLatin1Char('\n'));
    QString body = QStringLiteral("<h1>Sem conexão</h1><p role=\"alert\">%1</p>")
                       .arg(escaped(line < 0 ? failure : failure.left(line)));
    if (line >= 0)
        body += QStringLiteral("<p class=\"detalhe\">%1</p>").arg(escaped(failure.mid(line + 1)));
    // The notices are already HTML, made by notice, so they are joined without escaping.
    return pageResponse(QStringLiteral("Sem conexão"), body + notices, 503);
}

// Throws when the sheet has no such control rather than returning null, so callers use the
// reference without checking it.
u_dwi &listControl(w_sheet_man_universal &sheet) {
    for (const std::shared_ptr<u_dwi> &control : sheet.Control()) {
        if (control->ClassName() == QLatin1String("dw_1"))
            return *control;
    }
    throw NullObjectError(sheet.ClassName() + QStringLiteral(".dw_1"));
}

}  // namespace

// Fills the bytes as 32-bit words from the system's generator, so the count must be a multiple of
// 4: the buffer starts uninitialized and a remainder would not be filled. For 32 bytes it draws 8
// words and returns 64 hex digits.
QByteArray randomHex(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()),
                                          static_cast<qsizetype>(bytes / 4));
    return raw.toHex();
}

Result<void> connectSessionSqlca(Transaction &sqlca, const ConnectionSettings &settings,
                                 const QString &password) {
    if (const Result<void> connected = sqlca.connect(settings, password); !connected)
        return connected;
    if (settings.backend != ConnectionSettings::Backend::SQLite)
        return {};
    return sqlca.execRaw(QStringLiteral("PRAGMA dbo.cache_size = -%1").arg(kSessionPageCacheKiB));
}

// One open list: its sheet, with the host that answered it and records what it does.
struct OpenList {
    QString screen;
    QString selection;  // the canonical query of its selection
    // The order of host, context and sheets matters: each is built on the one before it, and
    // members are destroyed in reverse, so none outlives what it refers to.
    std::unique_ptr<WebHost> host;
    std::unique_ptr<HostContext> context;
    std::unique_ptr<SheetManager> sheets;
    // Not owned here: it comes from sheets, and is null when the screen did not open.
    w_sheet_man_universal *sheet = nullptr;
    QString opening;  // the notices of its opening, shown with the list
    // Empty until ListPage first shows the list, then kept for its other pages.
    std::unique_ptr<ListTable> table;

    ~OpenList() {
        // The table was built on the sheet's view, so it goes before the sheets are closed.
        table.reset();
        if (sheets)
            sheets->closeAll();
    }
};

struct WebSession::State {
    // Held by reference, as is settings: both must outlive the session.
    const ViewRegistry &views;
    const WebAppSettings &settings;
    ConnectionSettings connection;
    Transaction sqlca;
    // Empty means connected, as far as screen is concerned.
    QString connectError;
    QTemporaryDir folder;  // the session's prints and exports, each removed once sent
    // Holds only confirmed selections; the next form of the same dialog starts from them.
    QHash<QString, s_parms> lastSelections;  // key: dialog name
    // Holds the text as it was typed, even when the screen then refuses it.
    QHash<QString, QString> lastPrompts;     // key: screen class
    // The dialogs with their fields' choices, read as a form shows them: a selection sent is
    // checked against the choices read last (read first when none were).
    QHash<QString, SelectionDialogSpec> offered;  // key: dialog name
    // Declared last so that it is destroyed first, while the connection and the folder that its
    // lists use still exist.
    std::list<std::unique_ptr<OpenList>> lists;   // the most recent first

    State(const ViewRegistry &v, const WebAppSettings &s, const ConnectionSettings &c)
        : views(v), settings(s), connection(c) {}

    // Connects sqlca afresh; connectError says why when it could not.
    void connect(const QString &password);

    std::unique_ptr<OpenList> open(const WebScreen &screen, const QString &selection,
                                   HostScript script,
                                   const std::shared_ptr<TaskProgress> &progress);
    OpenList *find(const QString &screen, const QString &selection);
    void keep(std::unique_ptr<OpenList> list);
    // Reads the choices of spec's fields into offered.
    Result<void> readChoices(const SelectionDialogSpec &spec);
};

// Uses a model with no earlier selection and a null date, since only its choices are wanted. When
// the retrieval fails, offered keeps what it held before and the caller gets the error.
Result<void> WebSession::State::readChoices(const SelectionDialogSpec &spec) {
    SelectionDialogModel read(spec, {}, QDate());
    Result<void> done = read.retrieveChoices(views, sqlca);
    if (done)
        offered.insert(spec.name, read.spec());
    return done;
}

// Builds the list from the host up and opens its sheet. The result is not yet in lists: screen
// first checks whether the opening asked for a value, failed or lost the database, and only then
// calls keep.
std::unique_ptr<OpenList> WebSession::State::open(const WebScreen &screen, const QString &selection,
                                                  HostScript script,
                                                  const std::shared_ptr<TaskProgress> &progress) {
    auto list = std::make_unique<OpenList>();
    list->screen = screen.className;
    list->selection = selection;
    // A copy, so that prints of this list go to the session's own folder without changing the
    // shared settings.
    HostSettings host = settings.host;
    host.pdfFolder = folder.path();
    list->host = std::make_unique<WebHost>(host, settings.screens.windows, progress);
    list->host->attachDatabase(views, sqlca);
    // The answers must be in place before the sheet opens, because the opening is what asks the
    // dialogs and prompts.
    list->host->answer(std::move(script));
    list->context =
        std::make_unique<HostContext>(*list->host, views, sqlca, host, settings.screens.menu);
    list->sheets = std::make_unique<SheetManager>(*list->context, settings.screens.factory);
    list->sheet = list->sheets->open(screen.className);
    // Copied now because the next call of answer on this host empties the record.
    list->opening = notices(list->host->record());
    return list;
}

// Finds a list by screen and selection and moves it to the front, so the order of lists is the
// order of last use: asking for A in C, B, A gives A, C, B. Callers rely on the found list being
// in front.
OpenList *WebSession::State::find(const QString &screen, const QString &selection) {
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        if ((*it)->screen == screen && (*it)->selection == selection) {
            lists.splice(lists.begin(), lists, it);
            return lists.front().get();
        }
    }
    return nullptr;
}

// Puts the new list in front and drops from the back, so the list just added is never the one
// closed. With four open, a fifth closes the one used longest ago.
void WebSession::State::keep(std::unique_ptr<OpenList> list) {
    lists.push_front(std::move(list));
    while (lists.size() > kOpenLists)
        lists.pop_back();
}

// The lists are closed before the disconnect, while their connection still exists. The last
// selections, prompts and offered choices survive a reconnect.
void WebSession::State::connect(const QString &password) {
    lists.clear();  // they read the connection that went
    sqlca.disconnect();
    const Result<void> connected = connectSessionSqlca(sqlca, connection, password);
    connectError = connected ? QString() : connected.error().toString();
}

// The id and the token are drawn separately, so knowing one tells nothing of the other. The State
// is made on the session's thread; waiting for it keeps the captured references valid and means
// m_state is set before the constructor returns.
WebSession::WebSession(const ViewRegistry &views, const WebAppSettings &settings,
                       const ConnectionSettings &connection)
    : m_id(randomHex(32)), m_token(randomHex(32)) {
    m_thread.runAndWait([&] { m_state = std::make_unique<State>(views, settings, connection); });
}

// Queues the page for the session's thread and replies from there. The request counts as pending
// from before it is queued, so one that is still waiting is included, and stops counting just
// before its reply is sent.
void WebSession::answer(const HttpReply &reply, std::function<HttpResponse()> page) {
    ++m_pending;
    m_thread.post([this, reply, page = std::move(page)] {
        // Sent to a session as it ended: its connection is already closed.
        HttpResponse made =
            m_state
                ? page()
                : errorResponse(503, QStringLiteral("A sessão terminou; abra a página de novo."));
        --m_pending;
        reply.send(std::move(made));
    });
}

// The close is queued like a request, and ended is called on the session's thread after the lists
// and the connection are gone.
void WebSession::finish(std::function<void()> ended) {
    m_thread.post([this, ended = std::move(ended)] {
        m_state.reset();
        ended();
    });
}

// Keeps the outcome of this connect outside the State, which finish destroys. The password is only
// passed on; the session stores no copy of its own.
void WebSession::open(const QString &password) {
    m_state->connect(password);
    m_connectError = m_state->connectError;
}

// Closes the State on the thread that used it and waits for that. After finish there is nothing
// left to reset, which does no harm.
WebSession::~WebSession() {
    m_thread.runAndWait([this] { m_state.reset(); });
}

namespace {

// The page of an open list: its title, the notices, the commands and the table of one page.
class ListPage {
  public:
    // The address is the screen's path with the canonical selection, to which each link adds its
    // own part. List and screen are held by reference, so a ListPage serves a single request.
    ListPage(OpenList &list, const WebScreen &screen, const QString &address,
             const QByteArray &token)
        : m_list(list), m_screen(screen), m_address(address), m_token(token) {}

    QString html(int page, const QString &requestNotices) const {
        u_dwi &dw_1 = listControl(*m_list.sheet);
        DataView &view = dw_1.model();
        // Built at the first display and kept with the list, so turning pages does not build it
        // again.
        if (!m_list.table) {
            LayoutContext layout;
            layout.bitmapFolder = m_list.context->settings().bitmapFolder;
            m_list.table = std::make_unique<ListTable>(view, layout);
        }
        const ListTable &table = *m_list.table;
        const long current = view.getRow();
        // Page 0 means that none was asked for, and the page of the current row is shown. A page
        // past the end becomes the last: 99 of 3 shows 3. clamp needs pageCount to be at least 1.
        const int shown = std::clamp(page > 0 ? page : table.pageOf(current), 1, table.pageCount());
        ListTable::RowLinks links;
        // These functions capture locals by reference, which holds because table.html uses them
        // before this method returns.
        links.choose = [&](long row) { return address(shown, row); };
        // Without a script for the double-click, rows get no such link.
        if (dw_1.doubleclickedScript)
            links.doubleClick = [&](long row) {
                return address(shown, row) + QStringLiteral("&duplo=1");
            };
        QString out = QStringLiteral("<h1>%1</h1>\n").arg(escaped(m_list.sheet->Title()));
        // The notices of the opening are repeated on every page of the list; the request's own
        // come after them and appear once.
        out += m_list.opening + requestNotices;
        out += commands(current);
        out += QStringLiteral("<p class=\"contagem\">%1 registro(s). Página %2 de %3.</p>\n")
                   .arg(view.rowCount())
                   .arg(shown)
                   .arg(table.pageCount());
        out += pager(shown, table.pageCount(), current);
        out += table.html(shown, current, links);
        return out;
    }

    // Zero leaves a part out. On "/tela/x?selecao=1", page 2 and row 31 give
    // "/tela/x?selecao=1&pagina=2&linha=31"; on "/tela/x", zero for both gives "/tela/x?linha=0",
    // a row that screen ignores.
    QString address(int page, long row) const {
        QStringList parts;
        if (page > 0)
            parts.append(QStringLiteral("pagina=%1").arg(page));
        if (row > 0)
            parts.append(QStringLiteral("linha=%1").arg(row));
        // Every address carries a query, so that commands can be added with '&'.
        if (parts.isEmpty())
            parts.append(QStringLiteral("linha=0"));
        return m_address +
               (m_address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
               parts.join(QLatin1Char('&'));
    }

  private:
    // A button that sends a command by POST with the session's token. The row travels in the
    // address, so screen selects it before it runs the command. The action is a fixed word of this
    // code and is not escaped.
    QString post(const QString &action, const QString &caption, long row) const {
        return QStringLiteral(
                   "<form method=\"post\" action=\"%1\"><input type=\"hidden\" name=\"acao\" "
                   "value=\"%2\">%3<button type=\"submit\">%4</button></form>")
            .arg(escaped(address(0, row)), action, hiddenToken(m_token), escaped(caption));
    }

    QString commands(long current) const {
        QString out = QStringLiteral("<nav class=\"comandos\" aria-label=\"Comandos da lista\">");
        out += post(QStringLiteral("imprimir"), QStringLiteral("Imprimir"), current);
        // A link and not a form: the GET only shows the question, and the form on that page sends
        // the POST that prints.
        if (m_screen.printsReports)
            out += QStringLiteral("<a class=\"botao\" href=\"%1\">Imprimir Relatório</a>")
                       .arg(escaped(address(0, current) + QStringLiteral("&acao=relatorio")));
        // The exports keep the current row, but the link that repeats the query drops it, since
        // the new list may hold other rows.
        out += QStringLiteral(
                   "<a class=\"botao\" href=\"%1\">Exportar CSV</a><a class=\"botao\" "
                   "href=\"%2\">Exportar Excel</a><a class=\"botao\" href=\"%3\">Refazer "
                   "consulta</a></nav>\n")
                   .arg(escaped(address(0, current) + QStringLiteral("&exportar=csv")),
                        escaped(address(0, current) + QStringLiteral("&exportar=xlsx")),
                        escaped(address(0, 0) + QStringLiteral("&refazer=1")));
        return out;
    }

    // Links carry the current row along with the page, so turning pages keeps the selected row
    // even when it is not on the page shown.
    QString pager(int shown, int pages, long current) const {
        if (pages <= 1)
            return {};
        QString out = QStringLiteral("<nav class=\"paginas\" aria-label=\"Páginas\"><ul>");
        for (int p = 1; p <= pages; ++p) {
            out += QStringLiteral("<li><a%1 href=\"%2\">%3</a></li>")
                       .arg(p == shown ? QStringLiteral(" aria-current=\"page\"") : QString(),
                            escaped(address(p, current)), QString::number(p));
        }
        return out + QStringLiteral("</ul></nav>\n");
    }

    OpenList &m_list;
    const WebScreen &m_screen;
    QString m_address;
    QByteArray m_token;
};

// The process window's page: the process, where it lies now and its movements.
QString processHtml(const QJsonObject &shown) {
    // Reads the values by key from what the window recorded. A missing key reads as empty text, an
    // empty object or an empty array, so an incomplete record still gives a page.
    QString out = QStringLiteral("<h1>%1</h1>\n<p>Processo %2</p>\n")
                      .arg(escaped(w_con_carga_atual_proc::kTitle),
                           escaped(shown.value(QStringLiteral("process")).toString()));
    const QJsonObject current = shown.value(QStringLiteral("current")).toObject();
    // With no current location the window's notice takes the place of the details.
    if (current.isEmpty()) {
        out += QStringLiteral("<p role=\"status\">%1</p>\n")
                   .arg(escaped(shown.value(QStringLiteral("notice")).toString()));
    } else {
        out += QStringLiteral(
                   "<h2>Localização atual</h2><dl><dt>Unidade</dt><dd>%1</dd><dt>Desde</dt>"
                   "<dd>%2 (%3)</dd><dt>Despacho</dt><dd>%4</dd></dl>\n")
                   .arg(escaped(current.value(QStringLiteral("unit")).toString()),
                        escaped(current.value(QStringLiteral("since")).toString()),
                        escaped(current.value(QStringLiteral("elapsed")).toString()),
                        escaped(current.value(QStringLiteral("dispatch")).toString()));
    }
    const QJsonArray movements = shown.value(QStringLiteral("movements")).toArray();
    // Without movements the whole table is left out, header included.
    if (!movements.isEmpty()) {
        out += QStringLiteral(
            "<div class=\"lista\" tabindex=\"0\" role=\"region\" aria-labelledby=\"mov\"><table>"
            "<caption id=\"mov\">Movimentações</caption><thead><tr><th scope=\"col\">Sequência"
            "</th><th scope=\"col\">Data</th><th scope=\"col\">Unidade</th><th scope=\"col\">"
            "Despacho</th></tr></thead><tbody>");
        for (const QJsonValue &value : movements) {
            const QJsonObject m = value.toObject();
            out += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                       .arg(QString::number(m.value(QStringLiteral("sequence")).toInteger()),
                            escaped(m.value(QStringLiteral("since")).toString()),
                            escaped(m.value(QStringLiteral("unit")).toString()),
                            escaped(m.value(QStringLiteral("dispatch")).toString()));
        }
        out += QStringLiteral("</tbody></table></div>\n");
    }
    return out;
}

}  // namespace

// Answers one request for a screen, in an order that matters: reconnect if needed, settle the
// selection, find or open the list, select the row, then run the command. Each step may return
// early with a form, an error or a file, and the later ones rely on a list that is open and in
// front.
HttpResponse WebSession::screen(const WebScreen &screen, const QUrlQuery &query,
                                const QUrlQuery &form, bool post) {
    State &state = *m_state;
    const QString name = screen.className;
    const QString base = QStringLiteral("/tela/") + name;
    // A lost or failed connection is tried again at each request, but only when it needs no
    // password, because the session has none to repeat.
    if ((m_lost || !state.connectError.isEmpty()) && !state.connection.needsPassword()) {
        state.connect({});
        m_lost = !state.connectError.isEmpty();
    }
    if (!state.connectError.isEmpty())
        return noConnection(state.connectError);
    const auto value = [&](const QString &key) {
        return query.queryItemValue(key, QUrl::FullyDecoded);
    };
    // Marks a selection that was sent, even one whose value is empty, as opposed to a first visit
    // that should get the form.
    const bool selected = query.hasQueryItem(QStringLiteral("selecao"));

    // The selection: the dialog's or the prompt's answers, or the form to ask them.
    HostScript script;
    QString selection;
    QList<std::pair<QString, QString>> items;
    if (screen.dialog) {
        const SelectionDialogSpec &spec = *screen.dialog;
        // A form about to be shown gets fresh choices. A selection that was sent is checked
        // against those read last, so a choice that changed in the meantime does not refuse it.
        const Result<void> read = !selected || !state.offered.contains(spec.name)
                                      ? state.readChoices(spec)
                                      : Result<void>();
        // Only a failed reading asks whether the database still answers. If it does not, the
        // connection is marked lost and the page says so; if it does, just this reading failed and
        // the form below shows the error.
        if (const Result<void> answers = read ? read : databaseAnswers(state.sqlca); !answers) {
            m_lost = true;
            return noConnection(answers.error().toString());
        }
        SelectionForm dialog(state.offered.value(spec.name, spec),
                             state.lastSelections.value(spec.name), QDate::currentDate());
        // Without its choices a selection cannot be checked: the form shows why.
        if (!selected || !read || !dialog.take(query)) {
            // A refused selection is answered 400. A first visit, or a search made within the
            // form, is a normal page with 200.
            const QString error = read ? QString() : read.error().toString();
            return pageResponse(spec.title, dialog.html(base, error),
                                selected && !dialog.searching() ? 400 : 200);
        }
        const s_parms record = dialog.model().confirmed();
        state.lastSelections.insert(spec.name, record);
        script.dialogs[spec.name.toLower()] = {{HostScript::DialogAnswer::Kind::Record, record}};
        // The query is rebuilt from what the dialog took instead of reusing the one received, so
        // requests that mean the same selection lead to the same open list.
        items = dialog.queryItems();
        items.prepend({QStringLiteral("selecao"), QStringLiteral("1")});
    } else if (selected) {
        // The text is passed on unchecked: the screen's own prompt accepts or refuses it during
        // the opening.
        const QString typed = value(QStringLiteral("valor"));
        script.prompts = {typed};
        state.lastPrompts.insert(name, typed);
        items = {{QStringLiteral("selecao"), QStringLiteral("1")},
                 {QStringLiteral("valor"), typed}};
    }
    selection = queryString(items);
    const QString address = selection.isEmpty() ? base : base + QLatin1Char('?') + selection;

    // Removes the open list with this selection, so the find below misses it and the screen is
    // opened afresh.
    if (query.hasQueryItem(QStringLiteral("refazer")) && state.find(name, selection))
        state.lists.pop_front();  // found lists are moved to the front
    OpenList *list = state.find(name, selection);
    if (!list) {
        // Held apart from lists until it proves usable, so a prompt or a failure neither takes a
        // place nor closes another list.
        std::unique_ptr<OpenList> opened = state.open(screen, selection, script, m_progress);
        const QList<PromptEntry> prompts = opened->host->record().entries<PromptEntry>();
        // A null answer means the prompt was left unanswered; an empty text would count as an
        // answer.
        if (!prompts.isEmpty() && prompts.first().answer.isNull()) {
            // The screen asks its value: the prompt's form, with what was refused.
            const PromptEntry &prompt = prompts.first();
            const QString refusal = prompt.refused.value(0);
            // After a refusal the field shows what was sent; on a first visit it shows the last
            // text typed for this screen or, failing that, the prompt's initial text.
            const QString typed = selected ? value(QStringLiteral("valor"))
                                           : state.lastPrompts.value(name, prompt.initialText);
            return pageResponse(prompt.title,
                                promptFormHtml(prompt.title, prompt.editMask, typed, refusal, base),
                                refusal.isEmpty() ? 200 : 400);
        }
        if (!opened->sheet)
            return errorResponse(500, QStringLiteral("A tela %1 não abriu.").arg(name));
        // A sheet can open although its retrievals failed with the connection. Such a list is
        // dropped, and its notices go on the error page.
        if (const Result<void> answers = lostDatabase(state.sqlca, *opened->sheets); !answers) {
            m_lost = true;
            return noConnection(answers.error().toString(), opened->opening);
        }
        state.keep(std::move(opened));
        list = state.lists.front().get();
    }

    WebHost &host = *list->host;
    u_dwi &dw_1 = listControl(*list->sheet);
    DataView &view = dw_1.model();
    // A missing or malformed number converts to 0, which is below the first row, so no row is
    // touched; for the page, 0 leaves the choice to ListPage.
    const long row = value(QStringLiteral("linha")).toLong();
    const int pageNumber = value(QStringLiteral("pagina")).toInt();
    ListPage listPage(*list, screen, address, m_token);

    // Empties the record, so the notices below tell only what this request did and not what
    // earlier ones left.
    host.answer({});
    if (row >= 1 && row <= view.rowCount()) {
        if (query.hasQueryItem(QStringLiteral("duplo"))) {
            dw_1.fireDoubleClicked(0, 0, row, QString());
            // Only the process window has a page of its own. Otherwise the request goes on to the
            // list, with whatever the double-click recorded as notices.
            for (const DialogEntry &opened : host.record().entries<DialogEntry>()) {
                if (opened.window == w_con_carga_atual_proc::kName)
                    return pageResponse(
                        w_con_carga_atual_proc::kTitle,
                        processHtml(opened.shown) +
                            QStringLiteral("<p><a href=\"%1\">Voltar à lista</a></p>")
                                .arg(escaped(listPage.address(pageNumber, row))));
            }
        } else if (view.getRow() != row) {
            view.setRow(row);
        }
    }

    // A POST takes its command from the form and a GET from the address, so following a link
    // cannot run a command meant for POST.
    const QString action =
        post ? form.queryItemValue(QStringLiteral("acao")) : value(QStringLiteral("acao"));
    if (const QString format = value(QStringLiteral("exportar")); !format.isEmpty() && !post) {
        // The format is parsed before the file is named, so the extension comes from toString and
        // not from the text of the query.
        const std::optional<ExportFormat> chosen = parseExportFormat(format);
        if (!chosen)
            return errorResponse(400, QStringLiteral("Formato de exportação desconhecido."));
        const QString file =
            state.folder.filePath(QStringLiteral("%1.%2").arg(name, toString(*chosen)));
        const bool demo =
            printLayoutOf(list->context->settings(), &list->context->sqlca()).demoMark;
        // A failed export shows the list again with the error above it, under status 500.
        if (const Result<void> exported = exportList(view, file, *chosen, demo); !exported)
            return pageResponse(list->sheet->Title(),
                                listPage.html(pageNumber, notice(QStringLiteral("Exportação"),
                                                                 QStringLiteral("Erro"),
                                                                 exported.error().toString())),
                                500);
        return download(
            file,
            *chosen == ExportFormat::Csv
                ? QByteArrayLiteral("text/csv; charset=utf-8")
                : QByteArrayLiteral(
                      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
            QFileInfo(file).fileName());
    }
    if (action == QLatin1String("relatorio") && !post) {
        // The question the print asks, answered Cancelar here: the page asks it instead. A cancel
        // sent from here on, even before the print starts, cancels the print confirmed here.
        m_progress->cancelRequested = false;
        HostScript ask;
        // Answers are button numbers: 2 is Cancelar in an OK and Cancelar box, so this click
        // brings out the question without printing.
        ask.messageBoxes = {2};
        host.answer(ask);
        clickPrintReport(*list->sheet);
        const QList<MessageBoxEntry> boxes = host.record().entries<MessageBoxEntry>();
        // Exactly one box with OK and Cancelar is taken as the print's question. Any other
        // outcome, such as a plain message, is shown as notices over the list.
        if (boxes.size() == 1 && boxes.first().buttons == Buttons::OKCancel) {
            const MessageBoxEntry &question = boxes.first();
            const bool all = screen.printsAllRows;
            QString body =
                notice(question.title, iconMeaning(question.icon), question.text, question.detail);
            // The OK button posts relatorio to the same address and row, which reaches the
            // printing branch below; Cancelar is just a link back to the list.
            body +=
                QStringLiteral(
                    "<form method=\"post\" action=\"%1\"%2><input type=\"hidden\" name=\"acao\" "
                    "value=\"relatorio\">%3<p class=\"botoes\"><button type=\"submit\">OK</button> "
                    "<a href=\"%4\">Cancelar</a></p></form>\n")
                    .arg(escaped(listPage.address(pageNumber, view.getRow())),
                         all ? QStringLiteral(" data-progresso=\"1\"") : QString(),
                         hiddenToken(m_token),
                         escaped(listPage.address(pageNumber, view.getRow())));
            // Starts hidden, and is added together with the script only when the print covers all
            // rows. Its cancel button is a separate form, since it is sent while the print's own
            // request is still running.
            if (all)
                body +=
                    QStringLiteral(
                        "<section id=\"progresso\" hidden aria-live=\"polite\"><h2>Preparando as "
                        "fichas</h2><progress max=\"1\" value=\"0\" aria-label=\"Fichas "
                        "preparadas\"></progress> <span class=\"texto\"></span>"
                        "<form id=\"cancelar-impressao\" method=\"post\" action=\"/cancelar\">%1"
                        "<button type=\"submit\">Cancelar impressão</button></form></section>\n")
                        .arg(hiddenToken(m_token));
            return pageResponse(
                question.title,
                QStringLiteral("<h1>%1</h1>\n").arg(escaped(list->sheet->Title())) + body, 200,
                all ? QStringList{QStringLiteral("/progresso.js")} : QStringList{});
        }
        return pageResponse(list->sheet->Title(),
                            listPage.html(pageNumber, notices(host.record())));
    }
    // The plain print runs with the empty script set above. The report clicks the same command as
    // the question did, this time answering 1, the OK button; setting that answer also empties the
    // record again.
    if (post && (action == QLatin1String("imprimir") || action == QLatin1String("relatorio"))) {
        if (action == QLatin1String("imprimir")) {
            list->context->m_mdi_ancestral().click(QStringLiteral("m_arq.m_imp"));
        } else {
            HostScript confirm;
            confirm.messageBoxes = {1};
            host.answer(confirm);
            clickPrintReport(*list->sheet);
        }
        // No file means the print was cancelled or wrote nothing, and the list is shown with the
        // notices that tell why. This call also takes a late cancel, so it must come before the
        // record is read.
        if (const std::optional<QString> printed = host.takePrintedFile())
            return download(*printed, QByteArrayLiteral("application/pdf"),
                            name + QStringLiteral(".pdf"));
        return pageResponse(list->sheet->Title(),
                            listPage.html(pageNumber, notices(host.record())));
    }
    // What is left with a command or a POST is unknown here. A GET with acao=imprimir ends here
    // too, since printing is accepted only by POST.
    if (!action.isEmpty() || post)
        return errorResponse(400, QStringLiteral("Ação desconhecida."));
    return pageResponse(list->sheet->Title(), listPage.html(pageNumber, notices(host.record())));
}

}  // namespace fv
