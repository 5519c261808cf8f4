/*
 * Builds the frame and sheet menus as trees of items and turns a choice made in one into a signal
 * that carries a command. Lookups go by a dotted name path through one recursive search, and a
 * path that names nothing ends in an exception. Visibility changes made through an item reference
 * come back to the menu, which stores the flag and then tells its observers. Clicks only read the
 * flags and emit; carrying out the command is left to whoever is connected.
 */
#include "platform/host/menu.h"

#include "platform/host/access_errors.h"

#include <QSet>
#include <QStringList>

namespace fv {

namespace {

// Takes the first item whose name matches at this level and descends only into it, so a later
// sibling of the same name is never reached. The pointer leads into the tree itself, so a write
// through it changes the menu.
MenuItem *findIn(QList<MenuItem> &items, const QStringList &names, qsizetype level) {
    for (MenuItem &item : items) {
        if (item.name.compare(names.at(level), Qt::CaseInsensitive) != 0)
            continue;
        if (level + 1 == names.size())
            return &item;
        return findIn(item.items, names, level + 1);
    }
    return nullptr;
}

MenuItem command(const QString &name, const QString &text, MenuCommand cmd,
                 const QString &toolbarText = {}) {
    MenuItem item;
    item.name = name;
    item.text = text;
    item.command = cmd;
    item.toolbarText = toolbarText;
    return item;
}

MenuItem submenu(const QString &name, const QString &text, QList<MenuItem> items) {
    MenuItem item;
    item.name = name;
    item.text = text;
    item.items = std::move(items);
    return item;
}

// Each call builds new items, so hiding one in a sheet's menu leaves the frame's menu as it was.
MenuItem m_arq() {
    return submenu(QStringLiteral("m_arq"), QStringLiteral("&Arquivo"),
                   {command(QStringLiteral("m_exc"), QStringLiteral("E&xcluir"),
                            MenuCommand::Delete, QStringLiteral("Excluir")),
                    command(QStringLiteral("m_gra"), QStringLiteral("&Gravar"), MenuCommand::Save,
                            QStringLiteral("Gravar")),
                    command(QStringLiteral("m_imp"), QStringLiteral("&Imprimir"),
                            MenuCommand::PrintRecord, QStringLiteral("Imprimir")),
                    command(QStringLiteral("m_fechar"), QStringLiteral("&Fechar"),
                            MenuCommand::CloseSheet, QStringLiteral("Fechar")),
                    command(QStringLiteral("m_sair"), QStringLiteral("Sai&r"), MenuCommand::Exit)});
}

// The caption with an access key that no item before took (taken, in lower case): the initial
// of a word of four letters or more after the first (the captions begin alike, "Consulta de"),
// else the first word's initial, else another letter of those later words. Only plain letters
// are keys; a caption left without a free one has none.
QString withAccessKey(const QString &caption, QSet<QChar> &taken) {
    // Doubling comes first because the positions gathered below must index the escaped text, into
    // which the key's & is inserted.
    const QString text = QString(caption).replace(u'&', QStringLiteral("&&"));
    QList<std::pair<qsizetype, qsizetype>> laterWords;  // start, length
    for (qsizetype at = text.indexOf(u' '); at >= 0 && at < text.size();) {
        const qsizetype start = at + 1;
        const qsizetype end = text.indexOf(u' ', start);
        const qsizetype length = (end < 0 ? text.size() : end) - start;
        if (length >= 4)
            laterWords.append({start, length});
        at = end;
    }
    // Order is preference. For "Consulta de Inativos" the positions are 12, then 0, then 13 to 19,
    // "de" being too short: the key is I, or C if i is taken, or n if both are.
    QList<qsizetype> candidates;
    for (const auto &[start, length] : laterWords)
        candidates.append(start);
    if (!text.isEmpty())
        candidates.append(0);
    for (const auto &[start, length] : laterWords) {
        for (qsizetype i = start + 1; i < start + length; ++i)
            candidates.append(i);
    }
    for (const qsizetype at : candidates) {
        const QChar key = text.at(at).toLower();
        // Accented letters fall outside a to z, so a later word "Órgão" can offer r, g or o but
        // not its initial.
        if (key >= u'a' && key <= u'z' && !taken.contains(key)) {
            taken.insert(key);
            return text.left(at) + u'&' + text.mid(at);
        }
    }
    return text;
}

}  // namespace

Menu::Menu(QString className, QList<MenuItem> items)
    : m_className(std::move(className)), m_items(std::move(items)) {}

MenuItem &Menu::find(const QString &path) {
    const QStringList names = path.split(QLatin1Char('.'));
    MenuItem *item = findIn(m_items, names, 0);
    if (!item)
        throw NullObjectError(m_className + QLatin1Char('.') + path);
    return *item;
}

const MenuItem &Menu::at(const QString &path) const {
    return const_cast<Menu *>(this)->find(path);
}

MenuItemRef Menu::item(const QString &path) {
    // Looked up for its exception alone: a wrong path fails here, not at the reference's first
    // use. The reference keeps the path and searches again each time, and must not outlive the
    // menu.
    find(path);
    return MenuItemRef(*this, path);
}

void Menu::click(const QString &path) {
    const MenuItem &chosen = find(path);
    if (chosen.visible)
        Q_EMIT triggered(chosen.command, chosen.argument);
}

// The button has its own flag, so it still answers when the menu entry itself is hidden.
void Menu::clickToolbarButton(const QString &path) {
    const MenuItem &chosen = find(path);
    if (!chosen.toolbarText.isEmpty() && chosen.toolbarItemVisible)
        Q_EMIT triggered(chosen.command, chosen.argument);
}

void Menu::change(const QString &path, bool MenuItem::*property, bool on) {
    MenuItem &target = find(path);
    // Setting the value already held emits nothing, so an observer that sets it again in reply
    // does not start a loop.
    if (target.*property == on)
        return;
    target.*property = on;
    // Sent after the store, so observers read the new value; the path is spelt as the caller gave
    // it, whose case may differ from the item's name.
    Q_EMIT itemChanged(path);
}

const MenuItem &MenuItemRef::item() const {
    return m_menu.at(m_path);
}

bool MenuItemRef::visible() const {
    return item().visible;
}

void MenuItemRef::setVisible(bool on) {
    m_menu.change(m_path, &MenuItem::visible, on);
}

bool MenuItemRef::toolbarItemVisible() const {
    return item().toolbarItemVisible;
}

void MenuItemRef::setToolbarItemVisible(bool on) {
    m_menu.change(m_path, &MenuItem::toolbarItemVisible, on);
}

std::unique_ptr<Menu> make_m_mdi_ancestral(const QList<ScreenMenuEntry> &screens) {
    QList<MenuItem> queries;
    // Shared by the whole loop, so the keys differ within this list only and earlier screens get
    // first choice.
    QSet<QChar> keys;
    for (const ScreenMenuEntry &screen : screens) {
        MenuItem entry =
            command(screen.className, withAccessKey(screen.caption, keys), MenuCommand::OpenSheet);
        entry.argument = screen.className;
        queries.append(entry);
    }
    return std::make_unique<Menu>(
        QStringLiteral("m_mdi_ancestral"),
        QList<MenuItem>{
            m_arq(), submenu(QStringLiteral("m_consultas"), QStringLiteral("&Consultas"), queries),
            submenu(QStringLiteral("m_janela"), QStringLiteral("&Janela"),
                    {command(QStringLiteral("m_cascata"), QStringLiteral("&Cascata"),
                             MenuCommand::Cascade),
                     command(QStringLiteral("m_lado_a_lado"), QStringLiteral("&Lado a lado"),
                             MenuCommand::Tile),
                     command(QStringLiteral("m_icones"), QStringLiteral("Organizar &ícones"),
                             MenuCommand::ArrangeIcons)})});
}

// The menu carries the class name as spelt here, whatever case the caller used. A shared pointer
// lets an ObjectVar refer to it without owning it.
std::shared_ptr<Menu> makeSheetMenu(const QString &className) {
    if (className.compare(QStringLiteral("m_sheet_impr_relatorio_responsab"),
                          Qt::CaseInsensitive) == 0) {
        return std::make_shared<Menu>(
            QStringLiteral("m_sheet_impr_relatorio_responsab"),
            QList<MenuItem>{
                m_arq(),
                submenu(QStringLiteral("m_funcoes1"), QStringLiteral("F&unções"),
                        {command(QStringLiteral("m_imprimerelatrio"),
                                 QStringLiteral("Imprimir &Relatório"), MenuCommand::PrintReport,
                                 QStringLiteral("Imprimir Relatório"))})});
    }
    if (className.compare(QStringLiteral("m_sheet_responsabilidade"), Qt::CaseInsensitive) == 0)
        return std::make_shared<Menu>(QStringLiteral("m_sheet_responsabilidade"),
                                      QList<MenuItem>{m_arq()});
    throw NullObjectError(className);
}

// Must match the names given in makeSheetMenu, or lookups by this path throw.
QString printReportItem() {
    return QStringLiteral("m_funcoes1.m_imprimerelatrio");
}

}  // namespace fv
