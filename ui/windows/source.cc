/*
 * Shows the program as source lines, as disassembly or as both mixed, and turns mouse, keys and
 * buttons into command lines. All drawing reads the state s: top() and the row functions hide
 * whether a row is a file line counted from 1 or a list row counted from 0. show_source_position()
 * is the way in for a new position: it loads the file or fills the list, moves the cursor and
 * marks the execution point. After a command, source_after_command() compares the process with the
 * seen_ fields to decide whether to move.
 */
#include "ui/windows/source.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "kernel/error.h"
#include "kernel/executor.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "program/breakpoints.h"
#include "program/process.h"
#include "program/scope.h"
#include "program/source.h"
#include "program/symtab.h"
#include "sim/disasm.h"
#include "sim/ee.h"
#include "sim/target_addr.h"
#include "ui/buttonbar.h"
#include "ui/dialogs/find.h"
#include "ui/helpers.h"
#include "ui/registry.h"
#include "ui/windows/srcrows.h"

namespace gui {

namespace {

// The text starts two pixels below the button bar. kLineWidth is the longest line in columns after
// tabs are expanded, and also the horizontal scroll range.
constexpr int kBarHeight = 23, kButtonWidth = 28, kTextTop = kBarHeight + 2, kLineWidth = 256;
constexpr int kSelectionMax = 257;
constexpr kit::Colour kFore = kit::kBlack, kBack = kit::kWhite;

// The numbers are both the icons and the ids that button_action() switches on. The entry with icon
// 0 ends the table.
constexpr BarButton kButtons[] = {
    {2006, "Synchronize"},     {2008, "Run"},          {2009, "Run to Cursor"},    {2010, "Halt"},
    {2011, "Step Into"},       {2012, "Step Over"},    {2017, "Data Breakpoint"},  {2015, "Monitor Data"},
    {2016, "Inspect Variable"}, {2007, "Find Function"}, {2013, "Search Down"},   {2014, "Search Up"},
    {0, nullptr},
};

// A text cell: the row (a line in the Source view, a row of the list in
// the others) and the column (0-based over the whole line).
struct Cell {
  // A negative row means that there is no selection.
  long row = -1;
  int col = -1;
  bool operator==(const Cell&) const = default;
};
// Orders cells by row, then column. It serves std::min and std::max as the comparison, so a drag
// upwards gives the same ordered pair as one downwards.
bool before(const Cell& a, const Cell& b) { return a.row < b.row || (a.row == b.row && a.col < b.col); }

struct State {
  kit::Window win = kit::kNoWindow;
  bool open = false;
  int view = kViewSource;
  bool in_command = false;
  // load_file() sets the requested file; the shown one follows in move_cursor_line(). While they
  // differ, the next cursor move repaints everything.
  long shown_file = -1, requested_file = -1;
  long line_count = 0;
  // Counted from 1; 0 means not laid out yet.
  long top_line = 0;
  int first_col = 1;
  // A cursor line of 0 is no cursor.
  long cursor_line = 0, exe_line = 0;
  std::uint32_t cursor_addr = kNoAddr;
  Cell sel_start, sel_end;  // the stored selection, start before end
  std::string title;
  // The disassembly views.
  RowList list;
  // A top row of -1 means that the list has not been positioned yet.
  int top_row = -1, cursor_row = 0;
  std::uint32_t exe_addr = kNoAddr;
  // Layout.
  int line_h = 16, char_w = 8, rows = 1, cols = 1, width = 0, height = 0;
  int number_right = 0, addr_right = 0;
  ButtonBar bar;
  kit::Colour exe_fg = kit::kWhite, exe_bg = kit::kBlue, brp_fg = kit::kBlack, brp_bg = kit::kRed;
  // The mouse: a press in the text (anchor, the selection being dragged
  // and whether it is drawn) or on a button.
  bool pressing = false;
  Cell anchor, drag_end;
  bool drag_drawn = false;
  int pressed_button = 0;
  // The program position last shown.
  std::uint32_t seen_pc = kNoAddr, seen_addr = kNoAddr;
  // -2 differs from the -1 that the process uses for no line or file.
  long seen_line = -2, seen_file = -2;
};
State s;
// The view asked for; it outlives the window.
int requested = kViewSource;

std::uint32_t current_pc() { return ee_read_register(3); }

// An instruction address as a command's argument: the address of the
// code byte ("&code:0x10"); the space's text alone would be the byte's
// contents. Addresses outside the code space as SzFAddrHex names them.
std::string address_argument(std::uint32_t addr) {
  char text[32];
  // Code addresses become offsets: kCodeBase + 0x10 gives "&code:0x10". The result is cut to 17
  // characters behind the '&'.
  if (addr >= kCodeBase && addr <= 0xFFFFFF) std::snprintf(text, sizeof text, "code:0x%x", unsigned(addr - kCodeBase));
  else std::snprintf(text, sizeof text, "%s", SzFAddrHex(addr));
  return std::string("&") + std::string(text).substr(0, 17);
}

bool disassembly() { return s.view != kViewSource; }
long top() { return disassembly() ? s.top_row : s.top_line; }

kit::Colour scan_colour(const char* key, kit::Colour fallback) {
  long value;
  return std::sscanf(GetRes(key), "%ld", &value) == 1 ? kit::Colour(value) : fallback;
}

// The sizes below depend on the font, so it is set first. With 425 pixels of height and lines of
// 16, (425 - 25) / 16 = 25 rows fit. Everything used as a divisor is kept at 1 or more.
void set_text_font() {
  kit::win_set_font(s.win, {"fixed", kit::kPlain, std::max(8, GetResInt("desktop_fontsize"))});
  kit::FontMetrics m = kit::font_metrics(s.win);
  s.line_h = std::max(1, m.leading + m.ascent + m.descent);
  s.char_w = std::max(1, kit::text_width(s.win, "W"));
  kit::Rect c = kit::win_client_rect(s.win);
  s.width = c.width();
  s.height = c.height();
  s.rows = std::max(1, (s.height - kTextTop) / s.line_h);
  s.cols = std::max(1, s.width / s.char_w);
}

// Measures with the bar's own font and leaves that one set, so set_text_font() has to follow, as
// it does in create().
void bar_layout() {
  kit::win_set_font(s.win, {"fixed", kit::kPlain, 10});
  s.number_right = kit::text_width(s.win, "8888") + 10;
  s.addr_right = s.number_right + kit::text_width(s.win, SzFAddr(0xFFFFFF)) + 10;
  s.bar = {s.addr_right, 0, kButtonWidth, kBarHeight, kButtons};
}

// ---------------------------------------------------------------- rows

// The text of a row (a line of the shown file or a row of the list).
std::string row_text(long row) {
  if (disassembly()) return row >= 0 && row < s.list.count() ? s.list.rows[size_t(row)].text : "";
  if (s.shown_file <= 0 || row < 1 || row > s.line_count) return "";
  // Reading a line goes through the process's current file, which the commands use too. File and
  // procedure are saved and put back, or mere painting would change where the next command works.
  Process* p = CurProcess();
  long file = p->cur_file, proc = p->cur_proc;
  std::string text;
  if (SelectSourceFile(s.shown_file, false)) text = expand_source_line(GetSrcLine(row));
  if (p->cur_file != file && file > 0) SelectSourceFile(file, false);
  // Needed besides the selection above, which is skipped when there was no file before.
  p->cur_file = file;
  p->cur_proc = proc;
  return text;
}

long row_count() { return disassembly() ? s.list.count() : s.line_count; }

bool row_is_cursor(long row) {
  return disassembly() ? row == s.cursor_row && s.list.count() > 0 : row == s.cursor_line;
}
bool row_is_exe(long row) {
  if (!disassembly()) return s.exe_line > 0 && row == s.exe_line;
  // Tests the upper bound only; draw_row() has already ruled out negative rows.
  return s.exe_addr != kNoAddr && row < s.list.count() && s.list.rows[size_t(row)].addr == s.exe_addr;
}
bool row_has_break(long row) {
  if (!disassembly()) return s.shown_file > 0 && BreakFLine(s.shown_file, row) != nullptr;
  if (row < 0 || row >= s.list.count() || s.list.rows[size_t(row)].addr == kNoRowAddr) return false;
  BreakRecord* b = CodeBreakFAddr(s.list.rows[size_t(row)].addr);
  // An internal breakpoint is not marked in the disassembly views.
  return b && !b->internal();
}

kit::Rect row_rect(int visible) {
  // The third visible row (visible = 2) with lines of 16 pixels starts at 25 + 32 = 57.
  int y = kTextTop + visible * s.line_h;
  return {y, 0, y + s.line_h, s.width};
}

void draw_row(int visible) {
  long row = top() + visible;
  kit::Rect r = row_rect(visible);
  kit::Tools t = kit::default_tools();
  t.pen = {1, kit::PenPattern::Hollow, kBack};
  t.brush = {kit::BrushPattern::Solid, kBack};
  t.fore = kFore;
  t.back = kBack;
  // Source lines start at 1, list rows at 0. A row outside the text is only erased.
  bool in_list = row < row_count() && row >= (disassembly() ? 0 : 1);
  bool exe = in_list && row_is_exe(row), brk = in_list && row_has_break(row);
  // The execution colours win over the breakpoint colours; a row that is both gets a hatch in the
  // breakpoint colour on top.
  if (exe) {
    t.pen = {1, kit::PenPattern::Solid, s.exe_fg};
    t.brush.colour = s.exe_bg;
    t.fore = s.exe_fg;
  } else if (brk) {
    t.pen = {1, kit::PenPattern::Solid, s.brp_fg};
    t.brush.colour = s.brp_bg;
    t.fore = s.brp_fg;
  }
  kit::set_tools(s.win, t);
  kit::draw_rect(s.win, r);
  if (exe && brk) {
    kit::Tools hatch = t;
    hatch.pen.pattern = kit::PenPattern::Hollow;
    hatch.brush = {kit::BrushPattern::CrossHatch, s.brp_bg};
    kit::set_tools(s.win, hatch);
    kit::draw_rect(s.win, r);
    // Back to the execution colours, so the text is not written with the hatch tools.
    kit::set_tools(s.win, t);
  }
  if (in_list) {
    std::string text = row_text(row);
    size_t from = size_t(s.first_col - 1);
    // One column more than fits, so a partly visible character at the right edge is drawn too.
    text = from < text.size() ? text.substr(from, size_t(s.cols + 1)) : "";
    kit::draw_text(s.win, r.left, r.bottom - kit::font_metrics(s.win).descent, text);
    if (row_is_cursor(row)) {
      // Drawn last and with a hollow brush, so the frame does not cover the text.
      kit::Tools frame = kit::default_tools();
      frame.pen = {1, kit::PenPattern::Dotted, kit::kBlack};
      frame.brush.pattern = kit::BrushPattern::Hollow;
      kit::set_tools(s.win, frame);
      kit::draw_rect(s.win, r);
    }
  }
}

// ------------------------------------------------------------ selection

bool has_selection() { return s.sel_start.row >= 0; }

// XOR-draws the selection from a to b (a before b) on the visible rows
// first..last: the first row from a's column, full rows between, the last
// row up to b's column. Drawing it twice removes it.
void xor_selection(Cell a, Cell b, int first, int last) {
  // An empty or reversed range draws nothing, so callers need not test for one.
  if (a.row < 0 || !before(a, b)) return;
  kit::Tools t = kit::default_tools();
  t.pen.pattern = kit::PenPattern::Hollow;
  t.brush = {kit::BrushPattern::Solid, kit::kBlack};
  t.mode = kit::DrawMode::Xor;
  kit::Tools saved = kit::tools(s.win);
  kit::set_tools(s.win, t);
  for (int v = std::max(first, 0); v <= std::min(last, s.rows - 1); ++v) {
    long row = top() + v;
    if (row < a.row || row > b.row) continue;
    // Columns are stored over the whole line: with first_col 5, column 10 is drawn at 10 - 4 = 6.
    // A negative start, scrolled off to the left, becomes 0.
    int from = row == a.row ? a.col - (s.first_col - 1) : 0;
    int to = row == b.row ? b.col - (s.first_col - 1) : s.cols + 1;
    from = std::max(from, 0);
    if (to <= from) continue;
    kit::Rect r = row_rect(v);
    kit::draw_rect(s.win, {r.top, from * s.char_w, r.bottom, std::min(to * s.char_w, s.width)});
  }
  kit::set_tools(s.win, saved);
}

void xor_stored(int first = 0, int last = 1 << 20) { xor_selection(s.sel_start, s.sel_end, first, last); }

// Removes the picture by drawing it a second time, at the place given by the present top row and
// first column. Call it before these move, or repaint everything afterwards.
void clear_selection() {
  if (!has_selection()) return;
  xor_stored();
  s.sel_start = s.sel_end = {};
}

// ------------------------------------------------------------- painting

void draw_bar_boxes() {
  kit::Tools saved = kit::tools(s.win);
  // The font is swapped for the bar and put back, because the rows are drawn with the window's
  // current font.
  kit::Font font = kit::win_font(s.win);
  kit::win_set_font(s.win, {"fixed", kit::kPlain, 10});
  kit::FontMetrics m = kit::font_metrics(s.win);
  int baseline = (kBarHeight - (m.ascent + m.descent + m.leading)) / 2 + m.leading + m.ascent;
  kit::Tools t = kit::default_tools();
  t.brush = {kit::BrushPattern::Solid, kit::kLightGrey};
  kit::set_tools(s.win, t);
  // The two boxes overlap by one pixel and share that border.
  kit::draw_rect(s.win, {0, -1, kBarHeight, s.number_right + 1});
  kit::draw_rect(s.win, {0, s.number_right, kBarHeight, s.addr_right + 1});
  std::string number = "---";
  if (disassembly() ? s.cursor_line > 0 : s.shown_file > 0 && s.cursor_line > 0)
    number = std::to_string(s.cursor_line);
  std::string addr = s.cursor_addr != kNoAddr ? SzFAddr(s.cursor_addr)
                                               : std::string(std::min<size_t>(25, std::string(SzFAddr(0xFFFFFF)).size()), '-');
  // Both texts are aligned to the right with a margin of 5 pixels.
  kit::draw_text(s.win, s.number_right - 5 - kit::text_width(s.win, number), baseline, number);
  kit::draw_text(s.win, s.addr_right - 5 - kit::text_width(s.win, addr), baseline, addr);
  kit::win_set_font(s.win, font);
  kit::set_tools(s.win, saved);
}

void set_title() {
  std::string title = s.view == kViewAssembly ? "Assembly" : s.view == kViewIntermixed ? "Intermixed" : "Source";
  if (s.view != kViewAssembly && s.shown_file > 0) title += std::string(" : ") + NameFIfd(s.shown_file);
  // The title is set only when it differs, since each repaint comes through here.
  if (title != s.title) {
    s.title = title;
    kit::win_set_title(s.win, title);
  }
}

void repaint(const kit::Rect& damaged) {
  set_title();
  if (damaged.top < kBarHeight) {
    draw_bar_boxes();
    draw_button_bar(s.win, s.bar);
    if (s.pressed_button) press_button(s.win, s.bar, s.pressed_button);
  }
  kit::Tools t = kit::default_tools();
  t.pen = {1, kit::PenPattern::Hollow, kBack};
  kit::set_tools(s.win, t);
  kit::draw_rect(s.win, {kBarHeight, 0, kTextTop, s.width});
  // Damage from pixel 60 down with lines of 16 begins at row (60 - 25) / 16 = 2. The last row is
  // rounded up and may equal s.rows, the partly visible row at the bottom.
  int first = std::max(0, (damaged.top - kTextTop) / s.line_h);
  int last = std::min(s.rows, (damaged.bottom - kTextTop + s.line_h - 1) / s.line_h);
  for (int v = first; v <= last; ++v) draw_row(v);
  // The rows just drawn have lost the inverted selection, so it is drawn again on exactly these
  // rows; on any other row a second drawing would remove it.
  xor_stored(first, last);
  if (s.drag_drawn) xor_selection(std::min(s.anchor, s.drag_end, before), std::max(s.anchor, s.drag_end, before),
                                  first, last);
}

void repaint_all() {
  if (s.win) kit::win_invalidate(s.win);
}

// Also invalidates the number and address boxes, which follow the cursor. Rows outside the window
// are ignored.
void redraw_row_of(long row) {
  long v = row - top();
  if (v < 0 || v > s.rows) return;
  kit::Rect r = row_rect(int(v));
  kit::win_invalidate_rect(s.win, r);
  kit::win_invalidate_rect(s.win, {0, 0, kBarHeight, s.addr_right + 1});
}

// Moves the text by the change of the top row; a move of a page or more
// repaints it all.
void scroll_text(long change) {
  if (change == 0) return;
  if (std::labs(change) >= s.rows) {
    repaint_all();
    return;
  }
  // The area includes the partly visible row at the bottom. Scrolling down by 3 lines of 16 pixels
  // moves the picture by -48. Callers store the new top first, so later painting agrees with the
  // moved rows.
  kit::scroll_rect(s.win, {kTextTop, 0, kTextTop + s.rows * s.line_h + s.line_h, s.width}, 0,
                   int(-change * s.line_h));
}

// ---------------------------------------------------------- Source view

void view_reset() {
  // First, while the old top line and column still tell where the selection was drawn.
  clear_selection();
  s.top_line = 0;
  s.first_col = 1;
  s.shown_file = s.requested_file = -1;
  s.line_count = 0;
}

void rows_reset() {
  s.list.clear();
  s.top_row = -1;
  s.cursor_row = 0;
  s.exe_addr = kNoAddr;
}

void source_scroll_bars() {
  kit::sbar_set_range(s.win, kit::kVScroll, 1, std::max<long>(s.line_count, 2));
  kit::sbar_set_proportion(s.win, kit::kVScroll, std::max<long>(1, std::min<long>(s.rows, s.line_count)));
  kit::sbar_set_range(s.win, kit::kHScroll, 1, kLineWidth);
  kit::sbar_set_proportion(s.win, kit::kHScroll, std::max(1, std::min(s.cols, kLineWidth)));
  kit::sbar_set_pos(s.win, kit::kVScroll, int(std::max<long>(1, s.top_line)));
  kit::sbar_set_pos(s.win, kit::kHScroll, s.first_col);
}

// Prepares a file but does not show it: view_reset() leaves shown_file at -1, and row_text()
// returns "" until move_cursor_line() takes over requested_file. File 0 gives an empty view and is
// not skipped as already shown.
void load_file(long file) {
  if (!s.open || (file == s.shown_file && file != 0)) return;
  view_reset();
  s.requested_file = file;
  s.line_count = file > 0 && SelectSourceFile(file, false) ? SourceLineCount() : 0;
  s.top_line = 1;
  source_scroll_bars();
}

// 100 lines in 25 rows allow a top line up to 76; a file shorter than the window stays at 1.
long max_top_line() { return std::max<long>(1, s.line_count - s.rows + 1); }

void move_cursor_line(long line, bool keep_near) {
  // -1 stands for a position without a source line: the cursor goes and the text stays where it
  // is.
  if (line == -1) {
    s.cursor_line = 0;
    s.cursor_addr = kNoAddr;
    repaint_all();
    return;
  }
  line = std::clamp<long>(line, 1, std::max<long>(1, s.line_count));
  Process* p = CurProcess();
  long old = s.cursor_line;
  s.cursor_line = line;
  p->line = int16_t(line);
  long new_top = s.top_line;
  if (line < s.top_line || line >= s.top_line + s.rows) {
    if (keep_near)
      new_top = line < s.top_line ? line : line - s.rows + 1;
    else
      new_top = line - s.rows / 2;
  }
  new_top = std::clamp<long>(new_top, 1, max_top_line());
  // Tested before the file is taken over in the next line, since afterwards the two would be
  // equal.
  bool whole = s.requested_file != s.shown_file || std::labs(new_top - s.top_line) >= s.rows;
  s.shown_file = s.requested_file;
  long change = new_top - s.top_line;
  s.top_line = new_top;
  kit::sbar_set_pos(s.win, kit::kVScroll, int(s.top_line));
  if (whole || change) {
    if (whole) {
      clear_selection();
      repaint_all();
    } else {
      scroll_text(change);
    }
  }
  // The old row must lose the cursor frame and the new one gain it.
  redraw_row_of(old);
  redraw_row_of(line);
  s.cursor_addr = s.shown_file > 0 ? AddrFIfdLine(s.shown_file, line) : kNoAddr;
  // A line without code has no address, and the process then keeps the one it had.
  if (s.cursor_addr != kNoAddr) p->cur_addr = s.cursor_addr;
  // Recording the window's own move keeps source_after_command() from taking it for a new
  // position.
  s.seen_line = p->line;
  s.seen_addr = p->cur_addr;
}

void source_vscroll(long new_top) {
  new_top = std::clamp<long>(new_top, 1, max_top_line());
  long change = new_top - s.top_line;
  if (!change) return;
  s.top_line = new_top;
  kit::sbar_set_pos(s.win, kit::kVScroll, int(s.top_line));
  scroll_text(change);
  // The cursor is taken along when it scrolls out: to the top line when going down, to the bottom
  // line when going up.
  if (s.cursor_line && (s.cursor_line < s.top_line || s.cursor_line >= s.top_line + s.rows))
    move_cursor_line(change > 0 ? s.top_line : s.top_line + s.rows - 1, false);
}

// ------------------------------------------------------ disassembly rows

void rows_scroll_bars() {
  // The list has no fixed length, so the thumb rests in the middle and its distance from there
  // tells how far to scroll. 25 rows of 16 pixels give a range of 400 and a rest position of 200.
  int range = std::max(s.rows * s.line_h, s.rows);
  kit::sbar_set_range(s.win, kit::kVScroll, 1, range);
  kit::sbar_set_proportion(s.win, kit::kVScroll, s.rows);
  kit::sbar_set_range(s.win, kit::kHScroll, 1, std::max(kLineWidth, 2));
  kit::sbar_set_proportion(s.win, kit::kHScroll, std::max(1, std::min(s.cols, kLineWidth) - 1));
  kit::sbar_set_pos(s.win, kit::kVScroll, s.rows * s.line_h / 2);
  kit::sbar_set_pos(s.win, kit::kHScroll, s.first_col);
}

// A fill moves the rows it trims from the head out of the top, the
// cursor and the selection.
void fill_rows(std::uint32_t addr, int count, bool append) {
  bool was_busy = GetBusy();
  if (!was_busy) SetBusy();
  int trimmed = s.list.fill(addr, count, append, s.view == kViewIntermixed);
  if (!was_busy) ClearBusy();
  // Without trimming the row numbers still hold. Otherwise everything that stores one moves by the
  // same amount, and a selection whose first row was trimmed is dropped whole.
  if (!trimmed) return;
  s.top_row = std::max(0, s.top_row - trimmed);
  s.cursor_row = std::max(0, s.cursor_row - trimmed);
  if (has_selection()) {
    s.sel_start.row -= trimmed;
    s.sel_end.row -= trimmed;
    if (s.sel_start.row < 0) s.sel_start = s.sel_end = {};
  }
}

// Set when position_rows() replaces the rows and taken back by set_cursor_row(), which then
// repaints everything because the old picture has no relation to the new rows.
bool rebuilt = false;

// Makes sure that an address is listed. An address a little beyond the end extends the list, one
// inside its span needs nothing, and anything else fills the list anew from that address; kNoAddr
// empties it. The cursor is not moved, so a cursor_to_address() follows in the callers.
void position_rows(std::uint32_t addr) {
  if (!s.open) return;
  if (addr == kNoAddr) {
    rows_reset();
    rebuilt = true;
  } else if (s.list.end != kNoAddr && addr >= s.list.end && AddrInSpan(s.list.end, addr, s.rows)) {
    while (s.list.end != kNoAddr && s.list.end <= addr) {
      std::uint32_t end = s.list.end;
      fill_rows(end, 1, true);
      // Stops when a fill adds nothing, which would otherwise repeat without end.
      if (s.list.end == end) break;
    }
    // The address was passed without becoming the start of a row. Forgetting the span makes the
    // next call fill the list anew.
    if (s.list.row_of_address(addr) < 0) s.list.first = s.list.end = kNoAddr;
  } else if (s.list.first != kNoAddr && addr >= s.list.first && addr < s.list.end) {
    // Listed already.
  } else {
    // Three rows more than the window shows, or fewer in a tiny window: 25 rows ask for 28.
    fill_rows(addr, s.rows + std::min(s.rows + 1, 3), false);
    s.top_row = 0;
    rebuilt = true;
  }
  if (rebuilt) rows_scroll_bars();
}

// With keep the cursor may stand in the last visible row; without it one row stays visible below,
// unless it is the last of the list. With 20 rows and the top at 0, row 19 leaves the top at 0
// when kept and moves it to 1 otherwise.
void set_cursor_row(int n, bool keep) {
  if (s.list.count() == 0) return;
  // Safe as a range only because the empty list has returned already.
  n = std::clamp(n, 0, s.list.count() - 1);
  int old = s.cursor_row;
  s.cursor_row = n;
  s.cursor_addr = s.list.row_address(n);
  int new_top = std::max(0, s.top_row);
  int last_visible = new_top + s.rows - (keep ? 1 : 2);
  if (n < new_top) {
    new_top = n;
  } else if (n > last_visible) {
    new_top = keep || n == s.list.count() - 1 ? n - s.rows + 1 : n - s.rows + 2;
  }
  new_top = std::max(0, new_top);
  if (rebuilt) {
    clear_selection();
    s.top_row = new_top;
    rebuilt = false;
    repaint_all();
  } else {
    int change = new_top - s.top_row;
    s.top_row = new_top;
    scroll_text(change);
    redraw_row_of(old);
    redraw_row_of(n);
  }
  Process* p = CurProcess();
  // An address without a source line leaves -1 here.
  s.cursor_line = -1;
  if (s.cursor_addr != kNoAddr) {
    LineAt at = ProgramLoaded() ? LineFAddr(s.cursor_addr) : LineAt{};
    s.cursor_line = at.line;
    long ifd = ProgramLoaded() ? IfdFAddr(s.cursor_addr) : -1;
    // The process follows the cursor, so a command typed next works at this address, in the file
    // and line that belong to it.
    p->cur_addr = s.cursor_addr;
    if (ifd > 0) SelectSourceFile(ifd, false);
    else p->cur_file = -1;
    s.shown_file = ifd > 0 ? ifd : -1;
    p->line = int16_t(at.line);
  }
  kit::sbar_set_pos(s.win, kit::kVScroll, s.rows * s.line_h / 2);
  kit::win_invalidate_rect(s.win, {0, 0, kBarHeight, s.addr_right + 1});
  s.seen_line = p->line;
  s.seen_addr = p->cur_addr;
}

void cursor_to_address(std::uint32_t addr, bool keep) {
  // An address that does not start a listed row leaves the cursor alone.
  int row = s.list.row_of_address(addr);
  if (row >= 0) set_cursor_row(row, keep);
}

// Scrolls the rows by n; forced (the cursor keys) appends what is missing
// below the list.
void scroll_rows(int n, bool forced) {
  if (s.list.count() == 0) return;
  int new_top = s.top_row + n;
  if (new_top < 0) {
    std::uint32_t first = s.list.row_address(0);
    std::uint32_t range_start, range_end;
    RangeFAddr(first, &range_start, &range_end);
    // Going back needs a known instruction start. The start of the range around the first row
    // serves when there is one, else the first row itself.
    std::uint32_t known = range_start != kNoAddr && range_start <= first ? range_start : first;
    std::uint32_t start = DisasmBackStart(first, known, -new_top);
    // An earlier start means a new list from there. The same address means that nothing earlier
    // was found: the view goes to row 0, or reports an error if it was there already.
    if (start != first) {
      fill_rows(start, s.rows + std::min(s.rows + 1, 3), false);
      s.top_row = 0;
      s.cursor_row = 0;
      repaint_all();
      return;
    }
    if (s.top_row == 0) {
      kit::post_error("Can't disassemble further back");
      return;
    }
    new_top = 0;
  }
  int missing = new_top + s.rows - s.list.count();
  if (missing > 0) {
    // Reckons four bytes to a missing row, 40 bytes for 10 rows, and keeps the result within 24
    // bits.
    std::uint32_t estimate = AddrAdd(s.list.end, 4L * missing) & 0xFFFFFF;
    // A near target extends the list and keeps the rows in between; a far one starts a new list at
    // the estimate. Cursor keys force the first way, since they must not skip rows.
    if (forced || AddrInSpan(s.list.end, estimate, s.rows)) {
      fill_rows(s.list.end, missing, true);
    } else {
      fill_rows(estimate, s.rows + std::min(s.rows + 1, 3), false);
      s.top_row = 0;
      repaint_all();
      return;
    }
    // The fill may have added fewer rows than asked for, so the top must not run past what exists.
    new_top = std::min(new_top, std::max(0, s.list.count() - s.rows));
  }
  new_top = std::clamp(new_top, 0, std::max(0, s.list.count() - 1));
  int change = new_top - s.top_row;
  s.top_row = new_top;
  scroll_text(change);
}

void move_cursor_rows(int n) {
  int target = s.cursor_row + n;
  // Scrolls first, so that the target row exists and is visible. With the top at 0 and 25 rows,
  // moving down from row 24 scrolls by 1.
  if (target < s.top_row) scroll_rows(target - s.top_row, true);
  else if (target >= s.top_row + s.rows) scroll_rows(target - (s.top_row + s.rows - 1), true);
  else if (target >= s.list.count()) scroll_rows(target - s.list.count() + 1, true);
  set_cursor_row(target, true);
}

void vertical_rows(int n) {
  // These two values are no distances but stand for the ends of the range around the cursor;
  // scroll_event() passes them for a thumb at either end.
  if (n == 32000 || n == -32000) {
    std::uint32_t start = kNoAddr, end = kNoAddr;
    if (ProgramLoaded() && s.cursor_addr != kNoAddr) RangeFAddr(s.cursor_addr, &start, &end);
    if (start == kNoAddr) {
      kit::post_note("Current viewing position outside any known module");
      return;
    }
    if (n < 0) {
      position_rows(start);
      cursor_to_address(start, true);
    } else {
      // The last instruction before the end.
      std::uint32_t a = start, last = start;
      // Instruction lengths are known only by decoding forwards, so the last one is found by
      // walking from the start. The guard bounds the walk to 65536 instructions.
      for (int guard = 0; a < end && guard < 65536; ++guard) {
        last = a;
        a = AddrAdd(a, DecodeInsn(a).length);
      }
      position_rows(last);
      cursor_to_address(last, true);
    }
    return;
  }
  scroll_rows(n, false);
  // Pulls the cursor to the nearest visible row when the text moved away from it.
  set_cursor_row(std::clamp(s.cursor_row, s.top_row, s.top_row + s.rows - 1), true);
}

// --------------------------------------------------- showing a position

void mark_execution() {
  Process* p = CurProcess();
  std::uint32_t pc = current_pc();
  long old_line = s.exe_line;
  std::uint32_t old_addr = s.exe_addr;
  s.exe_addr = pc;
  s.exe_line = 0;
  // The line is marked only when the program counter belongs to the shown file; otherwise exe_line
  // stays 0 and no row matches.
  if (pc != kNoAddr && ProgramLoaded() && s.shown_file > 0 && IfdFAddr(pc) == s.shown_file) {
    LineAt at = LineFAddr(pc);
    if (at.line > 0) s.exe_line = at.line;
  }
  if (disassembly()) {
    // Only the rows that lose or gain the mark are redrawn, so repeated calls cost little.
    if (old_addr != s.exe_addr) {
      redraw_row_of(s.list.row_of_address(old_addr));
      redraw_row_of(s.list.row_of_address(s.exe_addr));
    }
  } else if (old_line != s.exe_line) {
    redraw_row_of(old_line);
    redraw_row_of(s.exe_line);
  }
}

void cursor_to(long line, std::uint32_t addr) {
  if (disassembly()) cursor_to_address(addr, false);
  else move_cursor_line(line, false);
}

}  // namespace

// Shows a position in the current view or changes the view first. With vfAutoSwitch on, a position
// without a line (-1) leaves Source for a disassembly view, and one with a line goes back. A
// forced call stays in the current view; switch_source_view() makes one, which ends the mutual
// recursion.
void show_source_position(long line, std::uint32_t addr, bool forced) {
  if (!s.open) return;
  if (!disassembly()) {
    if (line == -1 && vfAutoSwitch && !forced) {
      requested = vfMixedAsm ? kViewIntermixed : kViewAssembly;
      switch_source_view();
      // The switch has shown the position and the execution mark by its own call.
      return;
    }
    load_file(CurProcess()->cur_file > 0 ? CurProcess()->cur_file : std::max<long>(s.shown_file, 0));
    cursor_to(line, addr);
  } else if (line == -1 || !vfAutoSwitch || forced) {
    position_rows(addr);
    cursor_to(line, addr);
  } else {
    requested = kViewSource;
    switch_source_view();
    return;
  }
  mark_execution();
}

// Applies the requested view. Both kinds of rows are reset, because a row number of one view means
// nothing in the other. While a key is being handled it does nothing and the request stays.
void switch_source_view() {
  if (!s.open || s.in_command || requested == s.view) return;
  view_reset();
  rows_reset();
  s.view = requested;
  // Remembered, so that an automatic switch later picks the same disassembly view.
  if (s.view != kViewSource) vfMixedAsm = s.view == kViewIntermixed;
  Process* p = CurProcess();
  if (s.view == kViewSource && p->cur_file < 0) s.shown_file = 0;
  repaint_all();
  show_source_position(p->line, ProgramLoaded() && p->cur_addr != kNoAddr ? p->cur_addr : current_pc(), true);
}

void source_after_command() {
  if (!s.open) return;
  Process* p = CurProcess();
  std::uint32_t pc = current_pc();
  // A changed program counter takes precedence over the process's viewing address; if only the
  // latter changed, the command moved the view and the window goes there.
  bool stopped = pc != s.seen_pc;
  if (stopped || p->line != s.seen_line || p->cur_addr != s.seen_addr || p->cur_file != s.seen_file) {
    s.seen_pc = pc;
    s.seen_file = p->cur_file;
    std::uint32_t addr = stopped ? pc : p->cur_addr;
    if (!disassembly() && p->cur_file > 0 && p->cur_file != s.shown_file) s.shown_file = -1;
    show_source_position(p->line, addr != kNoAddr ? addr : pc, false);
    // Read after the call above, which can itself move the process to another line or address.
    s.seen_line = p->line;
    s.seen_addr = p->cur_addr;
  }
  mark_execution();
  repaint_all();  // breakpoints may have come or gone
}

void request_source_view(int item) {
  // Menu items 1247 to 1249 give views 0 to 2. This only stores the wish; switch_source_view()
  // carries it out.
  if (item >= 1247 && item <= 1249) requested = item - 1247;
}
int requested_view() { return requested; }
int shown_view() { return s.view; }
kit::Window source_window() { return s.open ? s.win : kit::kNoWindow; }

bool source_cursor_valid() {
  if (!s.open) return false;
  return disassembly() ? s.cursor_addr != kNoAddr : s.shown_file > 0 && s.cursor_line > 0;
}

void get_source_cursor(long* line, std::uint32_t* addr) {
  // No cursor (0) is reported as -1, the value that show_source_position() takes for no line.
  // Either pointer may be null.
  if (line) *line = s.cursor_line == 0 ? -1 : s.cursor_line;
  if (addr) *addr = s.cursor_addr;
}

long get_source_file() { return s.shown_file; }

// ------------------------------------------------------------- actions

void toggle_breakpoint_at_cursor(long file, long line, std::uint32_t addr) {
  std::uint32_t at = file > 0 && line > 0 ? AddrFIfdLine(file, line) : kNoAddr;
  // "12 b" names no file, so it is used only when the line belongs to the current file and its
  // address is the cursor's. Otherwise the address is given, as in "&code:0x10 bi".
  bool by_line = at != kNoAddr && at == addr && file == CurProcess()->cur_file;
  BreakRecord* b = by_line ? BreakFLine(file, line) : addr != kNoAddr ? CodeBreakFAddr(addr) : nullptr;
  // An internal breakpoint counts as none and is not deleted from here.
  if (b && b->internal()) b = nullptr;
  kit::Window win = s.win;
  if (b)
    run_command_line(win, std::to_string(BreakIndex(b)) + " d");
  else if (by_line)
    run_command_line(win, std::to_string(line) + " b");
  else if (addr != kNoAddr)
    run_command_line(win, address_argument(addr) + " bi");
}

void run_to_cursor(kit::Window from) {
  if (!s.open) return;
  bool none = disassembly() ? s.cursor_addr == kNoAddr || s.list.count() == 0 : s.cursor_line == 0;
  if (none) {
    kit::post_error("No line selected");
    return;
  }
  // Called from another window, it brings this one up before the command runs.
  if (from != s.win) show_window(from, W_SOURCE);
  if (!disassembly()) {
    // Refused, because the program already stands there.
    if (s.cursor_line == s.exe_line) {
      kit::post_error("Cursor is located at execution position");
      return;
    }
    run_command_line(s.win, "C " + std::to_string(s.cursor_line));
  } else {
    if (s.cursor_addr == s.exe_addr) {
      kit::post_error("Cursor is located at execution position");
      return;
    }
    // The list rows may have no source line, so the breakpoint is set by address, and the same
    // command line then continues.
    run_command_line(s.win, address_argument(s.cursor_addr) + " bI;C");
  }
}

// Turns the dialog's fields into a command line. For data, first "&x" with access 2 gives "&x bd
// w"; a second address "&y" makes it "&x bD w &y". For code, an address at offset 0x10 with count
// 5, reset 0 and new index 3 gives "&code:0x10 bi; 3 bc 5 0".
std::string breakpoint_dialog_command(const BreakDialogRecord& r, long new_index, int break_max) {
  std::string text;
  if (r.data) {
    // Access values come in pairs: 0 and 1 give r, 2 and 3 give w, from 4 on b.
    char access = "rwb"[std::clamp(r.access / 2, 0, 2)];
    text = r.first + (r.second.empty() ? " bd " : " bD ") + access;
    if (!r.second.empty()) text += " " + r.second;
    if (!r.list.empty()) text += " { " + r.list + " }";
    return text;
  }
  text = address_argument(r.addr) + " b" + (r.count < 0 ? 'I' : 'i');
  if (!r.list.empty()) text += " { " + r.list + " }";
  // A new breakpoint is addressed by the index it is expected to get, which the caller passes as
  // the present count.
  long index = r.existing ? r.existing_index : new_index;
  if (r.count > 1 && index < break_max)
    text += "; " + std::to_string(index) + " bc " + std::to_string(r.count) + " " + std::to_string(r.reset);
  return text;
}

namespace {

// Opens the breakpoint dialog of the record (146 for data, else 130) and
// runs what its fields make after OK.
void breakpoint_dialog(kit::Window from, BreakDialogRecord& r) {
  invoke(r.data ? 146 : 130, &r);
  // The index and the limit are read after the dialog, just before the command runs.
  if (r.ok) run_command_line(from, breakpoint_dialog_command(r, BreakCount(), GetBreakMax()));
}

void selection_command(int id) {
  std::string text = source_selection();
  if (id == 2017 && !ee_data_breaks_supported()) {
    kit::post_error("Data breakpoints not supported by target");
    return;
  }
  // A search takes any text, even an empty one, so it comes before the test for an expression.
  if (id == 2013 || id == 2014) {
    SearchRequest request{text.substr(0, 200), id == 2013 ? 2 : 1};
    search_string(s.win, &request, false);
    return;
  }
  if (text.empty()) {
    // Without a selection the same button opens a dialog in which the user enters what was not
    // selected.
    if (id == 2017) {
      BreakDialogRecord r;
      r.win = s.win;
      r.data = true;
      breakpoint_dialog(s.win, r);
    } else {
      invoke(id == 2007 ? 132 : id == 2015 ? 142 : 119, window_argument(s.win));
    }
    return;
  }
  if (!selection_is_expression(text)) {
    kit::post_error("Selection is no expression: '" + text + "'");
    return;
  }
  switch (id) {
    case 2007:
      if (ProgramLoaded() && IpdFName(text.c_str()) >= 0)
        run_command_line(s.win, "e " + text);
      else
        kit::post_error("'" + text + "' is not a function\nor\nfunction not compiled with '-g' option");
      break;
    case 2017: run_command_line(s.win, "&" + text + " bd b"); break;
    case 2015:
      // The monitor is added first, so the data window comes up with it in place.
      run_command_line(s.win, "m " + text);
      show_window(s.win, W_DATA);
      break;
    case 2016: run_command_line(s.win, text + "/n"); break;
  }
}

void button_action(int id) {
  switch (id) {
    case 2006: run_command_line(s.win, "L"); break;
    case 2008: run_command_line(s.win, "C"); break;
    case 2009: run_to_cursor(s.win); break;
    case 2010: halt(); break;
    case 2011: run_command_line(s.win, vStepMode == 1 ? "s" : "si"); break;
    case 2012: run_command_line(s.win, vStepMode == 1 ? "S" : "Si"); break;
    case 2017: case 2015: case 2016: case 2007: case 2013: case 2014: selection_command(id); break;
    default: kit::post_error("Unrecognized control in \"W_SOURCE\"");
  }
}

// ---------------------------------------------------------------- input

Cell cell_at(kit::Point p, bool boundary) {
  // With boundary the nearest gap between characters counts, which suits the ends of a selection:
  // at 8 pixels a character, x = 13 gives 2, while the character under the pointer is 1.
  int col = boundary ? (p.x + s.char_w / 2) / s.char_w : p.x / s.char_w;
  // Points above the text count as the first visible row.
  int row = std::max(0, (p.y - kTextTop) / s.line_h);
  return {top() + row, std::max(0, col) + s.first_col - 1};
}

void text_mouse(const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_MOUSE_DOWN:
      clear_selection();
      s.pressing = true;
      s.anchor = cell_at(ev.mouse.where, true);
      s.drag_end = s.anchor;
      s.drag_drawn = false;
      // Keeps the pointer's events coming to this window while a drag leaves it; the release gives
      // it back.
      kit::trap_pointer(s.win);
      break;
    case kit::E_MOUSE_MOVE: {
      if (!s.pressing) break;
      Cell now = cell_at(ev.mouse.where, true);
      if (now == s.drag_end) break;
      // Draws the old range once more to remove it, so it must use the same two cells as before.
      // Only then does drag_end change.
      if (s.drag_drawn) xor_selection(std::min(s.anchor, s.drag_end, before), std::max(s.anchor, s.drag_end, before), 0, s.rows);
      s.drag_end = now;
      xor_selection(std::min(s.anchor, now, before), std::max(s.anchor, now, before), 0, s.rows);
      s.drag_drawn = true;
      break;
    }
    case kit::E_MOUSE_UP: {
      if (!s.pressing) break;
      s.pressing = false;
      kit::release_pointer();
      Cell end = cell_at(ev.mouse.where, true);
      if (s.drag_drawn) xor_selection(std::min(s.anchor, s.drag_end, before), std::max(s.anchor, s.drag_end, before), 0, s.rows);
      s.drag_drawn = false;
      // A release without a real drag places the cursor. The second case allows a small movement:
      // pressed at the left of character 5 and released in its right half, the boundary is 6 but
      // the character is still 5.
      if (end == s.anchor || (end.row == s.anchor.row && cell_at(ev.mouse.where, false).col == s.anchor.col)) {
        long row = s.anchor.row;
        if (disassembly()) set_cursor_row(int(row), false);
        else if (row >= 1 && row <= s.line_count) move_cursor_line(row, false);
        break;
      }
      s.sel_start = std::min(s.anchor, end, before);
      s.sel_end = std::max(s.anchor, end, before);
      xor_stored();
      break;
    }
    case kit::E_MOUSE_DBL:
      // Works on the stored cursor, not on the pointer; the cursor was placed by the click before.
      if (ev.mouse.where.y >= kTextTop) toggle_breakpoint_at_cursor(s.shown_file, s.cursor_line, s.cursor_addr);
      break;
    default: break;
  }
}

void mouse(const kit::Event& ev) {
  if (ev.kind != kit::E_MOUSE_MOVE && ev.mouse.button != 0) return;
  int id = button_at(s.bar, ev);
  // Once a button is pressed it receives all events until the release, even when the pointer
  // leaves it.
  if (s.pressed_button || (id > 0 && ev.kind == kit::E_MOUSE_DOWN)) {
    if (ev.kind == kit::E_MOUSE_DOWN) {
      s.pressed_button = id;
      press_button(s.win, s.bar, id);
    } else if (ev.kind == kit::E_MOUSE_UP) {
      int pressed = s.pressed_button;
      // Cleared before the action, whose command may repaint the bar; it would be drawn pressed
      // otherwise.
      s.pressed_button = 0;
      draw_button_bar(s.win, s.bar);
      // Releasing somewhere else cancels the press.
      if (id == pressed) button_action(id);
    }
    return;
  }
  // The bar ignores other presses, but a selection drag may pass over it.
  if (ev.mouse.where.y < kBarHeight && !s.pressing) return;
  text_mouse(ev);
}

void hscroll(int first_col) {
  // With 80 visible columns the first one goes up to 256 - 80 + 1 = 177.
  first_col = std::clamp(first_col, 1, std::max(1, kLineWidth - s.cols + 1));
  if (first_col == s.first_col) return;
  s.first_col = first_col;
  kit::sbar_set_pos(s.win, kit::kHScroll, s.first_col);
  repaint_all();
}

void scroll_event(bool vertical, const kit::ScrollData& sc) {
  if (!vertical) {
    switch (sc.what) {
      case kit::SC_LINE_UP: hscroll(s.first_col - 1); break;
      case kit::SC_LINE_DOWN: hscroll(s.first_col + 1); break;
      case kit::SC_PAGE_UP: hscroll(s.first_col - s.cols); break;
      case kit::SC_PAGE_DOWN: hscroll(s.first_col + s.cols); break;
      default: hscroll(sc.pos); break;
    }
    return;
  }
  int by = 0;
  switch (sc.what) {
    case kit::SC_LINE_UP: by = -1; break;
    case kit::SC_LINE_DOWN: by = 1; break;
    case kit::SC_PAGE_UP: by = -s.rows; break;
    case kit::SC_PAGE_DOWN: by = s.rows; break;
    case kit::SC_THUMB: case kit::SC_THUMB_TRACK:
      if (!disassembly()) {
        source_vscroll(sc.pos);
        return;
      }
      // The position means a distance from the middle, so each tracking event would scroll again
      // by the full distance; only the final one counts.
      if (sc.what == kit::SC_THUMB_TRACK) return;
      // For 25 rows of 16 pixels, 0 goes to the start and 375 or more to the end of the range; 210
      // scrolls down by 210 - 200 = 10 rows.
      if (sc.pos <= 0) by = -32000;
      else if (sc.pos >= s.rows * s.line_h - s.rows) by = 32000;
      else by = sc.pos - s.rows * s.line_h / 2;
      break;
  }
  if (disassembly()) vertical_rows(by);
  else source_vscroll(s.top_line + by);
}

void key(int k) {
  kit::ScrollData sc;
  switch (k) {
    case kit::K_UP: case kit::K_DOWN:
      if (disassembly()) move_cursor_rows(k == kit::K_UP ? -1 : 1);
      else if (s.shown_file > 0) move_cursor_line(std::max<long>(1, s.cursor_line) + (k == kit::K_UP ? -1 : 1), true);
      return;
    case kit::K_RIGHT: sc.what = kit::SC_LINE_DOWN; return scroll_event(false, sc);
    case kit::K_LEFT: sc.what = kit::SC_LINE_UP; return scroll_event(false, sc);
    case kit::K_PAGE_UP: sc.what = kit::SC_PAGE_UP; return scroll_event(true, sc);
    case kit::K_PAGE_DOWN: sc.what = kit::SC_PAGE_DOWN; return scroll_event(true, sc);
    // Home and End use thumb positions beyond the possible range and rely on the clamping in the
    // scroll functions, or on the two end values of the disassembly views.
    case kit::K_LINE_HOME: sc = {kit::SC_THUMB, 0}; return scroll_event(false, sc);
    case kit::K_LINE_END: sc = {kit::SC_THUMB, 32767}; return scroll_event(false, sc);
    case kit::K_HOME: sc = {kit::SC_THUMB, 0}; return scroll_event(true, sc);
    case kit::K_END: sc = {kit::SC_THUMB, 32767}; return scroll_event(true, sc);
    default: return;
  }
}

// ------------------------------------------------------------- lifecycle

void size_event() {
  // First, because the rest depends on the new number of rows and columns.
  set_text_font();
  if (!disassembly()) {
    if (s.top_line == 0) s.top_line = 1, s.first_col = 1;
    if (s.cursor_line) move_cursor_line(s.cursor_line, true);
    source_scroll_bars();
  } else if (s.top_row == -1) {
    // The first size event of a disassembly view fills its list; until then the number of rows was
    // not known.
    show_source_position(-1, s.cursor_addr != kNoAddr ? s.cursor_addr : current_pc(), true);
  } else {
    // A taller window needs more rows, so the list is extended at its end before the cursor is
    // placed.
    if (s.list.count() < s.top_row + s.rows && s.list.end != kNoAddr)
      fill_rows(s.list.end, s.top_row + s.rows - s.list.count(), true);
    rows_scroll_bars();
    set_cursor_row(s.cursor_row, true);
  }
  mark_execution();
  repaint_all();
}

// Resets the state and takes over the process's position. bar_layout() must precede
// set_text_font(), and open must be set before load_file(), which does nothing otherwise.
void create(kit::Window win) {
  s = State{};
  s.win = win;
  rows_reset();
  Process* p = CurProcess();
  s.cursor_addr = ProgramLoaded() ? p->cur_addr : current_pc();
  register_window(win, W_SOURCE, -1, true);
  s.view = requested;
  if (s.view != kViewSource) vfMixedAsm = s.view == kViewIntermixed;
  s.exe_fg = scan_colour("desktop_color_exe_foregr", kit::kWhite);
  s.exe_bg = scan_colour("desktop_color_exe_backgr", kit::kBlue);
  s.brp_fg = scan_colour("desktop_color_brp_foregr", kit::kBlack);
  s.brp_bg = scan_colour("desktop_color_brp_backgr", kit::kRed);
  bar_layout();
  set_text_font();
  kit::sbar_set_range(s.win, kit::kVScroll, 1, 2);
  kit::sbar_set_range(s.win, kit::kHScroll, 1, kLineWidth);
  s.open = true;
  update_menus(win);
  // The current position counts as seen, so the first command moves the view only if it changes
  // something.
  s.seen_pc = current_pc();
  s.seen_file = p->cur_file;
  s.seen_line = p->line;
  s.seen_addr = p->cur_addr;
  if (s.view == kViewSource) {
    load_file(p->cur_file > 0 ? p->cur_file : 0);
    // Only noted here; size_event() moves the cursor to it, which also makes the loaded file the
    // shown one.
    s.cursor_line = p->line > 0 ? p->line : 0;
  }
}

void handler(kit::Window win, const kit::Event& ev) {
  // s.win is not set before the create event, which therefore passes.
  if (ev.kind != kit::E_CREATE && win != s.win) return;
  if (ev.kind == kit::E_TIMER && animate_tick(win, ev.timer_id)) return;
  bool refused = s.in_command || GetBusy();
  switch (ev.kind) {
    case kit::E_CREATE: create(win); break;
    case kit::E_DESTROY:
      register_window(win, W_SOURCE, -1, false);
      s = State{};
      break;
    case kit::E_FOCUS:
      if (ev.focus.active) update_menus(win);
      else clear_selection();
      break;
    case kit::E_SIZE: size_event(); break;
    case kit::E_UPDATE: repaint(ev.rect); break;
    case kit::E_CLOSE:
      if (refused) kit::beep();
      else kit::win_destroy(win);
      break;
    case kit::E_MOUSE_DOWN: case kit::E_MOUSE_UP: case kit::E_MOUSE_MOVE: case kit::E_MOUSE_DBL:
      if (!s.in_command) mouse(ev);
      break;
    case kit::E_CHAR:
      if (refused) {
        kit::beep();
        break;
      }
      // Blocks further keys, mouse events, scrolling, closing and view switches while the key is
      // handled. It is cleared on an exception too, or the window would refuse input from then on.
      s.in_command = true;
      try {
        key(ev.chr.key);
      } catch (...) {
        s.in_command = false;
        throw;
      }
      s.in_command = false;
      break;
    case kit::E_VSCROLL: case kit::E_HSCROLL:
      if (!refused) scroll_event(ev.kind == kit::E_VSCROLL, ev.scroll);
      break;
    case kit::E_COMMAND: do_MB_COMMAND(win, ev.cmd.tag, ev.cmd.shift, ev.cmd.control); break;
    case kit::E_HELP: show_help(W_SOURCE); break;
    case kit::E_USER:
      if (ev.user.id == 1) {
        // User event 1 lays the window out again with the present font setting, as after a change
        // of size.
        size_event();
      } else {
        char text[96];
        std::snprintf(text, sizeof text, "Unexpected user event, id = %ld, ptr = %08lx\n", ev.user.id,
                      static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(ev.user.ptr)));
        kit::post_note(text);
      }
      break;
    default: break;
  }
}

}  // namespace

