// The breakpoint dialogs: Breakpoints (128) edits a working copy of the
// breakpoint table and on OK turns the changes into command lines; Code
// Breakpoint (130) and Data Breakpoint (146) edit one breakpoint's
// request (BreakDialogRecord, ui/windows/source.h) for it and for the
// source window.
#pragma once

#include <cstdint>
#include <string>

#include "ui/kit/kit.h"

namespace gui {

long break_dialog_create(void* argument);       // argument: the opener's window
long code_break_dialog_create(void* argument);  // argument: a BreakDialogRecord
long data_break_dialog_create(void* argument);  // argument: a BreakDialogRecord

// While Breakpoints is open: another listed entry than `except` (a
// working-copy slot, -1 none) is a code breakpoint at the address.
bool break_dialog_clash(std::uint32_t addr, long except);

// An address as Code Breakpoint reads it: "0x"/"0X" and hex digits, "0"
// and octal digits, or a decimal number, with blanks around it and nothing
// else; false otherwise.
bool parse_break_address(const std::string& text, std::uint32_t* addr);

}  // namespace gui
