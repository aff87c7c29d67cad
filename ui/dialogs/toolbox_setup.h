// Toolbox Setup (D_TBOX_SETUP, 109): assigns the kernel's macro names to the
// toolbox's sixteen buttons. OK writes R_TBOX_01 to R_TBOX_16 and has an
// open toolbox read them again; Cancel stores nothing.
#pragma once

namespace gui {

long toolbox_setup_dialog_create(void* argument);

}  // namespace gui
