// The register window (W_REGISTER, 511): the registers that the settings
// rwe_0, rwe_1, ... choose, as cells "NAME=VALUE" in rows that fit the
// window, and the status flags as parts of the flag text. A value that
// changed at the last stop is drawn in the execution colours until the
// next stop; a double click on a value assigns the register by a command
// line. User event 4 rebuilds the layout, user event 5 (the target
// stopped) refreshes the values and marks what changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/kit/kit.h"

namespace gui {

// invoke(511, …): creates the window at its stored geometry.
long register_window_create(void* argument);

// User events of desktop windows.
constexpr long kUserLayoutChanged = 4, kUserTargetStopped = 5;

// After each command line of the GUI: a stop when the target ran, stepped
// or was reset (ran), else the values again with the marks kept.
void register_window_after_command(bool ran);

// The register index of the flag text in rwe_ settings.
constexpr int kFlagTextEntry = 30000;

// The rwe_ entries in order, up to the first that is -1, undefined or not
// a number.
std::vector<int> register_selection();

// How a register's value is shown.
enum class RegKind { Byte, Word, Long, Float, Double, Address };
// By the value record's type: a pointer-sized or pointer type is an
// address, float and the doubles by their codes, else by size.
RegKind register_kind(int basic_type, bool pointer, int size);
int register_kind_width(RegKind kind);  // characters
// The value bytes (host order, as FetchValue gives them) as the kind's text.
std::string format_register_value(RegKind kind, const uint8_t bytes[8]);

// The flag text split at blanks into parts of at most `width` characters
// (a longer word is cut): each part's first and last character.
struct TextPart {
  int first, last;
  bool operator==(const TextPart&) const = default;
};
std::vector<TextPart> split_flag_text(const std::string& text, int width);

// For the GUI tests: "A=12* B=00 CY --* ...", a star after a value in the
// execution colours; "" when the window is closed. The name and value
// widths in characters.
std::string register_cells_text();
void register_widths(int* name_chars, int* value_chars);
// The value rectangle of register `name` (without '$'), or of the
// flag-text part that begins with it; false when there is none on screen.
bool register_value_rect(const std::string& name, kit::Rect* rect);

}  // namespace gui
