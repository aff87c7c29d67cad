// Call a Function (117), Inspect Variable (119) and the two list dialogs
// that pick a name of the loaded program: Function Lists (118) and
// Variable Lists (120).
#pragma once

#include <string>

#include "ui/kit/kit.h"

namespace gui {

long exec_function_create(void* argument);  // argument: the opener's window
long inspect_variable_create(void* argument);
long function_lists_create(void* argument);  // argument: a PickRequest
long variable_lists_create(void* argument);  // argument: a PickRequest

// The request of the list dialogs: the picked name, whole, with accepted
// set when one was taken.
struct PickRequest {
  kit::Window owner = kit::kNoWindow;
  std::string name;
  bool accepted = false;
};

// Call a Function's command line.
std::string call_line(const std::string& name, const std::string& params);

}  // namespace gui
