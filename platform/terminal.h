// The terminal as the line-mode debugger sees it.
#pragma once

namespace platform {

// True when standard input is a terminal (then the debugger prompts).
bool stdin_is_terminal();

}  // namespace platform
