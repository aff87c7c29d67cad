// The toolbox (D_TBOX, 110): a modeless dialog of sixteen buttons, each
// running its command text (normally a macro name) as a command line on the
// window that opened the toolbox. The texts are the settings R_TBOX_01 to
// R_TBOX_16; user event kToolboxReload makes the open toolbox read them
// again.
#pragma once

#include <optional>
#include <string>

#include "ui/kit/kit.h"

namespace gui {

constexpr int kToolboxButtons = 16;
constexpr long kToolboxReload = 2;

// The setting of button k (1-16): "R_TBOX_%02d".
std::string toolbox_key(int k);
// The command line a button with this text runs: none for an empty text.
std::optional<std::string> toolbox_line(const std::string& text);

// Opens the toolbox; when it is open already, focuses and raises it. The
// argument is the opener's window handle. Gives the toolbox's handle.
long toolbox_dialog_create(void* argument);
// The open toolbox, kNoWindow while it is closed.
kit::Window toolbox_window();

}  // namespace gui
