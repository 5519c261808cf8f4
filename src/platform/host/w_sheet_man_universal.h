#pragma once

#include "platform/host/host_context.h"
#include "platform/host/object_var.h"
#include "platform/host/records.h"
#include "platform/host/u_dwi.h"
#include "platform/host/u_serv_univ.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace fv {

class Menu;

// How a window is defined (PowerBuilder layout units); the defaults are the ancestor's.
struct WindowSettings {
    int x = 0;
    int y = 0;
    int width = 3000;
    int height = 1800;
    bool titleBar = true;
    bool controlMenu = true;
    bool minBox = true;
    bool maxBox = true;
    bool resizable = true;
    QString icon = QStringLiteral("AppIcon!");
};

enum class SheetEvent {
    create,
    destroy,
    open,
    ue_antes_abertura,
    ue_ajusta_menu,
    ue_registra,
    ue_janela_selecao,
    ue_recupera_dados,
    ue_imp_reg,
    ue_imprime_relatorio,
};
QString toString(SheetEvent event);

// The host's ancestor sheet. Its events are virtual member functions; a screen's override runs
// the ancestor's first (ue_imp_reg last), so a RuntimeError in the ancestor's part ends the event
// before the screen's part. The host drives a sheet through build, openSheet, activate and close
// and fires the commands of the menus; every event goes through the context's EventDriver.
//
// The ancestor's own parts:
// - create makes the service object iu_serv_univ, destroy frees it;
// - ue_antes_abertura sets is_operacao_abertura to "I" and refuses duplicate sheets;
// - open points im_menu at the attached menu and keeps "Ferrovane" as is_novo_titulo_janela;
// - ue_ajusta_menu shows the frame menu's delete and save items, which query screens take away;
// - ue_imp_reg prints the main control registered with iu_serv_univ, through the print dialog
//   when ib_dialogo_impressao is true.
class w_sheet_man_universal : public QObject {
    Q_OBJECT
  public:
    w_sheet_man_universal(HostContext &context, QString className);
    ~w_sheet_man_universal() override;

    const QString &ClassName() const { return m_className; }
    HostContext &context() const { return m_context; }

    WindowSettings window;
    QString MenuName;  // the menu class the window is defined with
    QString Title() const { return m_title; }
    void setTitle(const QString &title);
    Menu *MenuID() const { return m_menu.get(); }  // the attached menu; nullptr when none
    const std::vector<std::shared_ptr<u_dwi>> &Control() const { return m_controls; }

    QString is_titulo_janela;
    QString is_novo_titulo_janela;
    QString is_titulo_janela_dados;
    QString is_operacao_abertura;
    bool ib_permite_processos_duplicados = false;
    bool ib_dialogo_impressao = false;
    bool ib_dados_ok = false;
    qint16 ii_empcod = 0;
    qint16 ii_etbcod = 0;
    ObjectVar<Menu> im_menu{QStringLiteral("im_menu")};
    ObjectVar<u_serv_univ> iu_serv_univ{QStringLiteral("iu_serv_univ")};
    s_parms istr_arg;

    // Fires one event through the driver; the event's result.
    long TriggerEvent(SheetEvent event, quint32 wparam = 0, long lparam = 0);

    // The host's driving of a sheet.
    // create and ue_antes_abertura: the sheet object is built and says how to open it.
    void build();
    // open, ue_registra, then requery.
    void openSheet();
    // select, then ue_recupera_dados: the selection and the retrieval again on the open sheet.
    void requery();
    // ue_janela_selecao. ib_dados_ok is true after a confirmed selection: one that returned
    // neither 1 (cancelled) nor -1 (ended by a runtime error); the title then shows
    // is_titulo_janela followed by is_titulo_janela_dados. Returns ib_dados_ok.
    bool select();
    // ue_ajusta_menu with the frame menu, when the sheet becomes the active one.
    void activate();
    // destroy, when the sheet is closed.
    void close();

    // The host frees the attached menu (it may do so before the sheet closes).
    void destroyMenu();

    // The events.
    virtual void create();
    virtual void destroy();
    virtual void open();
    virtual void ue_antes_abertura(quint32 wparam, long lparam);
    virtual void ue_ajusta_menu(Menu &am_menu);
    virtual void ue_registra();
    virtual void ue_janela_selecao(quint32 wparam, long lparam);
    virtual void ue_recupera_dados(quint32 wparam, long lparam);
    virtual void ue_imp_reg(quint32 wparam, long lparam);
    virtual void ue_imprime_relatorio();

  Q_SIGNALS:
    void titleChanged(const QString &title);
    void menuChanged();
    void controlsChanged();

  protected:
    // The window's parts, for create and destroy.
    void attachMenu(std::shared_ptr<Menu> menu);
    std::shared_ptr<u_dwi> createControl(const QString &name);
    void appendControl(std::shared_ptr<u_dwi> control);
    void destroyControl(const u_dwi &control);

    // The globals and system functions the scripts call.
    Transaction &sqlca() const { return m_context.sqlca(); }
    MessageObject &message() const { return m_context.message(); }
    Menu &m_mdi_ancestral() const { return m_context.m_mdi_ancestral(); }
    Menu &m_sheet_impr_relatorio_responsab() const {
        return m_context.m_sheet_impr_relatorio_responsab();
    }
    int MessageBox(const QString &title, const QString &text) const;
    int MessageBox(const QString &title, const QString &text, Icon icon, Buttons buttons,
                   int defaultButton) const;
    void OpenWithParm(const QString &windowName, const s_parms &parm) const;
    QString f_arg_valor(const QString &title, const QString &kind, const QString &editMask,
                        const QString &initialText) const;
    QDate Today() const;
    void showStatus(const QString &text) const;

  private:
    HostContext &m_context;
    QString m_className;
    QString m_title;
    std::shared_ptr<Menu> m_menu;
    std::vector<std::shared_ptr<u_dwi>> m_controls;
    std::shared_ptr<u_serv_univ> m_service;
};

}  // namespace fv
