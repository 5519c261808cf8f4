#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace fv {

// What choosing a menu item asks the host to do.
enum class MenuCommand {
    None,         // a submenu
    Delete,       // m_arq.m_exc
    Save,         // m_arq.m_gra
    PrintRecord,  // the sheet's ue_imp_reg
    PrintReport,  // the sheet's ue_imprime_relatorio
    CloseSheet,
    Exit,
    OpenSheet,  // argument: the screen's class
    Cascade,
    Tile,
    ArrangeIcons,
};

struct MenuItem {
    QString name;  // m_arq, m_exc, ...
    QString text;  // caption, with & before the access key
    MenuCommand command = MenuCommand::None;
    QString argument;     // OpenSheet: the screen's class
    QString toolbarText;  // the toolbar button's tip; empty when the item has no button
    bool visible = true;
    bool toolbarItemVisible = true;
    QList<MenuItem> items;
};

class Menu;

// One item of a menu, addressed by its name path ("m_arq.m_exc"). Changes go through the menu,
// which tells its observers.
class MenuItemRef {
  public:
    bool visible() const;
    void setVisible(bool on);
    bool toolbarItemVisible() const;
    void setToolbarItemVisible(bool on);
    const MenuItem &item() const;

  private:
    friend class Menu;
    MenuItemRef(Menu &menu, QString path) : m_menu(menu), m_path(std::move(path)) {}
    Menu &m_menu;
    QString m_path;
};

// A menu object: the frame's menu or a sheet's menu, an instance of a menu class.
class Menu : public QObject {
    Q_OBJECT
  public:
    Menu(QString className, QList<MenuItem> items);

    const QString &className() const { return m_className; }
    const QList<MenuItem> &items() const { return m_items; }

    // The item at a name path (names compare case-insensitively). A path that names no item is
    // a NullObjectError.
    MenuItemRef item(const QString &path);
    const MenuItem &at(const QString &path) const;

    // Chooses the item as the user would, from the menu or from its toolbar button: emits
    // triggered with its command. A hidden item (a hidden button, or an item without one)
    // cannot be chosen that way and does nothing.
    void click(const QString &path);
    void clickToolbarButton(const QString &path);

  Q_SIGNALS:
    void itemChanged(const QString &path);
    void triggered(fv::MenuCommand command, const QString &argument);

  private:
    friend class MenuItemRef;
    MenuItem &find(const QString &path);
    void change(const QString &path, bool MenuItem::*property, bool on);

    QString m_className;
    QList<MenuItem> m_items;
};

// A screen offered by the frame menu's query list.
struct ScreenMenuEntry {
    QString className;
    QString caption;
};

// The frame menu m_mdi_ancestral: m_arq (m_exc, m_gra, m_imp print record, m_fechar close
// sheet, m_sair exit), m_consultas (one item per screen, named after its class, each with an access
// key of its own), m_janela (m_cascata, m_lado_a_lado, m_icones).
std::unique_ptr<Menu> make_m_mdi_ancestral(const QList<ScreenMenuEntry> &screens);

// A sheet menu by class: m_sheet_impr_relatorio_responsab (the m_arq items of the frame menu
// and m_funcoes1.m_imprimerelatrio, the print-report command) or m_sheet_responsabilidade (the
// m_arq items). Any other name is a NullObjectError.
std::shared_ptr<Menu> makeSheetMenu(const QString &className);

// The path of the print-report command in m_sheet_impr_relatorio_responsab.
QString printReportItem();

}  // namespace fv
