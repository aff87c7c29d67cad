/*
 * Shows chosen registers of the target as a grid of text cells and assigns one on a double click.
 * build() picks the cells and column widths, arrange() turns them into rectangles, and refresh()
 * fetches and formats the values and redraws what differs; each step needs the results of the one
 * before. They work on the one state that rw points to, which lives from the create event to the
 * destroy event. A finished command line comes back through register_window_after_command(), which
 * passes a stop on as a user event and otherwise refreshes at once.
 */
#include "ui/windows/register.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/executor.h"
#include "kernel/expr_fetch.h"
#include "kernel/settings.h"
#include "sim/cpumode.h"
#include "sim/regfile.h"
#include "sim/regs.h"
#include "sim/target_addr.h"
#include "ui/dialogs/assign_reg.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

// The defaults hold when no register gives a width. Kinds wider than kWidestValue do not widen the
// column: Byte with Double (2 and 24 characters) gives 2, and Double alone falls back to 8.
constexpr int kDefaultNameChars = 5, kDefaultValueChars = 8, kWidestValue = 8;

struct Cell {
  int reg = 0;  // register index, kFlagTextEntry for a part of the flag text
  TextPart part{0, 0};
  RegKind kind = RegKind::Byte;
  // arrange() sets on_screen, refresh() the other two. Until valid is set, a new text does not
  // count as a change.
  bool on_screen = false, valid = false, changed = false;
  std::string name, value;
  // Client pixels with the scroll position already taken off, so rows above the top have negative
  // coordinates. After a change of top_row they are stale until arrange() runs.
  kit::Rect cell, name_rect, value_rect;
};

// The widths and line height are the grid's units: a change to one of them needs arrange() before
// anything is drawn.
struct RegisterWindow {
  kit::Window win = kit::kNoWindow;
  kit::Tools tools;
  kit::Colour exe_fore = kit::kBlack, exe_back = kit::kWhite;
  int line_height = 16, char_width = 8, descent = 0;
  int name_chars = kDefaultNameChars, value_chars = kDefaultValueChars;
  int top_row = 0, rows = 0, visible_rows = 0;
  int state = 1;  // 1 first fill, 2 normal, 3 after an assignment
  bool updating = false;
  std::vector<Cell> cells;
};

// Null while the window is closed; the exported functions that use it test it first.
RegisterWindow* rw = nullptr;

// A setting that does not begin with a number leaves sscanf without a conversion, and the fallback
// stands.
kit::Colour colour_setting(const char* name, kit::Colour fallback) {
  long value;
  return std::sscanf(GetRes(name), "%ld", &value) == 1 ? kit::Colour(value) : fallback;
}

// Runs again on each size event and rebuild, so changed colour settings take effect there.
void take_tools(RegisterWindow& w) {
  kit::Tools t = kit::default_tools();
  t.pen = {1, kit::PenPattern::Hollow, kit::kWhite};
  t.brush = {kit::BrushPattern::Solid, kit::kWhite};
  t.fore = kit::kBlack;
  t.back = kit::kWhite;
  w.tools = t;
  w.exe_fore = colour_setting("desktop_color_exe_foregr", kit::kBlack);
  w.exe_back = colour_setting("desktop_color_exe_backgr", kit::kWhite);
}

// The font must be set before it is measured. The line gets one pixel more than the font needs,
// which draw_cell() takes off again for the baseline: leading 1, ascent 11 and descent 3 give 16,
// with the baseline 4 above the bottom. Both sizes stay at least 1 because arrange() divides by
// them.
void take_font(RegisterWindow& w) {
  kit::win_set_font(w.win, {"fixed", kit::kPlain, std::max(8, GetResInt("desktop_fontsize"))});
  kit::FontMetrics m = kit::font_metrics(w.win);
  w.line_height = m.leading + m.ascent + m.descent + 1;
  if (w.line_height < 1) w.line_height = 16;
  w.descent = m.descent;
  w.char_width = std::max(1, kit::text_width(w.win, "0"));
}

