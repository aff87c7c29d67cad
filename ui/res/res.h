// Resource tables: window and dialog definitions, menu bars, accelerator
// tables and icons, written as constant C++ tables. Rectangles are in
// dialog units with the fixed base units 8 x 16: a unit is a quarter of the
// base width across and an eighth of the base height down, so one unit is
// two pixels each way (`to_pixels`). The kit creates windows, dialogs and
// menus from these tables; `check` finds what would make a table unusable.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ui/kit/keys.h"

namespace res {

struct Rect {
  int top = 0, left = 0, bottom = 0, right = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

constexpr int kBaseWidth = 8, kBaseHeight = 16;
constexpr Rect to_pixels(const Rect& r) {
  return {r.top * kBaseHeight / 8, r.left * kBaseWidth / 4, r.bottom * kBaseHeight / 8,
          r.right * kBaseWidth / 4};
}

enum class CtlKind {
  Button,     // push button (flag Default: the dialog's default button)
  Radio,      // radio button; the handler checks it (kit::ctl_check_radio)
  Check,      // check box; the handler toggles it
  Text,       // static text (flags Centre, Right)
  Edit,       // one-line edit (limit: length limit, 0 none)
  MultiEdit,  // multi-line edit
  Group,      // group box: a frame with a caption
  ListBox,    // list box (flag MultiSelect)
  ComboBox,   // combo box with an edit field
  VScroll,    // scroll bar controls
  HScroll,
  Icon,       // an icon; caption is empty, limit is the icon number
  TextView,   // read-only paragraph view (kit::tx_*)
};

enum CtlFlag : unsigned {
  Disabled = 1u << 0,
  Invisible = 1u << 1,
  Default = 1u << 2,      // Button: the default button
  MultiSelect = 1u << 3,  // ListBox: several lines may be selected
  Centre = 1u << 4,       // Text: centred
  Right = 1u << 5,        // Text: right-aligned
  ReadOnly = 1u << 6,     // Edit, MultiEdit, TextView
  Sorted = 1u << 7,       // ListBox, ComboBox: kept in byte order
};

struct Control {
  int id;
  CtlKind kind;
  const char* caption;
  Rect rect;
  unsigned flags = 0;
  int limit = 0;  // Edit: most characters; Icon: icon number
};

enum class WinKind {
  Window,  // a desktop window: a child of the task window
  Dialog,  // a dialog over the task window
};

enum WinFlag : unsigned {
  VScrollBar = 1u << 0,  // the window has its own vertical scroll bar
  HScrollBar = 1u << 1,
  FixedSize = 1u << 2,   // the user cannot resize it
};

struct WinDef {
  int number;
  const char* name;  // "W_SOURCE", "D_LOAD_PROGRAM"; may be empty
  const char* title;
  WinKind kind;
  Rect rect;  // outer rectangle in dialog units, in the parent's client area
  unsigned flags;
  std::span<const Control> controls;
};

struct MenuItem {
  int id;  // 0 for a separator or a submenu's title
  const char* text;
  std::span<const MenuItem> submenu = {};
  bool separator = false;
  bool checkable = false;
};

struct MenuBar {
  int number;
  std::span<const MenuItem> items;
};

struct Accel {
  int key;  // a kit::Key code or a character ('X' with alt for Alt+X)
  bool shift, control, alt;
  int id;  // the command it sends
};

struct AccelTable {
  int number;
  std::span<const Accel> keys;
};

// An icon: rows of characters, one per pixel: '.' transparent, 'k' black,
// 'w' white, 'r' red, 'g' green, 'b' blue, 'c' cyan, 'm' magenta,
// 'y' yellow, 'd' dark grey, 'a' grey, 'l' light grey.
struct Icon {
  int number;
  int width, height;
  std::span<const char* const> rows;
};

struct Table {
  std::span<const WinDef> windows = {};
  std::span<const MenuBar> menus = {};
  std::span<const AccelTable> accels = {};
  std::span<const Icon> icons = {};
};

// The colour of an icon pixel character as 0xRRGGBB, -1 for transparent,
// -2 for a character that is no colour.
int icon_colour(char c);

// Every fault of a table, one line each ("window 513: two controls with id
// 5"); empty when the table is usable.
std::vector<std::string> check(const Table& table);

// The debugger's resources.
const Table& debugger_table();

}  // namespace res
