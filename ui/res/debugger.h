// The pieces of the debugger's resource table, one table file each; the
// table (res::debugger_table) gathers them.
#pragma once

#include "ui/res/res.h"

namespace res {

// Menu bar 1052 of every desktop window and accelerator table 9001.
extern const MenuBar kDebuggerMenu;
extern const AccelTable kDebuggerAccels;
// The command window (513).
extern const WinDef kCommandWindow;
// The About box (148) and its icons 51-54.
extern const WinDef kAboutBox;
extern const std::span<const Icon> kAboutIcons;

}  // namespace res
