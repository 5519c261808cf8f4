#pragma once

#include "foundation/query_sheet.h"
#include "screens/screen_descriptor.h"

namespace fv {

// The inactive servants who still hold a responsibility: no selection, the whole list.
class w_con_inativos : public QuerySheet {
    Q_OBJECT
  public:
    explicit w_con_inativos(HostContext &context);
    static const ScreenDescriptor &descriptor();

    void ue_recupera_dados(quint32 wparam, long lparam) override;
    // Declared without a script: the print-report command does nothing here.
    void ue_imprime_relatorio() override {}
};

}  // namespace fv
