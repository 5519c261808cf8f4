/*
 * Gives sheets their sequence of events and the default handlers. Each step goes through
 * TriggerEvent(), which passes the event's name and its handler to the context's events(). The
 * calls have an order: build() fires create and ue_antes_abertura, openSheet() fires open and
 * ue_registra and ends in requery(), and close() fires destroy. Signals tell the frame side of
 * changes to title, menu and controls, while message boxes, prompts and printing go to the host's
 * services.
 */
#include "platform/host/w_sheet_man_universal.h"

#include "platform/host/access_errors.h"
#include "platform/host/menu.h"

namespace fv {

// With no default label, a compiler can warn when a new SheetEvent has no name here; a value
// outside the enum gives a null string.
QString toString(SheetEvent event) {
    switch (event) {
        case SheetEvent::create:
            return QStringLiteral("create");
        case SheetEvent::destroy:
            return QStringLiteral("destroy");
        case SheetEvent::open:
            return QStringLiteral("open");
        case SheetEvent::ue_antes_abertura:
            return QStringLiteral("ue_antes_abertura");
        case SheetEvent::ue_ajusta_menu:
            return QStringLiteral("ue_ajusta_menu");
        case SheetEvent::ue_registra:
            return QStringLiteral("ue_registra");
        case SheetEvent::ue_janela_selecao:
            return QStringLiteral("ue_janela_selecao");
        case SheetEvent::ue_recupera_dados:
            return QStringLiteral("ue_recupera_dados");
        case SheetEvent::ue_imp_reg:
            return QStringLiteral("ue_imp_reg");
        case SheetEvent::ue_imprime_relatorio:
            return QStringLiteral("ue_imprime_relatorio");
    }
    return {};
}

w_sheet_man_universal::w_sheet_man_universal(HostContext &context, QString className)
    : m_context(context), m_className(std::move(className)) {}

w_sheet_man_universal::~w_sheet_man_universal() = default;

void w_sheet_man_universal::setTitle(const QString &title) {
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged(m_title);
}

// The result is what fire() returns, which select() reads as the outcome of the selection.
// ue_ajusta_menu is given the frame's menu, not the sheet's own.
long w_sheet_man_universal::TriggerEvent(SheetEvent event, quint32 wparam, long lparam) {
    return m_context.events().fire(m_className, toString(event), [&] {
        switch (event) {
            case SheetEvent::create:
                create();
                break;
            case SheetEvent::destroy:
                destroy();
                break;
            case SheetEvent::open:
                open();
                break;
            case SheetEvent::ue_antes_abertura:
                ue_antes_abertura(wparam, lparam);
                break;
            case SheetEvent::ue_ajusta_menu:
                ue_ajusta_menu(m_context.m_mdi_ancestral());
                break;
            case SheetEvent::ue_registra:
                ue_registra();
                break;
            case SheetEvent::ue_janela_selecao:
                ue_janela_selecao(wparam, lparam);
                break;
            case SheetEvent::ue_recupera_dados:
                ue_recupera_dados(wparam, lparam);
                break;
            case SheetEvent::ue_imp_reg:
                ue_imp_reg(wparam, lparam);
                break;
            case SheetEvent::ue_imprime_relatorio:
                ue_imprime_relatorio();
                break;
        }
    });
}

// Kept apart from openSheet() because SheetManager::open() looks for a duplicate in between: a
// sheet turned away there has run only these two events before destroy.
void w_sheet_man_universal::build() {
    TriggerEvent(SheetEvent::create);
    TriggerEvent(SheetEvent::ue_antes_abertura);
}

void w_sheet_man_universal::openSheet() {
    TriggerEvent(SheetEvent::open);
    // Registering a control binds it to its transaction, so this has to come before requery()
    // retrieves.
    TriggerEvent(SheetEvent::ue_registra);
    requery();
}

void w_sheet_man_universal::requery() {
    select();
    // Fires whatever select() returned; a handler that must not read after a cancelled selection
    // has ib_dados_ok to go by.
    TriggerEvent(SheetEvent::ue_recupera_dados);
}

bool w_sheet_man_universal::select() {
    const long selection = TriggerEvent(SheetEvent::ue_janela_selecao);
    // Results 1 and -1 both mean that there is no selection to show; another value, such as 0,
    // counts as one. Without a selection the title stays as it was.
    ib_dados_ok = selection != 1 && selection != -1;
    if (ib_dados_ok)
        setTitle(is_titulo_janela + is_titulo_janela_dados);
    return ib_dados_ok;
}

void w_sheet_man_universal::activate() {
    TriggerEvent(SheetEvent::ue_ajusta_menu);
}

void w_sheet_man_universal::close() {
    TriggerEvent(SheetEvent::destroy);
}

void w_sheet_man_universal::attachMenu(std::shared_ptr<Menu> menu) {
    m_menu = std::move(menu);
    // SheetManager::listen() connects to the new menu on this signal; without it the menu's
    // commands would not reach the manager.
    Q_EMIT menuChanged();
}

void w_sheet_man_universal::destroyMenu() {
    if (!m_menu)
        return;
    m_menu.reset();
    Q_EMIT menuChanged();
}

// The control is not yet in m_controls, so the caller must hold it until appendControl(). Shared
// ownership is needed because DataWindowChild and u_serv_univ keep weak pointers to controls.
std::shared_ptr<u_dwi> w_sheet_man_universal::createControl(const QString &name) {
    return std::make_shared<u_dwi>(m_context, m_className, name);
}

void w_sheet_man_universal::appendControl(std::shared_ptr<u_dwi> control) {
    m_controls.push_back(std::move(control));
    Q_EMIT controlsChanged();
}

// Matches by address. If the list held the last reference, the control is destroyed here and the
// caller's reference must not be used afterwards. The signal goes out even when nothing matched.
void w_sheet_man_universal::destroyControl(const u_dwi &control) {
    std::erase_if(m_controls, [&](const std::shared_ptr<u_dwi> &c) { return c.get() == &control; });
    Q_EMIT controlsChanged();
}

int w_sheet_man_universal::MessageBox(const QString &title, const QString &text) const {
    return m_context.services().MessageBox(title, text);
}

int w_sheet_man_universal::MessageBox(const QString &title, const QString &text, Icon icon,
                                      Buttons buttons, int defaultButton) const {
    return m_context.services().MessageBox(title, text, icon, buttons, defaultButton);
}

void w_sheet_man_universal::OpenWithParm(const QString &windowName, const s_parms &parm) const {
    m_context.services().OpenWithParm(windowName, parm, m_context.message());
}

QString w_sheet_man_universal::f_arg_valor(const QString &title, const QString &kind,
                                           const QString &editMask,
                                           const QString &initialText) const {
    return m_context.services().f_arg_valor(title, kind, editMask, initialText);
}

QDate w_sheet_man_universal::Today() const {
    return m_context.services().Today();
}

void w_sheet_man_universal::showStatus(const QString &text) const {
    m_context.services().showStatus(text);
}

void w_sheet_man_universal::create() {
    m_service = std::make_shared<u_serv_univ>();
    iu_serv_univ = m_service;
}

void w_sheet_man_universal::destroy() {
    m_service.reset();
}

void w_sheet_man_universal::open() {
    im_menu = m_menu;
    is_novo_titulo_janela = QStringLiteral("Ferrovane");
    // The caption of the frame menu's entry that opens the screen, where there is one: the
    // title that the sheet shows from its opening, a cancelled selection included.
    for (const MenuItem &consultas : m_context.m_mdi_ancestral().items()) {
        // Only entries directly below the top items are looked at, and a later match replaces an
        // earlier one. A caption "Carga &atual" gives "Carga atual".
        for (const MenuItem &entry : consultas.items) {
            if (entry.command == MenuCommand::OpenSheet &&
                entry.argument.compare(m_className, Qt::CaseInsensitive) == 0)
                is_novo_titulo_janela = QString(entry.text).remove(u'&');
        }
    }
}

void w_sheet_man_universal::ue_antes_abertura(quint32 wparam, long lparam) {
    Q_UNUSED(wparam);
    Q_UNUSED(lparam);
    is_operacao_abertura = QStringLiteral("I");
    // SheetManager::open() reads this flag right after build(), so a screen that allows duplicates
    // has to set it by the end of this event; in open it would be too late.
    ib_permite_processos_duplicados = false;
}

// Runs when a sheet becomes active and works on the frame's menu, which the sheets share, so both
// items show again even if they were hidden for the sheet before.
void w_sheet_man_universal::ue_ajusta_menu(Menu &am_menu) {
    am_menu.item(QStringLiteral("m_arq.m_exc")).setVisible(true);
    am_menu.item(QStringLiteral("m_arq.m_gra")).setVisible(true);
}

void w_sheet_man_universal::ue_registra() {}

void w_sheet_man_universal::ue_janela_selecao(quint32 wparam, long lparam) {
    Q_UNUSED(wparam);
    Q_UNUSED(lparam);
}

void w_sheet_man_universal::ue_recupera_dados(quint32 wparam, long lparam) {
    Q_UNUSED(wparam);
    Q_UNUSED(lparam);
}

void w_sheet_man_universal::ue_imp_reg(quint32 wparam, long lparam) {
    Q_UNUSED(wparam);
    Q_UNUSED(lparam);
    // Null when no control was registered in role "M" or that control has been destroyed. The
    // default ue_registra registers nothing, so a screen must register one for print-record to
    // work.
    u_dwi *control = iu_serv_univ->mainControl();
    if (!control)
        throw NullObjectError(QStringLiteral("iu_serv_univ: controle principal"));
    m_context.services().PrintRecord(control->model(), ib_dialogo_impressao);
}

// By default the print-report command fires its event with no further effect.
void w_sheet_man_universal::ue_imprime_relatorio() {}

}  // namespace fv
