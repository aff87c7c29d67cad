// Initialization (D_BUFFER_SETUP, 147): the table sizes and window line
// counts for the next start, each edit the text of one setting, stored on
// OK as typed.
#pragma once

namespace gui {

long buffer_setup_dialog_create(void* argument);

}  // namespace gui
