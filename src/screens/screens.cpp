/*
 * Connects a screen's class name to a function that constructs that screen. The table kScreens
 * feeds both public functions, so the names offered by screenClassNames are exactly those
 * createScreen can build. Each entry points to an instance of the make template, which gives the
 * differing constructors one common signature.
 */
#include "screens/screens.h"

#include "screens/w_con_historico_responsab.h"
#include "screens/w_con_inativos.h"
#include "screens/w_con_individual.h"
#include "screens/w_con_responsab_agrupada.h"
#include "screens/w_con_responsabilidade_responsavel.h"
#include "screens/w_con_responsabilidades.h"
#include "screens/w_con_responsavel_responsabilidade.h"
#include "screens/w_con_tipo_responsab.h"

#include <functional>
#include <utility>

namespace fv {

namespace {

// The unique_ptr to the concrete screen converts to the base type on return, which lets every
// instance fit Maker; ownership passes to the caller.
template <typename Screen>
std::unique_ptr<w_sheet_man_universal> make(HostContext &context) {
    return std::make_unique<Screen>(context);
}

using Maker = std::unique_ptr<w_sheet_man_universal> (*)(HostContext &);

// One line per screen.
const std::pair<const char *, Maker> kScreens[] = {
    {"w_con_historico_responsab", &make<w_con_historico_responsab>},
    {"w_con_inativos", &make<w_con_inativos>},
    {"w_con_individual", &make<w_con_individual>},
    {"w_con_responsab_agrupada", &make<w_con_responsab_agrupada>},
    {"w_con_responsabilidade_responsavel", &make<w_con_responsabilidade_responsavel>},
    {"w_con_responsabilidades", &make<w_con_responsabilidades>},
    {"w_con_responsavel_responsabilidade", &make<w_con_responsavel_responsabilidade>},
    {"w_con_tipo_responsab", &make<w_con_tipo_responsab>},
};

}  // namespace

std::unique_ptr<w_sheet_man_universal> createScreen(const QString &className,
                                                    HostContext &context) {
    // Case is ignored, so "W_CON_INATIVOS" finds w_con_inativos. A name that matches no entry
    // falls through to nullptr, which the caller must test.
    for (const auto &[name, maker] : kScreens) {
        if (className.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return maker(context);
    }
    return nullptr;
}

QStringList screenClassNames() {
    QStringList names;
    for (const auto &[name, maker] : kScreens)
        names.append(QLatin1String(name));
    return names;
}

}  // namespace fv
