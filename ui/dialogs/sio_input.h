// The Simulated Input Stream dialog (D_SIOINPUT, 518): one line of input
// for a screen stream that the target program reads. Modal; the opener
// reads the request after invoke returns.
#pragma once

#include <string>

#include "ui/kit/kit.h"

namespace gui {

struct SioInputRequest {
  kit::Window owner = kit::kNoWindow;
  int stream = 0;
  std::string text;  // the line typed
  int size = 0;      // the buffer's room, its terminator included
  bool ok = false;   // OK was pressed
};

// invoke(518, request).
long sio_input_dialog_create(void* request);

}  // namespace gui
