#include "views/shipped_views.h"

// Q_INIT_RESOURCE cannot be used inside a namespace.
static void initShippedViewResources() {
    Q_INIT_RESOURCE(ferrovane_views);
}

namespace fv {

bool loadShippedViews(ViewRegistry &registry, QString *error) {
    initShippedViewResources();
    return registry.loadDirectory(QStringLiteral(":/views"), error) &&
           registry.validateLinks(error);
}

}  // namespace fv
