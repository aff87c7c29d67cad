// The stack window (W_STACK, 510) and the data window (W_DATA, 512): list
// windows over text windows 9 (the call stack, one line a frame) and 7
// (the data monitors, one line each). Both fill again after every command
// line of the GUI. A double click on a frame runs to its return ("%d bU");
// one in the data window opens Monitor Data.
#pragma once

#include "ui/kit/kit.h"

namespace gui {

// invoke(510, …) and invoke(512, …): create the window at its stored
// geometry.
long stack_window_create(void* argument);
long data_window_create(void* argument);

// Both windows' lines again, when they are open.
void list_windows_after_command();

}  // namespace gui
