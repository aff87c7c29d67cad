/*
 * Translates between short window names, window numbers and the resource numbers of desktop
 * windows, and keeps the line layout of a text screen. `InitWindowMode` sets the shared `layout`
 * and `ResizeWns` changes it. `command_of_key` only reads it and answers with a command text,
 * which the caller has to run. The stream sub-windows and the source line format take their width
 * from the same layout, with a fallback while it is 0.
 */
#include "ui/textwin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/error.h"
#include "sim/ee.h"
#include "ui/registry.h"
#include "ui/windows/source.h"
#include "ui/ui.h"

namespace gui {

namespace {

constexpr struct {
  const char* name;
  int wn;
} kNames[] = {
    {"cm", WN_COMMAND}, {"s", WN_SOURCE}, {"a", WN_ASSEMBLY},      {"d", WN_DATA},
    {"r", WN_REGISTER}, {"k", WN_STACK},  {"c", WN_COMPOSITE},     {"cd", WN_COMP_DATA},
    {"cr", WN_COMP_REGISTER}, {"ck", WN_COMP_STACK}, {"t", WN_TRACE}, {"i", WN_SIO},
    {"m", WN_MACROS},   {"b", WN_BREAKS}, {"h", WN_HELP},
};

// Gives one window number per resource, though several numbers share one. The way there and back
// can thus change the number: `WN_STACK` leads to 510, and 510 leads to `WN_COMP_STACK`.
constexpr struct {
  int resource, wn;
} kBound[] = {{503, WN_SOURCE}, {509, WN_TRACE}, {510, WN_COMP_STACK}, {511, WN_COMP_REGISTER}, {512, WN_COMP_DATA}};

constexpr int kMaxColumns = 160, kMaxRows = 72, kSioSubs = 4;

WnLayout layout;
bool sio_used[kSioSubs];
std::string sio_titles[kSioSubs];

std::string resize_text(int top, int middle) { return std::to_string(top) + " WW " + std::to_string(middle); }

}  // namespace

namespace cw {
int init() { return 1; }
void screen_size(int* rows, int* columns) { *rows = 100, *columns = 100; }
int read_key() { return 2; }
}  // namespace cw

int WnFromName(const char* name) {
  if (std::strcmp(name, "ta") == 0) ReportError("Trace analysis not supported for this processor");
  for (const auto& n : kNames)
    if (std::strcmp(n.name, name) == 0) return n.wn;
  return -1;
}

int text_window_of_resource(int resource) {
  for (const auto& b : kBound)
    if (b.resource == resource) return b.wn;
  return -1;
}

// The trace window has a resource only if `ee_trace_kinds` reports something. For -1 `ExposeWn`
// reports an unknown window.
int resource_of_text_window(int wn) {
  switch (wn) {
    case WN_COMMAND: return 513;
    case WN_SOURCE: case WN_ASSEMBLY: return 503;
    case WN_DATA: case WN_COMP_DATA: return 512;
    case WN_REGISTER: case WN_COMP_REGISTER: return 511;
    case WN_STACK: case WN_COMP_STACK: return 510;
    case WN_TRACE: return ee_trace_kinds() ? 509 : -1;
    default: return -1;
  }
}

const WnLayout& wn_layout() { return layout; }

// Returns 0, or -1 if the screen is under 7 rows or 27 columns. With 100 rows the cap gives 72;
// command takes 5, top 67 / 2 = 33 and middle the remaining 34. The three always add up to the
// rows.
int InitWindowMode() {
  if (!cw::init()) return -1;
  int rows, columns;
  cw::screen_size(&rows, &columns);
  if (rows < 7 || columns < 27) return -1;
  layout.rows = std::min(rows, kMaxRows);
  layout.columns = std::min(columns, kMaxColumns);
  layout.command = 5;
  layout.top = (layout.rows - layout.command) / 2;
  layout.middle = layout.rows - layout.command - layout.top;
  return 0;
}

// The command area gets what is left, and the limit of rows - 3 keeps at least 3 lines for it:
// with 72 rows, 30 and 20 leave 22.
void ResizeWns(int top, int middle) {
  int most = layout.rows - 3;
  if (top < 0 || middle < 0 || top + middle > most)
    ReportError("The window would be too large; total lines must not be greater than %d", most);
  layout.top = top;
  layout.middle = middle;
  layout.command = layout.rows - top - middle;
}

void ExposeWn(int wn) {
  kit::Window command = window_of_resource(W_NCOMMAND);
  if (!command) ReportError("Command window presence required");
  int resource = resource_of_text_window(wn);
  if (resource < 0) ReportError("Unknown window");
  if (wn == WN_SOURCE) request_source_view(1247);
  // An open source window in the intermixed view already shows assembly, so that view is kept;
  // otherwise the pure assembly view is requested. The request goes out before the window is
  // shown.
  if (wn == WN_ASSEMBLY) request_source_view(shown_view() == kViewIntermixed && source_window() ? 1248 : 1249);
  show_window(command, resource);
}

void WnPageCmd() { ui_post_note("\"w {n|p}\" command not supported"); }

void ScrollWn(int wn, int) {
  if (wn != WN_SOURCE && wn != WN_ASSEMBLY && wn != WN_DATA && wn != WN_COMP_DATA)
    ReportError("Can not scroll that window");
}

std::optional<std::string> command_of_key(int key, int page) {
  const int top = layout.top, middle = layout.middle;
  switch (key) {
    case 6: case 66: case 85: return "help";
    case 7: return "z";
    case 9: return "w u";
    case 10: return "w b";
    case 12: return "co f";
    case 13: return "co b";
    // Moves one line from top to middle, so 33 and 34 give "32 WW 35". At 0 lines the break leads
    // to the empty result, and no command is sent.
    case 56: case 82: if (top > 0) return resize_text(top - 1, middle + 1); break;
    case 58: case 77: if (middle > 0) return resize_text(top, middle - 1); break;
    case 59: case 81: if (middle > 0) return resize_text(top + 1, middle - 1); break;
    // Grows middle at the cost of the command area, so it stops at the same limit that `ResizeWns`
    // enforces.
    case 61: case 78: if (top + middle < layout.rows - 3) return resize_text(top, middle + 1); break;
    case 62: case 80: return "-9999";
    case 63: case 71: return "-";
    case 64: case 75: return "-" + std::to_string(page);
    case 65: case 73: return "w p";
    case 67: case 74: return "w n";
    case 68: case 79: return "+9999";
    case 69: case 72: return "+";
    case 70: case 76: return "+" + std::to_string(page);
  }
  return std::nullopt;
}

int page_key(int key) {
  switch (key) {
    case 2: case '\r': case '\n': return '\n';
    case 'q': case 27: return 'q';
    case '-': case '\b': case '\t': return key;
  }
  return 0;
}

// Returns the first free slot as the handle, or -1 when all four are taken. A null title counts as
// empty, and a long one is cut to the screen width.
int OpenSioSubWn(const char* title) {
  for (int i = 0; i < kSioSubs; ++i)
    if (!sio_used[i]) {
      sio_used[i] = true;
      sio_titles[i] = std::string(title ? title : "").substr(0, layout.columns ? layout.columns : kMaxColumns);
      return i;
    }
  return -1;
}

// Ignores a handle out of range, so the -1 of a failed open may be passed in. The title stays
// until the slot is used again.
void CloseSioSubWn(int sub) {
  if (sub >= 0 && sub < kSioSubs) sio_used[sub] = false;
}

std::string format_source_line(long line, char mark, const std::string& text) {
  int columns = layout.columns ? layout.columns : 100;
  char head[32];
  std::snprintf(head, sizeof head, "%4ld:  %c", line, mark);
  std::string row = head;
  // The size is cast to int so that a narrow screen gives a negative number, which becomes 0, and
  // not a huge unsigned one. The head itself is never cut.
  int room = std::max(0, columns - int(row.size()));
  row.append(text, 0, std::min<std::size_t>(text.size(), room));
  return row;
}

}  // namespace gui
