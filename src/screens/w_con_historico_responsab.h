#pragma once

#include "foundation/query_sheet.h"
#include "platform/host/u_irpf.h"
#include "reports/print_flow.h"
#include "screens/screen_descriptor.h"

#include <QString>

namespace fv {

// Every appointment, past and present, of one responsibility type in one unit with one profile;
// the current row stays highlighted, a double click shows where the row's accountability
// process is now, and the print-report command prints the highlighted servant's report.
class w_con_historico_responsab : public QuerySheet {
    Q_OBJECT
  public:
    explicit w_con_historico_responsab(HostContext &context);
    static const ScreenDescriptor &descriptor();

    void create() override;
    void ue_janela_selecao(quint32 wparam, long lparam) override;
    void ue_recupera_dados(quint32 wparam, long lparam) override;
    void ue_imprime_relatorio() override;

    qint16 ii_cod_responsabilidade = 0;
    QString is_cod_org;
    QString is_tipo_perfil;
    s_parms istr_parm;
    const QString iw_sel_esp_con_historico = descriptor().dialogs.at(0).name;

    IndividualReportPrint iu_relatorio{*descriptor().printFlow};
    u_irpf iu_irpf;

  private:
    void dw_1_doubleclicked();
};

}  // namespace fv
