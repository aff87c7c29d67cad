// Monitor Data (142), the list of data monitors, and Expression Setup
// (143), one expression with an optional display format.
#pragma once

#include <string>

#include "ui/kit/kit.h"

namespace gui {

long monitor_setup_create(void* argument);  // argument: the opener's window
long expr_setup_create(void* argument);     // argument: an ExprRequest

// Expression Setup's request: the text comes back as expression and format
// suffix, with result set when the expression was not empty.
struct ExprRequest {
  kit::Window owner = kit::kNoWindow;
  std::string text;
  int size = 0;    // value size, 0 none
  int count = 0;   // number of values, 0 none
  int style = 7;   // the checked format button (7-17), 0 none
  bool result = false;
};

// The expression with its suffix from the size and count edits' texts and
// the format letter (a blank: none pressed); the error text when the size
// or count is refused.
struct ExprText {
  std::string text;
  std::string error;
};
ExprText expr_with_format(const std::string& expr, char letter, const std::string& size, const std::string& count);

}  // namespace gui
