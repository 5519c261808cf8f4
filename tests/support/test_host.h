#pragma once

#include "platform/host/host_context.h"
#include "platform/host/scripted_host.h"
#include "platform/host/sheet_manager.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace fv {

// The test double of the host: a scripted host on a fixed date (the script starts empty: fill
// it through script() before the step that asks) whose windows read the given views and
// transaction, the context over them, and the frame's sheet manager with the given factory.
class TestHost {
  public:
    static inline const QDate kToday{2024, 6, 14};

    TestHost(const ViewRegistry &views, Transaction &sqlca, SheetFactory factory,
             HostSettings settings = {}, QList<ResponseWindow> windows = {});

    ScriptedHost &host() { return m_host; }
    HostScript &script() { return m_host.script(); }
    HostContext &context() { return m_context; }
    SheetManager &sheets() { return m_sheets; }

    // Opens a screen as the frame does; nullptr when the factory does not know it.
    w_sheet_man_universal *open(const QString &className) { return m_sheets.open(className); }

    // The events fired on an object (a sheet's class, or "<class>.dw_1"), by name, in order.
    QStringList events(const QString &object) const;
    QList<MessageBoxEntry> messageBoxes() const {
        return m_host.record().entries<MessageBoxEntry>();
    }
    QList<DialogEntry> dialogs() const { return m_host.record().entries<DialogEntry>(); }
    QList<PromptEntry> prompts() const { return m_host.record().entries<PromptEntry>(); }
    QList<PrintEntry> prints() const { return m_host.record().entries<PrintEntry>(); }
    QList<RuntimeErrorEntry> runtimeErrors() const {
        return m_host.record().entries<RuntimeErrorEntry>();
    }
    QList<DbErrorEntry> dbErrors() const { return m_host.record().entries<DbErrorEntry>(); }

  private:
    ScriptedHost m_host;
    HostContext m_context;
    SheetManager m_sheets;
};

}  // namespace fv
