#pragma once

#include "platform/dataview/model/dataview.h"
#include "platform/host/records.h"
#include "platform/host/response_window.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace fv {

class HostServices;

// The window that shows where an accountability process is now, apart from its widgets. It is
// opened with string_arg[1] the organisation part of the process number, integer_arg[1] its year
// and long_arg[1] its number (the parts u_carga_atual_processo gives) and reads the process's
// movements through the view d_carga_atual_proc, newest first. It shows the process as the
// office writes it, its current location (the newest movement: the unit's acronym and name, since
// when, by which dispatch) and every movement; a process without movements says so. It prints the
// movements through the host's record print. "Fechar" returns the record passed with cancelado
// false; Esc and the title bar, with cancelado true.
class w_con_carga_atual_proc {
  public:
    static inline const QString kName = QStringLiteral("w_con_carga_atual_proc");
    static inline const QString kTitle = QStringLiteral("Localização Atual do Processo");
    static inline const QString kView = QStringLiteral("d_carga_atual_proc");

    // One movement as the window shows it: the texts of the view's columns on its row.
    struct Movement {
        qint64 sequence = 0;
        QDateTime at;
        QString since;     // the date and time, as the list shows it
        QString unit;      // the unit's acronym and name, or its code when the unit table lacks it
        QString dispatch;  // the dispatch that sent the process there
    };

    // Reads the process the record names and its movements. A record without one of the three
    // elements, or a database error, leaves the window without movements and says why.
    w_con_carga_atual_proc(s_parms passed, const WindowEnvironment &environment);
    w_con_carga_atual_proc(const w_con_carga_atual_proc &) = delete;
    w_con_carga_atual_proc &operator=(const w_con_carga_atual_proc &) = delete;

    // The process the record names; nullopt when an element is missing.
    const std::optional<s_idt_proc> &process() const { return m_process; }
    // "Processo E-26/008/00123/2015"; "Processo não identificado" without one.
    QString heading() const;
    const QList<Movement> &movements() const { return m_movements; }
    // The newest movement; nullptr when there is none.
    const Movement *currentLocation() const;
    // How long ago the current location began, counted in days to the host's date: "hoje",
    // "há 1 dia", "há 12 dias"; empty without a location or for a date after today.
    QString elapsed() const;
    // Shown in place of the location when there is none: no movements recorded, the record names
    // no process, or the movements could not be read; empty otherwise.
    const QString &notice() const { return m_notice; }

    // The movements list as it is shown and printed (d_carga_atual_proc, the process in
    // t_processo).
    const DataView &list() const { return m_list; }
    DataView &list() { return m_list; }
    // Imprimir: the list through the host's record print, with its print dialog.
    int print(HostServices &host) const;

    // Fechar, and Esc or the title bar.
    s_parms closed() const;
    s_parms cancelled() const;

    // What the window shows, for the scripted host's record:
    //   {"process": "E-26/008/00123/2015",
    //    "current": {"unit": ..., "since": ..., "elapsed": "hoje", "dispatch": ...} or null,
    //    "movements": [{"sequence": 5, "since": ..., "unit": ..., "dispatch": ...}, ...],
    //    "notice": "..." (only without a current location)}
    QJsonObject shown() const;

  private:
    s_parms m_passed;
    QDate m_today;
    std::optional<s_idt_proc> m_process;
    QString m_processText;
    DataView m_list;
    QList<Movement> m_movements;
    QString m_notice;
};

// The window as the hosts register it: its name, what it shows and how it closes. It asks for
// nothing, so it has no check.
ResponseWindow conCargaAtualProcWindow();

}  // namespace fv
