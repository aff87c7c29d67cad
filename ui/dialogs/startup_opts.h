// Pervane Startup (D_STARTUP_OPTS, 149): the support-file directory, the
// source directories and the processor type for the next start.
#pragma once

namespace gui {

long startup_opts_dialog_create(void* argument);

}  // namespace gui
