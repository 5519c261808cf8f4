#pragma once

#include "foundation/query_sheet.h"
#include "screens/screen_descriptor.h"

#include <QString>

namespace fv {

// Every responsibility that one servant holds or has held, newest appointment first; the
// registration number is asked in a prompt.
class w_con_responsabilidade_responsavel : public QuerySheet {
    Q_OBJECT
  public:
    explicit w_con_responsabilidade_responsavel(HostContext &context);
    static const ScreenDescriptor &descriptor();

    void ue_janela_selecao(quint32 wparam, long lparam) override;
    // The children idwc_cod_respons and idwc_cod_sig are never bound, so their retrievals are
    // left out; the list's own lookups are filled by its retrieval.
    void ue_recupera_dados(quint32 wparam, long lparam) override;

    QString is_num_matr_servidor;
};

}  // namespace fv
