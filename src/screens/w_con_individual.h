#pragma once

#include "foundation/query_sheet.h"
#include "platform/host/u_irpf.h"
#include "reports/drop_down_children.h"
#include "screens/screen_descriptor.h"

#include <QString>

namespace fv {

// The registration forms of one servant, one page per appointment, with his IRPF statement
// marked; the registration number is asked in a prompt. Printed with the print-record command.
class w_con_individual : public QuerySheet {
    Q_OBJECT
  public:
    explicit w_con_individual(HostContext &context);
    static const ScreenDescriptor &descriptor();

    void open() override;
    void ue_janela_selecao(quint32 wparam, long lparam) override;
    void ue_recupera_dados(quint32 wparam, long lparam) override;

    QString is_num_matr_servidor;
    // idwc_cod_org, idwc_cod_cargo and idwc_cod_ccfg. The form has no drop-down on the
    // assignment unit, so idwc_cod_org stays unbound and takes no part.
    DropDownChildren idwc_children{{
        {QStringLiteral("idwc_cod_org"), QStringLiteral("vw_servd_cod_org_lotacao")},
        {QStringLiteral("idwc_cod_cargo"), QStringLiteral("vw_servd_cod_cargo")},
        {QStringLiteral("idwc_cod_ccfg"), QStringLiteral("vw_cargccfg_dsc_cargo_cc_fg")},
    }};
    u_irpf iu_irpf;
};

}  // namespace fv