// Drops one leading '$'; on_double_click() puts it back for the command line.
std::string bare_name(const char* name) { return name[0] == '$' ? name + 1 : name; }

// Null for an index outside the table, which callers with an unchecked index must test. Cells of
// registers hold indexes that build() has checked. The pointer goes into the table's vector, so do
// not keep it across a change of the table's size.
const Se* register_record(int reg) {
  const RegTable& regs = Regs();
  return reg >= 0 && reg < int(regs.values.size()) ? &regs.values[size_t(reg)] : nullptr;
}

RegKind kind_of(const Se& reg) { return register_kind(reg.bt(), TqDepth(reg) > 0, int(TypeSize(reg))); }

// Algorithm: the cells of the rwe_ selection, the widths from the names
// and kinds chosen, the flag text in parts that fit a cell.
void build(RegisterWindow& w) {
  // Throws away the old values and marks too, so a refresh must follow before the cells have any
  // text.
  w.cells.clear();
  std::vector<int> regs;
  for (int entry : register_selection())
    if (register_record(entry)) regs.push_back(entry);
  // Two passes, since the padding of a name and the split of the flag text need the final widths.
  // With names A and R10 name_chars is 3 and the first cell reads "A  =".
  int name_chars = 0, value_chars = 0;
  for (int reg : regs) {
    const Se& r = *register_record(reg);
    name_chars = std::max(name_chars, int(bare_name(r.name).size()));
    int width = register_kind_width(kind_of(r));
    if (width <= kWidestValue) value_chars = std::max(value_chars, width);
  }
  w.name_chars = name_chars ? name_chars : kDefaultNameChars;
  w.value_chars = value_chars ? value_chars : kDefaultValueChars;
  for (int entry : register_selection()) {
    if (entry == kFlagTextEntry) {
      // The parts are positions found in RegPswText(1); value_text() cuts the same positions out
      // of RegPswText(0). The two texts must therefore line up character by character.
      std::string text = RegPswText(1);
      for (const TextPart& part : split_flag_text(text, w.name_chars + w.value_chars)) {
        Cell c;
        c.reg = kFlagTextEntry;
        c.part = part;
        c.name = text.substr(size_t(part.first), size_t(part.last - part.first + 1));
        w.cells.push_back(c);
      }
      continue;
    }
    const Se* r = register_record(entry);
    if (!r) continue;
    Cell c;
    c.reg = entry;
    c.kind = kind_of(*r);
    char name[64];
    // The '=' stands behind the padding, so the values start in one column. register_cells_text()
    // relies on it being the last character.
    std::snprintf(name, sizeof name, "%-*s=", w.name_chars, bare_name(r->name).c_str());
    c.name = name;
    w.cells.push_back(c);
  }
}

// Name, '=', value and one blank as the gap: the default widths at 8 pixels a character give (5 +
// 1 + 8 + 1) * 8 = 120.
int cell_width(const RegisterWindow& w) { return (w.name_chars + 1 + w.value_chars + 1) * w.char_width; }

void set_scroll_bar(RegisterWindow& w) {
  kit::sbar_set_range(w.win, kit::kVScroll, 0, w.rows);
  kit::sbar_set_pos(w.win, kit::kVScroll, w.top_row);
  kit::sbar_set_proportion(w.win, kit::kVScroll, std::max(1, w.visible_rows));
}

// Ten rows with four visible allow top rows 0 to 6. The inner max keeps the upper bound from
// falling below 0, which std::clamp requires.
void clamp_top_row(RegisterWindow& w) {
  w.top_row = std::clamp(w.top_row, 0, std::max(0, w.rows - w.visible_rows));
}

