/*
 * Takes a snapshot of a process's movements while the window is constructed: the record gives the
 * process, the view is retrieved for it and its rows are copied, or a notice says why there are
 * none. The remaining methods work from that state, without another query, to give the location,
 * the elapsed days, the printout and the JSON. Closing returns a copy of the record passed in
 * which only cancelado is set.
 */
#include "platform/host/dialogs/w_con_carga_atual_proc.h"

#include "platform/host/host_services.h"
#include "platform/host/u_carga_atual_processo.h"

#include <QJsonArray>
#include <QStringList>

namespace fv {

namespace {

// The process the record names: string_arg[1], integer_arg[1] and long_arg[1]. A null
// organisation part is a number without one. nullopt with *missing naming what the record
// lacks.
std::optional<s_idt_proc> processOf(const s_parms &record, QString *missing) {
    // Collects every absent element before giving up, so one message names them all: a record with
    // only string_arg filled reports "integer_arg[1] (ano), long_arg[1] (número)".
    QStringList absent;
    if (record.string_arg.upperBound() < 1)
        absent.append(QStringLiteral("string_arg[1] (órgão)"));
    if (record.integer_arg.upperBound() < 1)
        absent.append(QStringLiteral("integer_arg[1] (ano)"));
    if (record.long_arg.upperBound() < 1)
        absent.append(QStringLiteral("long_arg[1] (número)"));
    if (!absent.isEmpty()) {
        *missing = absent.join(QStringLiteral(", "));
        return std::nullopt;
    }
    const QString organisation = record.string_arg[1];
    return s_idt_proc{organisation.isNull() ? QStringLiteral("") : organisation,
                      record.integer_arg[1], record.long_arg[1]};
}

// Changes a copy, so the record passed stays as it was. Both ways of closing and the registered
// window's closes go through here.
s_parms closedWith(const s_parms &passed, bool cancelled) {
    s_parms record = passed;
    record.cancelado = cancelled;
    return record;
}

}  // namespace

w_con_carga_atual_proc::w_con_carga_atual_proc(s_parms passed, const WindowEnvironment &environment)
    : m_passed(std::move(passed)), m_today(environment.today), m_list(environment.views) {
    // Set before any early return, so that list() has its view and date even when the record names
    // no process.
    m_list.setDataObject(kView);
    m_list.setToday(m_today);
    QString missing;
    // Reads m_passed, not passed, which has been moved from by now.
    m_process = processOf(m_passed, &missing);
    if (!m_process) {
        m_notice =
            QStringLiteral("O registro recebido não identifica o processo: falta %1.").arg(missing);
        return;
    }
    // Formatted before the retrieval because the list heading and both notices below use it.
    m_processText = u_carga_atual_processo().uf_formata_numproc(*m_process);
    m_list.setTransObject(&environment.sqlca);
    // The arguments go as organisation, year and number. A negative result is a failure and 0
    // means no movements, two cases with separate notices.
    const long rows = m_list.retrieve({Value::string(m_process->s_cod_org_proc),
                                       Value::integer(m_process->s_ano_proc),
                                       Value::integer(m_process->s_num_proc)});
    // Done before the result is tested, so the list names the process also when it is empty or
    // could not be read.
    m_list.setObjectText(QStringLiteral("t_processo"), m_processText);
    if (rows < 0) {
        m_notice = QStringLiteral("Não foi possível ler as movimentações do processo %1: %2")
                       .arg(m_processText, m_list.lastError());
        return;
    }
    if (rows == 0) {
        m_notice = QStringLiteral("Nenhuma movimentação registrada para o processo %1.")
                       .arg(m_processText);
        return;
    }
    // Rows count from 1 and are copied in the view's order, which currentLocation depends on: the
    // newest must come first. The raw date is kept beside its display text because elapsed has to
    // calculate with it.
    for (long row = 1; row <= rows; ++row) {
        m_movements.append({m_list.getItemNumber(row, QStringLiteral("seq_movimentacao")),
                            m_list.getItemDateTime(row, QStringLiteral("dat_movimentacao")),
                            m_list.displayText(row, QStringLiteral("dat_movimentacao")),
                            m_list.displayText(row, QStringLiteral("cod_org")),
                            m_list.displayText(row, QStringLiteral("dsc_despacho"))});
    }
}

QString w_con_carga_atual_proc::heading() const {
    return m_process ? QStringLiteral("Processo %1").arg(m_processText)
                     : QStringLiteral("Processo não identificado");
}

const w_con_carga_atual_proc::Movement *w_con_carga_atual_proc::currentLocation() const {
    // Points into m_movements, which does not change after construction, so the pointer is good
    // for as long as the window object lives.
    return m_movements.isEmpty() ? nullptr : &m_movements.first();
}

QString w_con_carga_atual_proc::elapsed() const {
    const Movement *current = currentLocation();
    if (!current)
        return {};
    // Counts calendar dates, not spans of 24 hours: a movement at 23:50 yesterday is 1 day old
    // from midnight on. One dated tomorrow gives -1 and therefore no text.
    const qint64 days = current->at.date().daysTo(m_today);
    if (days < 0)
        return {};
    if (days == 0)
        return QStringLiteral("hoje");
    if (days == 1)
        return QStringLiteral("há 1 dia");
    return QStringLiteral("há %1 dias").arg(days);
}

int w_con_carga_atual_proc::print(HostServices &host) const {
    return host.PrintRecord(m_list, true);
}

s_parms w_con_carga_atual_proc::closed() const {
    return closedWith(m_passed, false);
}

s_parms w_con_carga_atual_proc::cancelled() const {
    return closedWith(m_passed, true);
}

QJsonObject w_con_carga_atual_proc::shown() const {
    QJsonArray movements;
    for (const Movement &m : m_movements) {
        // JSON numbers are doubles, which hold whole numbers exactly up to 2^53.
        movements.append(QJsonObject{{QStringLiteral("sequence"), static_cast<double>(m.sequence)},
                                     {QStringLiteral("since"), m.since},
                                     {QStringLiteral("unit"), m.unit},
                                     {QStringLiteral("dispatch"), m.dispatch}});
    }
    QJsonObject out{{QStringLiteral("process"), m_processText},
                    {QStringLiteral("movements"), movements}};
    // Either a location or a null with the notice is written. Each constructor path that leaves
    // the movements empty sets m_notice, so the notice has text whenever it is used.
    if (const Movement *current = currentLocation()) {
        out.insert(QStringLiteral("current"),
                   QJsonObject{{QStringLiteral("unit"), current->unit},
                               {QStringLiteral("since"), current->since},
                               {QStringLiteral("elapsed"), elapsed()},
                               {QStringLiteral("dispatch"), current->dispatch}});
    } else {
        out.insert(QStringLiteral("current"), QJsonValue(QJsonValue::Null));
        out.insert(QStringLiteral("notice"), m_notice);
    }
    return out;
}

ResponseWindow conCargaAtualProcWindow() {
    ResponseWindow window;
    window.name = w_con_carga_atual_proc::kName;
    // Builds a new window for each call, so the movements are read again each time, and the object
    // is gone once its JSON has been returned.
    window.shows = [](const s_parms &passed, const WindowEnvironment &environment) {
        return w_con_carga_atual_proc(passed, environment).shown();
    };
    window.closes = &closedWith;
    return window;
}

}  // namespace fv