// Joins the selected rows with one blank and without their trailing blanks: the rows "foo(a," and
// "b)" give "foo(a, b)". The result has at most 257 characters.
std::string source_selection() {
  if (!has_selection()) return "";
  std::string text;
  for (long row = s.sel_start.row; row <= s.sel_end.row && text.size() < size_t(kSelectionMax); ++row) {
    std::string line = row_text(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    size_t from = row == s.sel_start.row ? size_t(s.sel_start.col) : 0;
    size_t to = row == s.sel_end.row ? size_t(s.sel_end.col) : line.size();
    if (row != s.sel_start.row) text += ' ';
    // A selection may reach beyond the end of a line: columns 4 to 9 of a 7-character line give 3
    // characters.
    if (from < line.size()) text += line.substr(from, std::min(to, line.size()) - std::min(from, to));
  }
  return text.substr(0, kSelectionMax);
}

// The reverse of cell_at(): the pixel at the left edge of the column, halfway down the row. With
// first_col 1 and 8 pixels a character, column 3 gives x = 24.
kit::Point source_cell_point(long row, int col) {
  return {(col - (s.first_col - 1)) * s.char_w, kTextTop + int(row - top()) * s.line_h + s.line_h / 2};
}

kit::Point source_button_point(int id) {
  for (int i = 0; kButtons[i].icon; ++i)
    if (kButtons[i].icon == id) return {s.bar.left + i * s.bar.width + s.bar.width / 2, s.bar.height / 2};
  // No button has this id.
  return {-1, -1};
}

int source_row_count() { return s.list.count(); }

std::string source_cursor_text() {
  std::string line = s.cursor_line > 0 ? std::to_string(s.cursor_line) : "---";
  return line + " " + (s.cursor_addr != kNoAddr ? SzFAddr(s.cursor_addr) : "-");
}

// A tab fills up to the next multiple of 8, so "ab" and a tab take 8 columns. Drawing and
// selection both read this expanded text, which keeps their columns equal.
std::string expand_source_line(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (out.size() >= size_t(kLineWidth)) break;
    if (c == '\t') out.append(8 - out.size() % 8, ' ');
    else if (c == '\r' || c == '\f' || c == '\n') out += ' ';
    else if (c != '\a') out += c;
  }
  // A tab near the limit can run past it.
  return out.substr(0, kLineWidth);
}

