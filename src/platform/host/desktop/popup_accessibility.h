#pragma once

namespace fv {

// Pop-up menus to assistive technology. Qt leaves every pop-up out of the application's children
// while giving it the application as its parent, so a menu that no menu bar or menu opens (a
// list's commands, a field's context menu) is out of the tree's reach: the application lists each
// such menu among its children while it is up. Call it before the first window is shown; once is
// enough.
void installPopupAccessibility();

}  // namespace fv