// Algorithm: the cells left to right in rows as many as fit the width.
void arrange(RegisterWindow& w) {
  kit::Rect client = kit::win_client_rect(w.win);
  int width = cell_width(w);
  // One column even in a window narrower than a cell; this also keeps the divisions below from
  // dividing by zero.
  int per_row = std::max(1, client.width() / width);
  int n = int(w.cells.size());
  // Rounded up: 7 cells at 3 a row take 3 rows, no cells take 0.
  w.rows = (n + per_row - 1) / per_row;
  w.visible_rows = client.height() / w.line_height;
  // Must come before the rectangles, which are computed from top_row; a window that grew may need
  // a smaller one.
  clamp_top_row(w);
  for (int i = 0; i < n; ++i) {
    Cell& c = w.cells[size_t(i)];
    int row = i / per_row - w.top_row, column = i % per_row;
    int left = column * width, top = row * w.line_height, bottom = top + w.line_height;
    int name_right = left + (w.name_chars + 1) * w.char_width;
    int value_right = name_right + w.value_chars * w.char_width;
    c.cell = {top, left, bottom, left + width};
    c.name_rect = {top, left, bottom, name_right};
    c.value_rect = {top, name_right, bottom, value_right};
    // A flag part has no separate name, so its text takes the name's space as well.
    if (c.reg == kFlagTextEntry) c.value_rect = {top, left, bottom, value_right};
    // Partly visible cells count as on screen.
    c.on_screen = bottom > 0 && top < client.bottom && left < client.right;
  }
  set_scroll_bar(w);
}

// Erases the cell before writing, so a shorter value leaves nothing of the old one. The window's
// tools are put back at the end for the next caller.
void draw_cell(RegisterWindow& w, const Cell& c) {
  kit::Tools t = w.tools;
  kit::set_tools(w.win, t);
  kit::draw_rect(w.win, c.cell);
  int baseline = c.cell.bottom - w.descent - 1;
  if (c.reg != kFlagTextEntry) kit::draw_text(w.win, c.name_rect.left, baseline, c.name);
  if (c.changed) {
    t.brush.colour = w.exe_back;
    t.pen.colour = w.exe_back;
    t.fore = w.exe_fore;
    t.back = w.exe_back;
    kit::set_tools(w.win, t);
    kit::Rect box = c.value_rect;
    // The coloured box is as wide as the text but stops at the value column's end, and is at least
    // one pixel wide.
    box.right = std::min(box.right, box.left + std::max(1, kit::text_width(w.win, c.value)));
    kit::draw_rect(w.win, box);
  }
  kit::draw_text(w.win, c.value_rect.left, baseline, c.value);
  kit::set_tools(w.win, w.tools);
}

std::string value_text(RegisterWindow& w, Cell& c) {
  if (c.reg == kFlagTextEntry) {
    std::string text = RegPswText(0);
    // The flag text is read afresh and may be shorter than when the cells were built; substr would
    // throw for a start beyond its end.
    if (c.part.first >= int(text.size())) return "???";
    return text.substr(size_t(c.part.first), size_t(c.part.last - c.part.first + 1));
  }
  try {
    // Fetches through a copy of the record. The zeroed buffer leaves defined bytes behind a value
    // shorter than eight.
    Se reg = *register_record(c.reg);
    uint8_t bytes[8] = {};
    FetchValue(bytes, reg);
    return format_register_value(c.kind, bytes);
  } catch (const UserError&) {
    // A register that cannot be read shows question marks, two for a Byte, and the remaining cells
    // still get their values.
    return std::string(size_t(std::min(w.value_chars, register_kind_width(c.kind))), '?');
  }
}

// Algorithm: every value again; a new text marks the cell changed (not in
// the first fill), an unchanged one loses its mark in modes 1 and 2.
void refresh(RegisterWindow& w, int mode) {
  // Clears the busy state only when it was set here, so a caller that is already busy stays so.
  bool busy = GetBusy();
  if (!busy) SetBusy();
  for (Cell& c : w.cells) {
    std::string text = value_text(w, c);
    bool differs = text != c.value, was = c.changed;
    if (differs) {
      c.value = text;
      c.changed = mode != 1 && c.valid;
    } else if (mode != 3) {
      c.changed = false;
    }
    c.valid = true;
    // The second condition redraws a value that stayed the same but lost its mark. Cells off
    // screen are still brought up to date, so scrolling them in shows current text.
    if ((differs || was != c.changed) && c.on_screen) draw_cell(w, c);
  }
  if (!busy) ClearBusy();
}

