// What the dialog modules share beyond the helpers: the window handle
// passed as an argument, the unrecognized-control box, file names in
// command lines and the file boxes that fill a file-name field.
#pragma once

#include <string>

#include "ui/kit/kit.h"

namespace gui {

// A file name as it goes into a command line: as it stands, unless a
// blank, tab, quote, backslash, ';' or brace in it would change the line,
// or (`log_word`) it is one of the log commands' letters c, t and f; then
// quoted as the kernel quotes it.
std::string quote_file_name(const std::string& name, bool log_word = false);

// The window handle that invoke passed as the argument.
kit::Window argument_window(void* argument);

// The error box "Unrecognized control in "D_NAME"" with the dialog's name.
void post_unrecognized_control(kit::Window dlg);

// The event handler of a plain modal dialog: creation fills the controls,
// a close request destroys the dialog, control events go to `control`.
kit::Handler dialog_handler(void (*fill)(kit::Window), void (*control)(kit::Window, const kit::ControlData&));

// The file box over field `field`: it starts in the directory of the
// field's text when `from_field` and that is a directory, else in the
// current one; on OK the field gets the chosen directory, a '/' and the
// name, and the result is true. A failure of the box shows `failure`
// ("error in getting file name"); Cancel does nothing.
bool browse_into_field(kit::Window dlg, int field, const std::string& type, const std::string& title,
                       bool from_field, bool save = false, const char* failure = "error in getting file name");

}  // namespace gui
