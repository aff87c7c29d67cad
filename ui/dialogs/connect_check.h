// Connection Check (D_CONNECT_CHECK, 115): shows the outcome of a
// connection attempt, the text given as the argument (a const char*).
#pragma once

namespace gui {

long connect_check_dialog_create(void* argument);

}  // namespace gui
