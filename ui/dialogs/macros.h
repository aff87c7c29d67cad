// Macro Definitions (D_UDFS_DEF, 107): edits the kernel's macros on a
// working copy and applies the differences as set and unset lines on OK
// and Save; names the macro file with its autoload and autosave switches,
// loads macro files into the working copy and saves the kernel's macros.
// The argument is the window the menu command came from.
#pragma once

#include <string>
#include <vector>

#include "ui/helpers.h"

namespace gui {

// The "set" line of a record: "!" after the name when the macro exists in
// the kernel, the body with controls blanked and '"' and '\' escaped.
std::string macro_set_line(const MacroEdit& m);
// What applying sends: "unset NAME!" for each deleted record, then the set
// line of each changed one.
std::vector<std::string> macro_apply_lines(const std::vector<MacroEdit>& work, const std::vector<MacroEdit>& deleted);
// A macro-file line as set reads it: "set", a blank, the name up to a
// blank, '"', the body with the string escapes up to the closing '"' or
// the end. False when the line lacks "set", the name or the quote.
bool parse_macro_line(const std::string& line, std::string& name, std::string& body);

long macro_dialog_create(void* argument);

}  // namespace gui
