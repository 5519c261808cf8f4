#pragma once

#include "platform/host/menu.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace fv {

// Shows a menu object as a Qt menu bar and, for the items that have a button, a toolbar, and
// keeps them in step with the model: an item's `visible` shows or hides its menu entry,
// `toolbarItemVisible` its button. Choosing an entry or a button goes back to the model
// (Menu::click, Menu::clickToolbarButton), which tells the host what to do. When the menu
// object is freed, bar and toolbar are emptied. Several binders may share one bar: a sheet menu
// shown before the frame menu, which leaves out the top-level items the sheet menu replaces.
//
// Besides what the model says, the host disables the entries and buttons of the commands that
// cannot act (setCanAct), and a submenu with no entry shown is disabled. The entries of the print
// and close commands carry the usual shortcuts (Ctrl+P; Ctrl+W and Ctrl+F4).
class MenuBinder : public QObject {
    Q_OBJECT
  public:
    // toolbar may be null: no buttons. The top-level entries go before the bar's entry `before`,
    // or after the bar's entries when it is null.
    MenuBinder(Menu &menu, QMenuBar *bar, QToolBar *toolbar, QAction *before = nullptr,
               QObject *parent = nullptr);
    ~MenuBinder() override;

    // Top-level items (by name) that another menu shows in their place: their entries stay off
    // the bar whatever their visible says. Replaces the previous set.
    void setReplaced(const QStringList &names);
    // Whether the command of an item can act now (the host's view); entries and buttons of the
    // items it refuses are disabled. Checked again by refreshAll().
    void setCanAct(std::function<bool(const MenuItem &)> canAct);
    void refreshAll();
    // Takes the entries and buttons off the bar and toolbar at once; the binder shows nothing
    // more. Safe inside the triggered signal of one of them.
    void clear();

    // The menu entry and the toolbar button of an item by name path; nullptr when it has none.
    QAction *action(const QString &path) const;
    QAction *button(const QString &path) const;
    // The Qt menu of a submenu item.
    QMenu *submenu(const QString &path) const;

  Q_SIGNALS:
    // An entry or a button was chosen and the model has done with it.
    void chosen(const QString &path, fv::MenuCommand command);

  private:
    void build(QMenu *parent, const QList<MenuItem> &items, const QString &prefix);
    void addEntry(QMenu *parent, const MenuItem &item, const QString &path);
    void refresh(const QString &path);
    void refreshSubmenu(const QString &path);

    QPointer<Menu> m_menu;
    QPointer<QMenuBar> m_bar;
    QPointer<QToolBar> m_toolbar;
    QPointer<QAction> m_before;
    std::function<bool(const MenuItem &)> m_canAct;
    QStringList m_replaced;               // top-level names in lower case
    QHash<QString, QAction *> m_actions;  // key: path in lower case
    QHash<QString, QAction *> m_buttons;
    QHash<QString, QMenu *> m_submenus;
    QList<QPointer<QObject>> m_owned;  // the menus and actions made on the bar and the toolbar
};

}  // namespace fv