void repaint(RegisterWindow& w) { kit::win_invalidate(w.win); }

// Paints the stored texts without fetching. Rectangles that only touch at an edge do not meet.
void on_update(RegisterWindow& w, const kit::Rect& damaged) {
  kit::set_tools(w.win, w.tools);
  kit::draw_rect(w.win, damaged);
  for (const Cell& c : w.cells) {
    const kit::Rect& r = c.cell;
    bool meets = r.left < damaged.right && damaged.left < r.right && r.top < damaged.bottom && damaged.top < r.bottom;
    if (c.on_screen && meets) draw_cell(w, c);
  }
}

// The order matters: arrange() uses the widths from build(), and refresh() draws into the
// rectangles from arrange(). Mode 1 leaves all cells unmarked.
void rebuild(RegisterWindow& w) {
  take_tools(w);
  build(w);
  w.top_row = 0;
  arrange(w);
  refresh(w, 1);
  repaint(w);
}

// Algorithm: line, page or thumb; the cells move with the rows.
void on_scroll(RegisterWindow& w, const kit::ScrollData& s) {
  if (GetBusy() || w.updating) {
    kit::beep();
    return;
  }
  int top = w.top_row;
  switch (s.what) {
    case kit::SC_LINE_UP: top -= 1; break;
    case kit::SC_LINE_DOWN: top += 1; break;
    case kit::SC_PAGE_UP: top -= std::max(1, w.visible_rows); break;
    case kit::SC_PAGE_DOWN: top += std::max(1, w.visible_rows); break;
    case kit::SC_THUMB:
    case kit::SC_THUMB_TRACK: top = s.pos; break;
  }
  int old = w.top_row;
  w.top_row = top;
  clamp_top_row(w);
  // Taken after clamping, so a scroll beyond either end gives 0 and does nothing.
  int delta = w.top_row - old;
  if (!delta) return;
  arrange(w);
  // Less than a page moves the picture: one row down at 16 pixels shifts it by -16. The rectangles
  // were already rearranged, so what is painted next lands in the new places.
  if (std::abs(delta) < std::max(1, w.visible_rows))
    kit::scroll_rect(w.win, kit::win_client_rect(w.win), 0, -delta * w.line_height);
  else
    repaint(w);
  refresh(w, 2);
}

// Algorithm: a double click on a value assigns the register.
void on_double_click(RegisterWindow& w, kit::Point p) {
  if (GetBusy()) {
    kit::beep();
    return;
  }
  for (Cell& c : w.cells) {
    // A flag part reacts over its whole cell, a register only over its value.
    const kit::Rect& r = c.reg == kFlagTextEntry ? c.cell : c.value_rect;
    if (!c.on_screen || p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) continue;
    if (c.reg == kFlagTextEntry) {
      kit::post_note("Modification only possible through status register");
      return;
    }
    // These kinds are shown as bare hexadecimal digits, so the dialog's text needs the prefix to
    // keep its meaning: "0c" becomes "0x0c".
    bool prefixed = c.kind == RegKind::Byte || c.kind == RegKind::Word || c.kind == RegKind::Long;
    AssignRegRequest request;
    request.owner = w.win;
    request.name = bare_name(register_record(c.reg)->name);
    request.value = ((prefixed ? "0x" : "") + c.value).substr(0, 79);
    std::string old = request.value;
    // The dialog and the command can close the window, so the handle is copied and neither w nor c
    // is used after them.
    kit::Window win = w.win;
    invoke(516, &request);
    if (!request.ok || request.value == old) return;
    // The text goes into the line as typed, like a command line of its own.
    std::string line = (request.name.empty() ? "" : "$") + request.name + "=" + request.value;
    // State 3 makes the next stop event refresh in mode 3, which keeps the marks. The test makes
    // sure that the same window is still open.
    if (run_command_line(win, line) && rw && rw->win == win) rw->state = 3;
    return;
  }
}

