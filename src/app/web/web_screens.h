#pragma once

#include "platform/host/web/web_app.h"

namespace fv::web {

// The eight query screens as the web host serves them, from their descriptors.
WebScreens shippedWebScreens();

}  // namespace fv::web
