#pragma once

#include "foundation/query_sheet.h"
#include "platform/host/u_irpf.h"
#include "reports/print_flow.h"
#include "screens/screen_descriptor.h"

#include <QDateTime>
#include <QString>

namespace fv {

// Who held one responsibility type, in one unit, with one profile, on one reference date; the
// current row stays highlighted and the print-report command prints its individual report.
class w_con_responsabilidades : public QuerySheet {
    Q_OBJECT
  public:
    explicit w_con_responsabilidades(HostContext &context);
    static const ScreenDescriptor &descriptor();

    void ue_janela_selecao(quint32 wparam, long lparam) override;
    void ue_recupera_dados(quint32 wparam, long lparam) override;
    void ue_imprime_relatorio() override;
    void create() override;

    qint16 ii_cod_respons = 0;
    QString is_cod_org;
    QString is_tipo_perfil;
    QDateTime id_data;
    s_parms istr_parm;
    const QString iw_sel_esp_con_responsab = descriptor().dialogs.at(0).name;

    IndividualReportPrint iu_relatorio{*descriptor().printFlow};
    u_irpf iu_irpf;
};

}  // namespace fv