void handler(kit::Window win, const kit::Event& ev) {
  // Before creation and after destruction there is no state to work on.
  if (!rw && ev.kind != kit::E_CREATE) return;
  switch (ev.kind) {
    case kit::E_CREATE:
      rw = new RegisterWindow;
      rw->win = win;
      register_window(win, W_REGISTER, -1, true);
      kit::win_set_title(win, RegisterWindowTitle());
      // The font comes before arrange(), which needs the character width and line height.
      take_font(*rw);
      take_tools(*rw);
      build(*rw);
      arrange(*rw);
      refresh(*rw, 1);
      update_menus(win);
      break;
    case kit::E_DESTROY:
      register_window(win, W_REGISTER, -1, false);
      delete rw;
      rw = nullptr;
      break;
    case kit::E_FOCUS:
      if (ev.focus.active) update_menus(win);
      break;
    case kit::E_SIZE:
      if (rw->updating) break;
      take_tools(*rw);
      arrange(*rw);
      refresh(*rw, 2);
      rw->state = 2;
      repaint(*rw);
      set_scroll_bar(*rw);
      break;
    case kit::E_UPDATE: on_update(*rw, ev.rect); break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_MOUSE_DBL: on_double_click(*rw, ev.mouse.where); break;
    case kit::E_CHAR:
      if (ev.chr.key == kit::K_F1 || ev.chr.key == kit::K_HELP) show_help(W_REGISTER);
      break;
    case kit::E_HELP: show_help(W_REGISTER); break;
    case kit::E_VSCROLL: on_scroll(*rw, ev.scroll); break;
    case kit::E_COMMAND: do_MB_COMMAND(win, ev.cmd.tag, ev.cmd.shift, ev.cmd.control); break;
    case kit::E_CONTROL: kit::post_error("Unrecognized control in \"W_REGISTER\""); break;
    case kit::E_TIMER: animate_tick(win, ev.timer_id); break;
    case kit::E_USER:
      if (ev.user.id == kUserLayoutChanged) {
        rebuild(*rw);
      } else if (ev.user.id == kUserTargetStopped) {
        // The stored state serves as the refresh mode once; after that stops are handled normally.
        refresh(*rw, rw->state);
        rw->state = 2;
      }
      break;
    default: break;
  }
}

}  // namespace

// A second call returns the open window. The geometry is applied only when it loads with result 0
// and the window survived its creation.
long register_window_create(void*) {
  if (rw) return static_cast<long>(rw->win);
  kit::Window win = kit::win_create_res(W_REGISTER, kit::task_window(), handler);
  kit::Rect r;
  if (win && kit::win_alive(win) && load_window_geometry("window_register", r) == 0) kit::win_move(win, r);
  return static_cast<long>(win);
}

void register_window_after_command(bool ran) {
  if (!rw) return;
  if (ran) {
    kit::send_user_event(rw->win, kUserTargetStopped);
  } else {
    // Mode 3 keeps existing marks and adds one to any value that now reads differently.
    refresh(*rw, 3);
  }
}

std::vector<int> register_selection() {
  std::vector<int> entries;
  for (int i = 0;; ++i) {
    std::string key = "rwe_" + std::to_string(i);
    const char* text = GetRes(key.c_str());
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // The whole text must be a number, so "12x" ends the list like a gap does. Other negative or
    // too large numbers are returned, and build() skips those without a record.
    if (!HasRes(key.c_str()) || end == text || *end != '\0' || value == -1) break;
    entries.push_back(int(value));
  }
  return entries;
}

// The order of the tests decides: a two-byte pointer is an Address, not a Word. Sizes other than 1
// and 2 end as Long, such as a three-byte struct.
RegKind register_kind(int basic_type, bool pointer, int size) {
  if (pointer || basic_type == btAddr) return RegKind::Address;
  if (basic_type == btFloat) return RegKind::Float;
  if (basic_type == btDouble || basic_type == btDouble2) return RegKind::Double;
  if (size == 1) return RegKind::Byte;
  if (size == 2) return RegKind::Word;
  return RegKind::Long;
}

