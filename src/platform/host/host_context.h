#pragma once

#include "platform/dataview/layout/band_renderer.h"
#include "platform/host/event_driver.h"
#include "platform/host/host_services.h"
#include "platform/host/menu.h"
#include "platform/host/message_object.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace fv {

class Transaction;
class ViewRegistry;

// The organisation's address, printed on the forms in t_org_endereco, t_org_bairro,
// t_org_municipio, t_org_cep and t_org_telefone.
struct OrganisationAddress {
    QString endereco;
    QString bairro;
    QString municipio;
    QString cep;
    QString telefone;

    bool operator==(const OrganisationAddress &) const = default;
};

// Installation settings the host reads; never a password.
struct HostSettings {
    QString bitmapFolder;  // where the views' bitmaps (Velmlogo.bmp, logo_estado.bmp) are;
                           // empty: the installation's (bitmap_folder.h)
    QString printerName;   // empty: the workstation's default printer
    QString pdfFolder;     // when set, every print job becomes a PDF file here instead
    OrganisationAddress organisation;

    bool operator==(const HostSettings &) const = default;
};

// How views print under these settings on this connection: the bitmaps from the settings'
// folder (bitmapFolderInUse), and the demo mark on every page when sqlca is the demo database
// (nullptr: no database attached). The paper is left to the print target.
LayoutContext printLayoutOf(const HostSettings &settings, const Transaction *sqlca);

// The runtime's globals for one running host: the transaction sqlca, the message object, the
// frame menu m_mdi_ancestral, the global variable m_sheet_impr_relatorio_responsab, the host
// services, the view definitions and the settings. The application creates one and passes it to
// every sheet.
class HostContext {
  public:
    HostContext(HostServices &services, const ViewRegistry &views, Transaction &sqlca,
                HostSettings settings, const QList<ScreenMenuEntry> &screens);
    HostContext(const HostContext &) = delete;
    HostContext &operator=(const HostContext &) = delete;

    HostServices &services() const { return m_services; }
    const ViewRegistry &views() const { return m_views; }
    Transaction &sqlca() const { return m_sqlca; }
    const HostSettings &settings() const { return m_settings; }
    // New installation settings, for what reads them from now on.
    void setSettings(HostSettings settings) { m_settings = std::move(settings); }
    MessageObject &message() { return m_message; }
    EventDriver &events() { return m_events; }

    Menu &m_mdi_ancestral() const { return *m_frameMenu; }

    // A new instance of a sheet menu class. The global variable of the class then refers to it.
    std::shared_ptr<Menu> createMenu(const QString &className);
    // The global variable m_sheet_impr_relatorio_responsab: the instance of that class created
    // last among those still alive. None alive: NullObjectError.
    Menu &m_sheet_impr_relatorio_responsab() const;

  private:
    HostServices &m_services;
    const ViewRegistry &m_views;
    Transaction &m_sqlca;
    HostSettings m_settings;
    MessageObject m_message;
    EventDriver m_events;
    std::unique_ptr<Menu> m_frameMenu;
    std::vector<std::weak_ptr<Menu>> m_sheetMenus;  // in order of creation
};

}  // namespace fv
