#pragma once

#include "platform/host/records.h"

#include <QString>

#include <optional>

namespace fv {

// The host's object behind w_con_carga_atual_proc: the parts of an accountability process
// number as the office stores it (RESPONSABILIDADE.NUM_PROC_PREST_CONTA), and the number
// written back from its parts as the lists show it.
//
// The split, one rule for every stored form, on the value without its surrounding blanks:
//
//   NNNNN/OOOO/AAAA   00123/QAVI/2015 -> organisation "QAVI", year 2015, number 123
//   NNNNN/AAAA        02345/2013      -> organisation "",     year 2013, number 2345
//
// NNNNN is one or more digits giving 1 to 2147483647; OOOO four capital letters (A-Z); AAAA
// four digits giving a year from 1900 to 2099. These are the parts the lists' display rule
// reads: the year is the last four characters, the number what comes before the first "/",
// and for years after 2013 "E-26/008/" is chosen exactly when the four characters after the
// first "/" are "QAVI", that is when the organisation part is "QAVI".
//
// Anything else gives null: NULL, blank, more or fewer parts, a part not of its kind or out of
// its range, and every form without "/" (77772019, QAVI2014, QAVI12342016). The lists show
// those without a sequential number ("E-26/007/2019", "E-26/008/2014"): they name no one
// process, and reading digits of them as a number would open a process the user never saw.
class u_carga_atual_processo {
  public:
    static constexpr qint16 kFirstYear = 1900;
    static constexpr qint16 kLastYear = 2099;
    // Numbers of this year and before are shown as stored; later ones rebuilt "E-26/00x/".
    static constexpr qint16 kLastYearShownAsStored = 2013;

    // The parts of ls_num_docum; nullopt when it is not a process number by the rule above.
    std::optional<s_idt_proc> uf_converte_numproc(const QString &ls_num_docum) const;

    // The process as the office writes it, as the lists show its stored number: after 2013
    // "E-26/008/" (organisation "QAVI") or "E-26/007/", the number, "/" and the year; until 2013
    // the stored form, number "/" organisation (when there is one) "/" year. The number has at
    // least five digits, zero-padded, as the office stores it.
    QString uf_formata_numproc(const s_idt_proc &as_idt_proc) const;
};

}  // namespace fv
