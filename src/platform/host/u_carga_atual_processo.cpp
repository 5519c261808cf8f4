/*
 * Converts process numbers between stored text and their parts. Parsing is strict and formatting
 * is not its inverse: after 2013 the written form starts with "E-26/", which uf_converte_numproc
 * rejects.
 */
#include "platform/host/u_carga_atual_processo.h"

#include <QRegularExpression>

#include <limits>

namespace fv {

std::optional<s_idt_proc> u_carga_atual_processo::uf_converte_numproc(
    const QString &ls_num_docum) const {
    // number, optional organisation part, year; digits and letters in ASCII only
    static const QRegularExpression form(QStringLiteral("^([0-9]+)/(?:([A-Z]{4})/)?([0-9]{4})$"));
    const QRegularExpressionMatch parts = form.match(ls_num_docum.trimmed());
    if (!parts.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = parts.captured(1).toLongLong(&ok);
    // Read as 64 bits so that the upper limit can be tested before narrowing: 2147483648 parses
    // but is refused here, while a number too long even for 64 bits leaves ok false.
    if (!ok || number < 1 || number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    const int year = parts.captured(3).toInt();
    if (year < kFirstYear || year > kLastYear)
        return std::nullopt;
    // No organisation part is an empty text, not a null one: a null text binds as NULL.
    const QString organisation = parts.hasCaptured(2) ? parts.captured(2) : QStringLiteral("");
    return s_idt_proc{organisation, static_cast<qint16>(year), static_cast<qint32>(number)};
}

// For number 123, year 2015 and "QAVI" this gives "E-26/008/00123/2015"; any other organisation
// gets 007 and its name is lost. Number 2345 of 2013 without organisation gives "02345/2013".
// Padding never cuts, so 123456 keeps its six digits.
QString u_carga_atual_processo::uf_formata_numproc(const s_idt_proc &as_idt_proc) const {
    const QString number =
        QString::number(as_idt_proc.s_num_proc).rightJustified(5, QLatin1Char('0'));
    const QString year = QString::number(as_idt_proc.s_ano_proc);
    if (as_idt_proc.s_ano_proc > kLastYearShownAsStored) {
        const QString prefix = as_idt_proc.s_cod_org_proc == QLatin1String("QAVI")
                                   ? QStringLiteral("E-26/008/")
                                   : QStringLiteral("E-26/007/");
        return prefix + number + QLatin1Char('/') + year;
    }
    if (as_idt_proc.s_cod_org_proc.isEmpty())
        return number + QLatin1Char('/') + year;
    return number + QLatin1Char('/') + as_idt_proc.s_cod_org_proc + QLatin1Char('/') + year;
}

}  // namespace fv
