#pragma once

#include "platform/host/records.h"

#include <QLocale>
#include <QStringList>

namespace fv::test {

// The record w_con_carga_atual_proc is opened with: the parts of a process number.
inline s_parms processRecord(const QString &organisation, qint16 year, qint32 number) {
    s_parms record;
    record.string_arg[1] = organisation;
    record.integer_arg[1] = year;
    record.long_arg[1] = number;
    return record;
}

// The movements of a few processes and the units they went to: QAVI/2015/123 moved three
// times (written out of order), once to a unit the unit table lacks, last on 2024-06-14 to
// AUDIN; ABCD/2015/123, another process of the same number and year; 02345/2013, a number
// without organisation part, moved once; nothing for QAVI/2015/999.
inline QStringList processMovementRows() {
    return {
        QStringLiteral(
            "INSERT INTO ORGAO (COD_ORG, SIG_ORG, NOM_ORG, C_SIG_NOM_ORG) VALUES "
            "('010200000000', 'AUDIN', 'AUDITORIA INTERNA', 'AUDIN - AUDITORIA INTERNA'), "
            "('030200000000', 'DAA', 'DEPARTAMENTO DE ADMINISTRAÇÃO ACADÊMICA', "
            "'DAA - DEPARTAMENTO DE ADMINISTRAÇÃO ACADÊMICA')"),
        QStringLiteral("INSERT INTO MOVIMENTACAO_PROCESSO VALUES "
                       "('QAVI', 2015, 123, 2, '2023-05-08 09:47:00', '070400000000', "
                       "'DESPACHO 0412/2023 - PARA PARECER JURÍDICO'), "
                       "('QAVI', 2015, 123, 3, '2024-06-14 09:30:00', '010200000000', "
                       "'DESPACHO 0533/2024 - PARA ARQUIVAMENTO'), "
                       "('QAVI', 2015, 123, 1, '2022-02-14 10:12:00', '030200000000', "
                       "'DESPACHO 0102/2022 - AUTUAÇÃO DA PRESTAÇÃO DE CONTAS'), "
                       "('ABCD', 2015, 123, 1, '2020-01-06 08:00:00', '030200000000', "
                       "'OUTRO PROCESSO'), "
                       "('', 2013, 2345, 1, '2014-01-20 15:10:00', '010200000000', "
                       "'DESPACHO 0031/2014 - PARA ARQUIVAMENTO')"),
    };
}

// Date-times show in the workstation's short date; the office's is Brazilian Portuguese. The
// default locale while the object lives.
class OfficeLocale {
  public:
    OfficeLocale() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    ~OfficeLocale() { QLocale::setDefault(m_saved); }
    OfficeLocale(const OfficeLocale &) = delete;
    OfficeLocale &operator=(const OfficeLocale &) = delete;

  private:
    QLocale m_saved;
};

}  // namespace fv::test
