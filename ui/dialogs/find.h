// The dialogs that move the source window by one command line each:
// Browse Function (132), Find Line (133), Find Address (134), Search String
// (135) with the search state, and the Module List (522), which also serves
// the code breakpoint dialog as a file chooser.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/kit/kit.h"

namespace gui {

long find_function_create(void* argument);  // argument: the opener's window
long find_line_create(void* argument);
long find_address_create(void* argument);
long search_string_create(void* argument);
long module_list_create(void* argument);  // argument: a ModuleRequest

// Find Line's command: the number alone ("%ld"; an empty text is 0), or
// the error text when a character other than a blank follows the number.
struct LineCommand {
  std::string line;
  std::string error;
};
LineCommand find_line_command(const std::string& text);

// Search String's request: a non-empty text replaces the search text;
// direction 1 searches up, any other non-zero value down, 0 keeps it.
struct SearchRequest {
  std::string text;
  int direction = 0;
};
// With the search text non-empty and ask clear the search runs at once,
// else the Search String dialog opens.
void search_string(kit::Window owner, const SearchRequest* request, bool ask);
// The lines Search runs: "Z" when the box differs from the kernel's case
// sensitivity, then the search command when the text is not empty.
std::vector<std::string> search_lines(const std::string& text, bool up, bool case_box, bool case_sensitive);

// The Module List's request: the chosen name comes back with chosen set.
struct ModuleRequest {
  kit::Window owner = kit::kNoWindow;
  std::string name;
  bool browse = false;  // the "Browse ..." button is enabled
  bool chosen = false;
};

// Brings the source window forward and runs the line there.
int run_in_source(kit::Window win, const std::string& line);
// The opener's window handed to invoke.
kit::Window window_of_argument(void* argument);

}  // namespace gui
