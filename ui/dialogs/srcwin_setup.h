// Source Window Setup (519): the step mode used at start-up and the source
// window's switches of symbolic disassembly and automatic source/assembly
// switching. The argument is the window the menu command came from.
#pragma once

#include <string>

namespace gui {

// The line that tells the command language about changed switches:
// "$autosrc=..." and "$symbols=..." ("on" or "off"), joined by ';' when
// both changed; empty when neither did.
std::string srcwin_setup_line(bool auto_was, bool auto_now, bool symbolic_was, bool symbolic_now);

long srcwin_setup_dialog_create(void* argument);

}  // namespace gui
