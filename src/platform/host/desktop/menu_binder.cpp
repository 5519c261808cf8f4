/*
 * Mirrors a menu model as Qt actions on a bar and a toolbar. The constructor walks the item tree
 * once and files each entry under its lower-case dotted path; change signals, the host's test and
 * the replaced set later find their entries by that key, and all of them end in refresh(). A
 * choice travels the other way, first into the model and then out as the chosen signal. clear()
 * takes everything off again when the model is destroyed or the binder goes.
 */
#include "platform/host/desktop/menu_binder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

namespace fv {

namespace {

// Qt shows the first sequence beside the menu entry; the others work too. An empty list leaves the
// entry without a shortcut.
QList<QKeySequence> shortcutsOf(MenuCommand command) {
    switch (command) {
        case MenuCommand::PrintRecord:
            return {QKeySequence(Qt::CTRL | Qt::Key_P)};
        case MenuCommand::CloseSheet:
            return {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)};
        default:
            return {};
    }
}

QString parentOf(const QString &path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.left(dot);
}

}  // namespace

MenuBinder::MenuBinder(Menu &menu, QMenuBar *bar, QToolBar *toolbar, QAction *before,
                       QObject *parent)
    : QObject(parent), m_menu(&menu), m_bar(bar), m_toolbar(toolbar), m_before(before) {
    // Building refreshes each entry, but the host's test is not set yet, so every command starts
    // enabled until setCanAct().
    build(nullptr, menu.items(), QString());
    connect(&menu, &Menu::itemChanged, this, &MenuBinder::refresh);
    connect(&menu, &QObject::destroyed, this, &MenuBinder::clear);
}

MenuBinder::~MenuBinder() {
    clear();
}

void MenuBinder::build(QMenu *parent, const QList<MenuItem> &items, const QString &prefix) {
    for (const MenuItem &item : items) {
        const QString path = prefix.isEmpty() ? item.name : prefix + QLatin1Char('.') + item.name;
        addEntry(parent, item, path);
    }
}

void MenuBinder::addEntry(QMenu *parent, const MenuItem &item, const QString &path) {
    const QString key = path.toLower();
    // The submenu is filed before its children are built, because each child's refresh looks up
    // its parent to enable or disable it. Only top-level entries go into m_owned: nested ones
    // belong to their QMenu and are freed with it.
    if (!item.items.isEmpty()) {
        QMenu *menu = parent ? parent->addMenu(item.text) : new QMenu(item.text, m_bar);
        if (!parent) {
            m_bar->insertMenu(m_before, menu);
            m_owned.append(menu);
        }
        m_submenus.insert(key, menu);
        m_actions.insert(key, menu->menuAction());
        build(menu, item.items, path);
    } else {
        QAction *action = parent ? parent->addAction(item.text) : new QAction(item.text, m_bar);
        if (!parent) {
            m_bar->insertAction(m_before, action);
            m_owned.append(action);
        }
        action->setShortcuts(shortcutsOf(item.command));
        const MenuCommand command = item.command;
        connect(action, &QAction::triggered, this, [this, path, command] {
            // The click may end in this binder being deleted, as when a command replaces the
            // sheet's menu. The guard is taken before the call, and members are touched afterwards
            // only if the binder survived.
            const QPointer<MenuBinder> self(this);
            if (m_menu)
                m_menu->click(path);
            if (self)
                Q_EMIT chosen(path, command);
        });
        m_actions.insert(key, action);
        // A button is an action of its own, not the menu entry shown twice, since the model shows
        // and hides the two separately.
        if (m_toolbar && !item.toolbarText.isEmpty()) {
            QAction *button = m_toolbar->addAction(item.toolbarText);
            m_owned.append(button);
            connect(button, &QAction::triggered, this, [this, path, command] {
                const QPointer<MenuBinder> self(this);
                if (m_menu)
                    m_menu->clickToolbarButton(path);
                if (self)
                    Q_EMIT chosen(path, command);
            });
            m_buttons.insert(key, button);
        }
    }
    refresh(path);
}

void MenuBinder::refresh(const QString &path) {
    if (!m_menu)
        return;
    const QString key = path.toLower();
    const MenuItem &item = m_menu->at(path);
    // Submenus are not put to the host's test; their enabled state comes from refreshSubmenu().
    const bool canAct = item.items.isEmpty() && m_canAct ? m_canAct(item) : true;
    if (QAction *action = m_actions.value(key)) {
        // Replaced names are top-level names, so "arquivo" hides the whole Arquivo menu and never
        // matches a nested key such as "arquivo.imprimir".
        action->setVisible(item.visible && !m_replaced.contains(key));
        if (item.items.isEmpty())
            action->setEnabled(canAct);
    }
    if (QAction *button = m_buttons.value(key)) {
        button->setVisible(item.toolbarItemVisible);
        button->setEnabled(canAct);
    }
    // This comes last because the parent counts its visible entries, which may just have changed.
    refreshSubmenu(parentOf(path));
}

// A submenu none of whose entries shows would open empty: it is disabled.
void MenuBinder::refreshSubmenu(const QString &path) {
    QMenu *menu = m_submenus.value(path.toLower());
    if (!menu)
        return;
    // The list is read from the QMenu and not from the model, so entries the host added to the
    // same menu count as well.
    const QList<QAction *> entries = menu->actions();
    menu->menuAction()->setEnabled(std::any_of(entries.begin(), entries.end(), [](QAction *a) {
        return a->isVisible() && !a->isSeparator();
    }));
}

void MenuBinder::setCanAct(std::function<bool(const MenuItem &)> canAct) {
    m_canAct = std::move(canAct);
    refreshAll();
}

void MenuBinder::refreshAll() {
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        refresh(it.key());
}

void MenuBinder::setReplaced(const QStringList &names) {
    const QStringList before = m_replaced;
    m_replaced.clear();
    for (const QString &name : names)
        m_replaced.append(name.toLower());
    // Both sets are refreshed: going from {arquivo, janela} to {arquivo, editar} brings janela
    // back and hides editar. Names this menu lacks are skipped, so the model is not asked for
    // them.
    for (const QString &name : before + m_replaced) {
        if (m_actions.contains(name))
            refresh(name);
    }
}

void MenuBinder::clear() {
    // Taken off at once, freed later: clear() may run inside the triggered signal of one of them.
    for (const QPointer<QObject> &object : std::as_const(m_owned)) {
        if (!object)
            continue;
        // m_owned mixes menus and plain actions; a menu is taken off the bar through its
        // menuAction(). Removing an action from a bar that does not hold it does nothing.
        QAction *action = qobject_cast<QAction *>(object.data());
        if (auto *menu = qobject_cast<QMenu *>(object.data()))
            action = menu->menuAction();
        if (m_bar)
            m_bar->removeAction(action);
        if (m_toolbar)
            m_toolbar->removeAction(action);
        object->deleteLater();
    }
    // With the lists empty, a second call, such as the destructor's after the model died, finds
    // nothing to do.
    m_owned.clear();
    m_actions.clear();
    m_buttons.clear();
    m_submenus.clear();
}

QAction *MenuBinder::action(const QString &path) const {
    return m_actions.value(path.toLower());
}

QAction *MenuBinder::button(const QString &path) const {
    return m_buttons.value(path.toLower());
}

QMenu *MenuBinder::submenu(const QString &path) const {
    return m_submenus.value(path.toLower());
}

}  // namespace fv
