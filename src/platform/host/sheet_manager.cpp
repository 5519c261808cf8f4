/*
 * Runs open sheets from the menu command that asks for them to their destruction. Triggers of the
 * frame menu and of a sheet's own menu end in command(), which opens, closes or prints. open() has
 * the factory make a sheet, runs its early events and then decides whether to keep it. m_sheets
 * owns the sheets while m_active only points at one, so close() must move m_active off a sheet
 * before that sheet is freed.
 */
#include "platform/host/sheet_manager.h"

#include "platform/host/access_errors.h"
#include "platform/host/host_context.h"

namespace fv {

SheetManager::SheetManager(HostContext &context, SheetFactory factory)
    : m_context(context), m_factory(std::move(factory)) {
    connect(&m_context.m_mdi_ancestral(), &Menu::triggered, this,
            [this](MenuCommand cmd, const QString &argument) { command(cmd, argument); });
}

SheetManager::~SheetManager() = default;

w_sheet_man_universal *SheetManager::find(const QString &className) const {
    for (const auto &sheet : m_sheets) {
        if (sheet->ClassName().compare(className, Qt::CaseInsensitive) == 0)
            return sheet.get();
    }
    return nullptr;
}

std::vector<w_sheet_man_universal *> SheetManager::sheets() const {
    std::vector<w_sheet_man_universal *> all;
    for (const auto &sheet : m_sheets)
        all.push_back(sheet.get());
    return all;
}

w_sheet_man_universal *SheetManager::open(const QString &className) {
    if (m_openCheck && !m_openCheck())
        return nullptr;
    std::unique_ptr<w_sheet_man_universal> sheet = m_factory(className, m_context);
    if (!sheet)
        return nullptr;
    // build() has to run before the duplicate check, because ue_antes_abertura sets
    // ib_permite_processos_duplicados. The search in turn comes before push_back, or the new sheet
    // would find itself.
    sheet->build();
    if (w_sheet_man_universal *existing = find(className);
        existing && !sheet->ib_permite_processos_duplicados) {
        sheet->close();
        activate(existing);
        return existing;
    }
    w_sheet_man_universal *opened = sheet.get();
    m_sheets.push_back(std::move(sheet));
    listen(*opened);
    // Receivers learn of the sheet before openSheet() runs its selection and retrieval.
    Q_EMIT sheetOpened(opened);
    opened->openSheet();
    activate(opened);
    return opened;
}

// Follows the menu the sheet has now and one attached later, through menuChanged. A command from a
// sheet's menu activates that sheet first, so that a print or close command acts on the sheet it
// came from.
void SheetManager::listen(w_sheet_man_universal &sheet) {
    auto follow = [this, &sheet] {
        if (Menu *menu = sheet.MenuID())
            connect(menu, &Menu::triggered, this,
                    [this, &sheet](MenuCommand cmd, const QString &argument) {
                        activate(&sheet);
                        command(cmd, argument);
                    });
    };
    follow();
    connect(&sheet, &w_sheet_man_universal::menuChanged, this, follow);
}

void SheetManager::activate(w_sheet_man_universal *sheet) {
    if (!sheet || sheet == m_active)
        return;
    m_active = sheet;
    sheet->activate();
    Q_EMIT sheetActivated(sheet);
}

void SheetManager::close(w_sheet_man_universal *sheet) {
    auto it = std::find_if(m_sheets.begin(), m_sheets.end(),
                           [sheet](const auto &s) { return s.get() == sheet; });
    if (it == m_sheets.end())
        return;
    Q_EMIT sheetClosing(sheet);
    sheet->close();
    // Local ownership keeps the sheet alive until the function returns, so the next sheet is
    // activated before this one is freed. With A, B and C open and C active, closing C activates
    // B, while closing A leaves C active.
    std::unique_ptr<w_sheet_man_universal> closing = std::move(*it);
    m_sheets.erase(it);
    if (m_active == sheet) {
        m_active = nullptr;
        if (!m_sheets.empty())
            activate(m_sheets.back().get());
    }
}

void SheetManager::closeAll() {
    while (!m_sheets.empty())
        close(m_sheets.back().get());
}

void SheetManager::command(MenuCommand command, const QString &argument) {
    switch (command) {
        case MenuCommand::OpenSheet:
            open(argument);
            break;
        case MenuCommand::PrintRecord:
            if (m_active)
                m_active->TriggerEvent(SheetEvent::ue_imp_reg);
            break;
        case MenuCommand::PrintReport:
            if (m_active)
                m_active->TriggerEvent(SheetEvent::ue_imprime_relatorio);
            break;
        case MenuCommand::CloseSheet:
            // Without an active sheet this passes nullptr, which matches no entry of m_sheets.
            close(m_active);
            break;
        case MenuCommand::Exit:
            closeAll();
            Q_EMIT exitRequested();
            break;
        case MenuCommand::Cascade:
        case MenuCommand::Tile:
        case MenuCommand::ArrangeIcons:
            Q_EMIT arrangeRequested(command);
            break;
        case MenuCommand::None:
        case MenuCommand::Delete:
        case MenuCommand::Save:
            break;
    }
}

bool clickPrintReport(w_sheet_man_universal &sheet) {
    const QString path = printReportItem();
    Menu *menu = sheet.MenuID();
    if (!menu)
        return false;
    const MenuItem *item = nullptr;
    // A path that the menu lacks makes at() throw, which is turned into the false result.
    try {
        item = &menu->at(path);
    } catch (const NullObjectError &) {
        return false;
    }
    if (!item->toolbarText.isEmpty() && item->toolbarItemVisible)
        menu->clickToolbarButton(path);
    else
        menu->click(path);
    return true;
}

}  // namespace fv
