#pragma once

#include "platform/dataview/expr/node.h"

namespace fv::expr {

// Gives every subtree that occurs more than once (trim(num_proc) in the process number rule)
// one shared cache slot, so an evaluation computes it once. Returns the number of slots.
int shareCommonSubtrees(Node &root);

}  // namespace fv::expr
