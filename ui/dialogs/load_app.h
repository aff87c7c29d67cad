// Load Application (D_LOAD_PROGRAM, 101): names the program file, its code
// address bias and whether to download it and to load it at start-up, and
// loads it through the kernel's automatic load. The argument is the window
// the menu command came from.
#pragma once

namespace gui {

long load_app_dialog_create(void* argument);

}  // namespace gui
