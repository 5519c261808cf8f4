#pragma once

#include <QStringList>

namespace fv::test {

// The lookups of the selection dialogs: three responsibility types and three units, whose
// acronym order (CTC, DAF, DRH) differs from their code order.
inline QStringList selectionLookups() {
    return {
        QStringLiteral("INSERT INTO TIPO_RESPONSABILIDADE VALUES (2, 'TESOURARIA'), "
                       "(1, 'ALMOXARIFADO'), (30, 'ORDENADOR DE DESPESA')"),
        QStringLiteral("INSERT INTO ORGAO VALUES ('010200000000', 'DAF', 'DEPARTAMENTO DE "
                       "ADMINISTRAÇÃO', 'DAF - Departamento de Administração', ''), "
                       "('020000000000', 'CTC', 'CENTRO DE TECNOLOGIA', 'CTC - Centro de "
                       "Tecnologia', ''), ('030100000000', 'DRH', 'RECURSOS HUMANOS', "
                       "'DRH - Recursos Humanos', '')"),
    };
}

}  // namespace fv::test
