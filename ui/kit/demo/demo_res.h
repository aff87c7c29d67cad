// Resources of the kit's demo program and of the kit's tests.
#pragma once

#include "ui/res/res.h"

namespace demo {

enum : int {
  kWindow = 10,  // the demo's desktop window
  kMenuBar = 11,
  kAccels = 12,
  kIcon = 13,
  // Controls of the window.
  kView = 1,
  kList = 2,
  kAdd = 3,
  kIconCtl = 4,
  kMultiList = 5,
  kEdit = 6,
  // Menu items.
  kNote = 101,
  kAsk = 102,
  kExit = 103,
  kRun = 1193,    // F5
  kClear = 1177,  // Delete
  kHelp = 32451,  // F1: help, not a command
  // A dialog with an edit, a check box, two radio buttons in a group, a
  // combo box, a multi-line edit, a centred text, OK and Cancel.
  kDialog = 20,
  kOk = 1,
  kCancel = 2,
  kName = 3,
  kCheck = 4,
  kRadioA = 5,
  kRadioB = 6,
  kCombo = 7,
  kMulti = 8,
  kGroup = 9,
  kCentred = 10,
  // A window with its own scroll bars and a scroll-bar control.
  kScrolled = 30,
  kBar = 1,
};

// The canvas area of the window (pixels, client coordinates), where a drag
// draws the rubber band.
constexpr res::Rect kCanvasArea{8, 8, 392, 384};

const res::Table& table();

}  // namespace demo
