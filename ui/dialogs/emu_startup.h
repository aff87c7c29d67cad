// Emulator Startup (D_EMUSTARTUP_OPTS, 113): whether the next start enters
// transparency mode (setting emustartup_enter_xparen_mode).
#pragma once

namespace gui {

long emu_startup_dialog_create(void* argument);

}  // namespace gui