// Rejects the characters that would end the command or open a list or string in the command line
// the text is put into. It does not parse the text.
bool selection_is_expression(const std::string& text) { return text.find_first_of(";{}\"") == std::string::npos; }

// Fills the record from the breakpoint at the cursor's address; without one it describes a new
// code breakpoint there.
void breakpoint_dialog_at_cursor(kit::Window from) {
  BreakDialogRecord r;
  r.win = from;
  BreakRecord* b = s.cursor_addr != kNoAddr ? CodeBreakFAddr(s.cursor_addr) : nullptr;
  r.existing = b != nullptr;
  r.existing_index = b ? BreakIndex(b) : -1;
  r.is_new = !b;
  r.data = b && b->data();
  r.addr = s.cursor_addr;
  breakpoint_dialog(from, r);
}

namespace {
// Menu commands pass the window as a number in the pointer argument.
kit::Window window_from(void* argument) { return kit::Window(reinterpret_cast<std::uintptr_t>(argument)); }
}  // namespace

long source_toggle_command(void*) {
  if (s.open) toggle_breakpoint_at_cursor(s.shown_file, s.cursor_line, s.cursor_addr);
  return 0;
}
long source_run_to_cursor_command(void* argument) {
  run_to_cursor(window_from(argument));
  return 0;
}
long source_breakpoint_dialog_command(void* argument) {
  if (s.open) breakpoint_dialog_at_cursor(window_from(argument));
  return 0;
}
long source_edit_command(void*) { return 0; }

// One window at most: a second call returns the open one. The stored geometry is applied when it
// loads with result 0.
long source_window_create(void*) {
  if (s.open) return long(s.win);
  kit::Rect outer;
  kit::Window win = kit::win_create_res(W_SOURCE, kit::kNoWindow, handler);
  if (load_window_geometry("window_source", outer) == 0) kit::win_move(win, outer);
  return long(win);
}

}  // namespace gui
