#pragma once

#include "foundation/query_sheet.h"
#include "platform/host/u_irpf.h"
#include "reports/print_flow.h"
#include "screens/screen_descriptor.h"

#include <QDateTime>
#include <QString>

namespace fv {

// The appointments to one responsibility type and profile made from a start date on, in every
// unit, grouped by unit: those discharged up to the end date, or those still in force when the
// selection gives no end date. The print-report command prints the individual report of every
// listed servant in one job.
class w_con_tipo_responsab : public QuerySheet {
    Q_OBJECT
  public:
    explicit w_con_tipo_responsab(HostContext &context);
    static const ScreenDescriptor &descriptor();

    void ue_janela_selecao(quint32 wparam, long lparam) override;
    void ue_recupera_dados(quint32 wparam, long lparam) override;
    void ue_imprime_relatorio() override;

    qint16 ii_cod_responsabilidade = 0;
    QString is_tipo_perfil;
    s_parms istr_parm;
    QDateTime idt_data_ini;
    QDateTime idt_data_fim;  // invalid: null, the appointments still in force
    const QString iw_sel_esp_con_tiporesp_e_datas = descriptor().dialogs.at(0).name;

    // Holds the child data view variables idwc_cod_org_lotacao and idwc_cod_cargo.
    IndividualReportPrint iu_relatorio{*descriptor().printFlow};
    u_irpf iu_irpf;
};

}  // namespace fv
