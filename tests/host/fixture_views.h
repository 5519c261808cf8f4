#pragma once

#include "platform/dataview/model/compiled_view.h"
#include "support/succeeded.h"

#include <QString>

#include <gtest/gtest.h>

namespace fv {

// The small views beside the host tests: d_host_list (two arguments, a drop-down on
// cod_respons, the texts t_org_endereco, t_org_cep, t_marca), dddw_host_tipo, d_host_plain,
// d_host_ausente (a table the database lacks).
inline void loadFixtureViews(ViewRegistry &views) {
    ASSERT_TRUE(succeeded(
        views.loadDirectory(QStringLiteral(FERROVANE_SOURCE_DIR "/tests/host/fixtures"))));
    ASSERT_TRUE(succeeded(views.validateLinks()));
}

// Rows for the fixture views: three holders, two of type 1 as titular.
inline QStringList fixtureRows() {
    return {
        QStringLiteral("INSERT INTO TIPO_RESPONSABILIDADE VALUES (1, 'Almoxarifado')"),
        QStringLiteral("INSERT INTO TIPO_RESPONSABILIDADE VALUES (2, 'Tesouraria')"),
        QStringLiteral("INSERT INTO RESPONSABILIDADE (COD_RESPONS, NUM_MATR_SERVIDOR, COD_ORG, "
                       "tipo_perfil, DAT_NOMEA) VALUES (1, '00000002', '010000000000', 'T', "
                       "'2020-01-01 00:00:00')"),
        QStringLiteral("INSERT INTO RESPONSABILIDADE (COD_RESPONS, NUM_MATR_SERVIDOR, COD_ORG, "
                       "tipo_perfil, DAT_NOMEA) VALUES (1, '00000001', '010000000000', 'T', "
                       "'2021-01-01 00:00:00')"),
        QStringLiteral("INSERT INTO RESPONSABILIDADE (COD_RESPONS, NUM_MATR_SERVIDOR, COD_ORG, "
                       "tipo_perfil, DAT_NOMEA) VALUES (1, '00000003', '010000000000', 'S', "
                       "'2021-01-01 00:00:00')"),
    };
}

}  // namespace fv