int register_kind_width(RegKind kind) {
  switch (kind) {
    case RegKind::Byte: return 2;
    case RegKind::Word: return 4;
    case RegKind::Long: return 8;
    case RegKind::Float: return 14;
    case RegKind::Double: return 24;
    // Measured from a formatted address, so the column follows whatever SzFAddr() writes.
    case RegKind::Address: return int(std::strlen(SzFAddr(0xFFFFFF)));
  }
  return 8;
}

std::string format_register_value(RegKind kind, const uint8_t bytes[8]) {
  char text[64];
  uint8_t b;
  uint16_t h;
  uint32_t l;
  float f;
  double d;
  switch (kind) {
    case RegKind::Byte:
      // memcpy reads the number without asking for alignment of the buffer. Each kind reads its
      // own size from the front.
      std::memcpy(&b, bytes, 1);
      std::snprintf(text, sizeof text, "%02lx", (unsigned long)b);
      break;
    case RegKind::Word:
      std::memcpy(&h, bytes, 2);
      std::snprintf(text, sizeof text, "%04lx", (unsigned long)h);
      break;
    case RegKind::Long:
      std::memcpy(&l, bytes, 4);
      std::snprintf(text, sizeof text, "%08lx", (unsigned long)l);
      break;
    case RegKind::Float:
      std::memcpy(&f, bytes, 4);
      std::snprintf(text, sizeof text, "%-15.8g", double(f));
      break;
    case RegKind::Double:
      std::memcpy(&d, bytes, 8);
      std::snprintf(text, sizeof text, "%-24.17g", d);
      break;
    case RegKind::Address:
      std::memcpy(&l, bytes, 4);
      return SzFAddr(l);
  }
  return text;
}

std::vector<TextPart> split_flag_text(const std::string& text, int width) {
  std::vector<TextPart> parts;
  // A width of at least 1 makes each pass consume a character, so the loop ends.
  width = std::max(1, width);
  size_t i = 0, n = text.size();
  while (i < n) {
    while (i < n && text[i] == ' ') ++i;
    if (i >= n) break;
    // Words joined by blanks while they fit; a word wider than a part is cut.
    size_t start = i, end = i;
    while (end < n && text[end] != ' ') ++end;
    if (end - start > size_t(width)) {
      // The next pass goes on inside the word: BANK3 at width 3 gives "BAN" and then "K3".
      end = start + size_t(width);
    } else {
      for (;;) {
        size_t next = end;
        while (next < n && text[next] == ' ') ++next;
        size_t word_end = next;
        while (word_end < n && text[word_end] != ' ') ++word_end;
        // Blanks between words count towards the width: "A  B" needs four characters. A word that
        // does not fit starts the next part.
        if (next >= n || word_end - start > size_t(width)) break;
        end = word_end;
      }
    }
    parts.push_back({int(start), int(end) - 1});
    i = end;
  }
  return parts;
}

std::string register_cells_text() {
  if (!rw) return "";
  std::string out;
  for (const Cell& c : rw->cells) {
    std::string name = c.reg == kFlagTextEntry ? "" : c.name;
    if (!name.empty()) {
      // Takes the '=' off, trims the padding in front of it and puts it back: "A    =" becomes
      // "A=".
      name.pop_back();
      name.erase(name.find_last_not_of(' ') + 1);
      name += '=';
    }
    std::string value = c.value;
    value.erase(value.find_last_not_of(' ') + 1);
    if (!out.empty()) out += ' ';
    out += name + value + (c.changed ? "*" : "");
  }
  return out;
}

void register_widths(int* name_chars, int* value_chars) {
  *name_chars = rw ? rw->name_chars : 0;
  *value_chars = rw ? rw->value_chars : 0;
}

}  // namespace gui

namespace gui {

bool register_value_rect(const std::string& name, kit::Rect* rect) {
  if (!rw) return false;
  for (const Cell& c : rw->cells) {
    // rfind at position 0 is a prefix test on the part's text from build(). A register must match
    // in full.
    bool named = c.reg == kFlagTextEntry ? c.name.rfind(name, 0) == 0
                                        : bare_name(register_record(c.reg)->name) == name;
    if (named && c.on_screen) {
      *rect = c.value_rect;
      return true;
    }
  }
  return false;
}

}  // namespace gui
