// The front end of the kernel's user-interface calls (ui/ui.h) in window
// mode.
#pragma once

#include "ui/ui.h"

namespace gui {

FrontEnd& gui_front_end();

}  // namespace gui
