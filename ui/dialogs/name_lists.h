// What Function Lists and Variable Lists share: a global list (box 4) and
// a local list (box 5) of names, one selection between them, the address
// of the selected name, and OK handing the name to the pick request.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/dialogs/funcs.h"

namespace gui {

struct NameLists {
  PickRequest* request;
  const char* name;  // the dialog's resource name, for the unknown-control box
  int help;
  int address_control;
  // The address text shown for a name of the global (0) or local (1) list.
  std::function<std::string(int list, const std::string& name)> address;
};

// The handler of both list dialogs; fill gives the global and local names
// on opening.
void name_lists_handler(kit::Window win, const kit::Event& ev,
                        const std::function<void(std::vector<std::string>& global, std::vector<std::string>& local)>& fill);

}  // namespace gui
