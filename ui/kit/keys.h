// Key codes of the kit's character events (E_CHAR) and of accelerator
// tables. Printable characters and the control characters (Enter 13,
// Backspace 8, Tab 9, Escape 27, Delete 127) are their own codes; the other
// keys have codes from 301 up. F1 is 331 and Help 316, the codes the
// windows test for help. Plain header: the resource tables use it too.
#pragma once

namespace kit {

enum Key : int {
  K_BACKSPACE = 8,
  K_TAB = 9,
  K_ENTER = 13,
  K_ESC = 27,
  K_DEL = 127,
  K_UP = 301,
  K_DOWN = 302,
  K_RIGHT = 303,
  K_LEFT = 304,
  K_PAGE_UP = 305,
  K_PAGE_DOWN = 306,
  K_LINE_HOME = 307,  // Home
  K_LINE_END = 308,   // End
  K_HOME = 309,       // Ctrl+Home
  K_END = 310,        // Ctrl+End
  K_INS = 311,
  K_HELP = 316,
  K_F1 = 331,  // F1 .. F12 are 331 .. 342
  K_F2, K_F3, K_F4, K_F5, K_F6, K_F7, K_F8, K_F9, K_F10, K_F11, K_F12,
};

}  // namespace kit
