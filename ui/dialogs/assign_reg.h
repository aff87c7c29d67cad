// The Assign Register dialog (D_ASSIGN_REG, 516): a new value for one
// register of the register window. Modal; the opener reads the request
// after invoke returns.
#pragma once

#include <string>

#include "ui/kit/kit.h"

namespace gui {

struct AssignRegRequest {
  kit::Window owner = kit::kNoWindow;
  std::string name;   // shown; the register's name without '$'
  std::string value;  // the current value text in, the typed text out
  int size = 80;      // the value's room, its terminator included
  bool ok = false;    // OK was pressed
};

// invoke(516, request).
long assign_reg_dialog_create(void* request);

}  // namespace gui
