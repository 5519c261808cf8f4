#pragma once

#include "foundation/query_sheet.h"
#include "screens/screen_descriptor.h"

#include <QString>

namespace fv {

// The units listed with a chosen unit: the codes from the unit's own up to is_cod_org_fim, and
// the "80" units whose code begins with is_cod_lab.
struct GroupedUnits {
    QString is_cod_org_fim;
    QString is_cod_lab;

    bool operator==(const GroupedUnits &) const = default;
};

// The range end turns the "00" pairs that end the code into "99" pairs, from the last pair
// leftwards up to the first pair that is not "00", never the first pair: 060201000000 gives
// 060201999999. A code whose last pair is not "00", or that is shorter than 12 characters (its
// missing pairs read as empty texts, which are not "00"), is the range alone. The prefix is
// "80" and the code's first six characters whatever the unit's level: 80060201.
GroupedUnits groupedUnits(const QString &is_cod_org);

// The current holders in one unit, in every unit below it and in the "80" units of its prefix,
// grouped by unit; the unit comes from the selection dialog w_sel_esp_con_unidades.
class w_con_responsab_agrupada : public QuerySheet {
    Q_OBJECT
  public:
    explicit w_con_responsab_agrupada(HostContext &context);
    static const ScreenDescriptor &descriptor();

    void ue_janela_selecao(quint32 wparam, long lparam) override;
    void ue_recupera_dados(quint32 wparam, long lparam) override;

    QString is_cod_org;
    s_parms istr_parm;
    QString is_cod_org_fim;
    QString is_cod_lab;
    const QString iw_sel_esp_con_unidades = descriptor().dialogs.at(0).name;
};

}  // namespace fv
