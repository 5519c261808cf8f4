/*
 * Replaces the accessible object of the application with one that appends visible pop-up menus to
 * Qt's own children. Counting, lookup by index and reverse lookup share one numbering: Qt's
 * children first, then the menus. The menus are gathered anew on each call, so nothing has to be
 * updated when one opens or closes.
 */
#include "platform/host/desktop/popup_accessibility.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace fv {

namespace {

// A menu bar's or a menu's submenu is reached through the entry that opens it.
bool openedFromMenu(const QMenu &menu) {
    const QList<QObject *> openers = menu.menuAction()->associatedObjects();
    return std::any_of(openers.begin(), openers.end(), [](const QObject *opener) {
        return qobject_cast<const QMenu *>(opener) || qobject_cast<const QMenuBar *>(opener);
    });
}

class ApplicationAccessible : public QAccessibleApplication {
  public:
    int childCount() const override {
        return QAccessibleApplication::childCount() + static_cast<int>(popups().size());
    }
    QAccessibleInterface *child(int index) const override {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        // With two windows, index 3 is the second pop-up. An index past the end gives a null
        // widget and so no interface, which matters because a menu may close between calls.
        return QAccessible::queryAccessibleInterface(popups().value(index - windows));
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        const qsizetype popup = child ? popups().indexOf(child->object()) : -1;
        return popup < 0 ? QAccessibleApplication::indexOfChild(child)
                         : QAccessibleApplication::childCount() + static_cast<int>(popup);
    }

  private:
    static QObjectList popups() {
        QObjectList shown;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *menu = qobject_cast<QMenu *>(window);
            if (menu && menu->isVisible() && !openedFromMenu(*menu))
                shown.append(menu);
        }
        return shown;
    }
};

QAccessibleInterface *applicationFactory(const QString &className, QObject *object) {
    // A null return lets Qt try its other factories, so every other object keeps its usual
    // interface.
    if (object != qApp || className != QLatin1String(QApplication::staticMetaObject.className()))
        return nullptr;
    return new ApplicationAccessible;
}

}  // namespace

void installPopupAccessibility() {
    // The static's initializer runs on the first call only, so later calls register nothing.
    static const bool installed = [] {
        QAccessible::installFactory(&applicationFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace fv
