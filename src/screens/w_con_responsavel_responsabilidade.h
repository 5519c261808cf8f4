#pragma once

#include "foundation/query_sheet.h"
#include "screens/screen_descriptor.h"

namespace fv {

// Who holds each responsibility now, in every unit: no selection, the whole list.
class w_con_responsavel_responsabilidade : public QuerySheet {
    Q_OBJECT
  public:
    explicit w_con_responsavel_responsabilidade(HostContext &context);
    static const ScreenDescriptor &descriptor();

    void ue_recupera_dados(quint32 wparam, long lparam) override;
};

}  // namespace fv
