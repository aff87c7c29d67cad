/*
 * Runs the setup dialog on one working copy of two colour pairs and a font size, held in a
 * file-wide state. Creation loads the copy from the settings; swatch clicks, the two radio buttons
 * and the font field then change it and redraw only what is affected. OK stores the copy, signals
 * the source and register windows and closes, while Cancel or closing the window drops it.
 * Painting and hit testing take their rectangles from the same functions, so what is drawn and
 * what can be clicked stay in step.
 */
#include "ui/windows/colour.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "kernel/settings.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

const kit::Colour kPalette[kPaletteSize] = {kit::kRed,   kit::kGreen,    kit::kBlue, kit::kCyan,
                                            kit::kMagenta, kit::kYellow, kit::kBlack, kit::kDarkGrey,
                                            kit::kGrey,  kit::kLightGrey, kit::kWhite};

namespace {

constexpr int kOk = 1, kCancel = 2, kHelp = 3, kSetExe = 4, kSetBrk = 5, kFontSize = 9;
// Indexed [set][side] like State::colours, so one pair of loops can load or store both sets.
constexpr const char* kColourKeys[2][2] = {{"desktop_color_exe_foregr", "desktop_color_exe_backgr"},
                                           {"desktop_color_brp_foregr", "desktop_color_brp_backgr"}};

// The base units of the dialog font; geometry is given for 8 x 16.
constexpr int kBaseX = res::kBaseWidth, kBaseY = res::kBaseHeight;
// Multiplies before dividing, so that the integer division loses as little as possible. Rectangles
// are in the order top, left, bottom, right; with a base of 8 x 16 they come out unchanged.
kit::Rect base_to_pixels(const kit::Rect& r) {
  return {r.top * kBaseY / 16, r.left * kBaseX / 8, r.bottom * kBaseY / 16, r.right * kBaseX / 8};
}

struct State {
  int font_size = 10;
  kit::Colour colours[2][2] = {};  // [set][0 foreground, 1 background]
  int set = 0;
  bool framed = false;  // frames have been drawn once
};
State state;

void help() { show_help(W_DESKTOP_SETUP); }

// The source window takes the new colours and font at once (user event 1),
// the register window its colours (user event 4); the other fixed-font
// windows take the size when they are next opened.
void tell_windows() {
  if (kit::Window w = window_of_resource(W_SOURCE)) kit::send_user_event(w, 1);
  if (kit::Window w = window_of_resource(W_REGISTER)) kit::send_user_event(w, 4);
}

// Reads the decimal form that write_settings() stores. Text with no leading number leaves the
// value at 0.
kit::Colour scan_colour(const char* key) {
  long value = 0;
  std::sscanf(GetRes(key), "%ld", &value);
  return kit::Colour(value);
}

int swatch_of(kit::Colour c) {
  for (int i = 0; i < kPaletteSize; ++i)
    if (kPalette[i] == c) return i;
  return -1;
}

// The frame lies 3 units outside the swatch, and the hollow brush leaves the swatch itself
// untouched. Removal draws the same outline in solid white, so that every dot is covered. Swatches
// are 24 wide at steps of 32, so at the 8 x 16 base the gap of 8 keeps neighbouring frames apart.
void frame(kit::Window win, const kit::Rect& r, bool remove) {
  kit::Tools t = kit::default_tools();
  t.pen = {1, remove ? kit::PenPattern::Solid : kit::PenPattern::Dotted, remove ? kit::kWhite : kit::kBlack};
  t.brush.pattern = kit::BrushPattern::Hollow;
  kit::set_tools(win, t);
  kit::draw_rect(win, {r.top - 3, r.left - 3, r.bottom + 3, r.right + 3});
}

// The frames round the current set's two swatches (a colour outside the
// palette has none).
void frames(kit::Window win, bool remove) {
  for (int side = 0; side < 2; ++side) {
    int i = swatch_of(state.colours[state.set][side]);
    if (i >= 0) frame(win, colour_swatch_rect(i, side == 1), remove);
  }
}

void draw_sample(kit::Window win, int set) {
  kit::Rect r = colour_sample_rect(set);
  kit::Tools t = kit::default_tools();
  // Pen and brush share the background colour, so the sample shows no border of its own.
  t.pen = {1, kit::PenPattern::Solid, state.colours[set][1]};
  t.brush = {kit::BrushPattern::Solid, state.colours[set][1]};
  t.fore = state.colours[set][0];
  t.back = state.colours[set][1];
  kit::set_tools(win, t);
  kit::draw_rect(win, r);
  kit::win_set_font(win, {"fixed", kit::kPlain, state.font_size});
  kit::FontMetrics m = kit::font_metrics(win);
  const std::string text = "Sample Text";
  int x = r.left + (r.width() - kit::text_width(win, text)) / 2;
  int box = m.leading + m.ascent + m.descent;
  // Text is placed by its baseline: half the spare height, then leading and ascent. In a sample 24
  // high, with leading 2, ascent 10 and descent 2, the box is 14 and the baseline lies 5 + 12 = 17
  // below the top.
  kit::draw_text(win, x, r.top + (r.height() - box) / 2 + m.leading + m.ascent, text);
}

void repaint(kit::Window win) {
  kit::Tools t = kit::default_tools();
  // Without a pen the clearing rectangle leaves no outline round the client area.
  t.pen.pattern = kit::PenPattern::Hollow;
  kit::set_tools(win, t);
  kit::draw_rect(win, kit::win_client_rect(win));
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < kPaletteSize; ++i) {
      t.pen = {1, kit::PenPattern::Solid, kPalette[i]};
      t.brush = {kit::BrushPattern::Solid, kPalette[i]};
      kit::set_tools(win, t);
      kit::draw_rect(win, colour_swatch_rect(i, side == 1));
    }
  // Frames and samples come after the clearing above, which would otherwise wipe them out.
  frames(win, false);
  state.framed = true;
  draw_sample(win, 0);
  draw_sample(win, 1);
}

void select_set(kit::Window win, int set) {
  kit::ctl_check_radio(win, set == 0 ? kSetExe : kSetBrk, {kSetExe, kSetBrk});
  // Choosing the set already in use needs no new frames.
  if (set == state.set) return;
  // frames() works out its positions from the current state, so the old frames must go before the
  // set changes; afterwards their places could no longer be found.
  frames(win, true);
  state.set = set;
  frames(win, false);
}

void mouse_down(kit::Window win, kit::Point p) {
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < kPaletteSize; ++i) {
      kit::Rect r = colour_swatch_rect(i, side == 1);
      // Right and bottom edges are exclusive. A click that hits no swatch falls through both loops
      // and changes nothing.
      if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) continue;
      // Both frames are removed while the state still holds the old colour, then drawn for the new
      // one. Only the sample of the current set can have changed.
      frames(win, true);
      state.colours[state.set][side] = kPalette[i];
      frames(win, false);
      draw_sample(win, state.set);
      return;
    }
}

void create(kit::Window win) {
  state = {};
  state.font_size = GetResInt("desktop_fontsize");
  for (int set = 0; set < 2; ++set)
    for (int side = 0; side < 2; ++side) state.colours[set][side] = scan_colour(kColourKeys[set][side]);
  kit::ctl_set_text(win, kFontSize, GetRes("desktop_fontsize"));
  // Matches the set 0 that the fresh state starts with.
  kit::ctl_check_radio(win, kSetExe, {kSetExe, kSetBrk});
}

void write_settings() {
  DefineResInt("desktop_fontsize", state.font_size);
  for (int set = 0; set < 2; ++set)
    for (int side = 0; side < 2; ++side)
      DefineRes(kColourKeys[set][side], std::to_string(long(state.colours[set][side])).c_str());
}

void control(kit::Window win, const kit::ControlData& ctl) {
  switch (ctl.id) {
    case kSetExe: select_set(win, 0); break;
    case kSetBrk: select_set(win, 1); break;
    case kFontSize:
      if (ctl.action != kit::CtlAction::Text) break;
      // Runs on each text change, so half-typed numbers count too: typing 14 into an empty field
      // gives 8 for "1", then 14. An empty field keeps the last size.
      state.font_size = colour_font_size(kit::ctl_text(win, kFontSize).substr(0, 16).c_str(), state.font_size);
      draw_sample(win, 0);
      draw_sample(win, 1);
      break;
    case kOk:
      // The settings are stored before the windows are told, so that they find the new values
      // there.
      write_settings();
      tell_windows();
      kit::win_destroy(win);
      break;
    case kCancel: kit::win_destroy(win); break;
    case kHelp: help(); break;
    default: kit::post_error("Unrecognized control in \"W_COLOR\"");
  }
}

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE: create(win); update_menus(win); break;
    case kit::E_FOCUS: if (ev.focus.active) update_menus(win); break;
    case kit::E_UPDATE: repaint(win); break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_MOUSE_DOWN: mouse_down(win, ev.mouse.where); break;
    case kit::E_CHAR: if (ev.chr.key == kit::K_F1) help(); break;
    case kit::E_HELP: help(); break;
    case kit::E_CONTROL: control(win, ev.ctl); break;
    default: break;
  }
}

}  // namespace

// Four swatches to a row, the last row holding three. Index 10 is row 2, column 2: top 186, left
// 32 + 64 = 96 for the foreground or 212 + 64 = 276 for the background, before scaling.
kit::Rect colour_swatch_rect(int index, bool background) {
  constexpr int tops[] = {122, 154, 186};
  int top = tops[index / 4], left = (background ? 212 : 32) + 32 * (index % 4);
  return base_to_pixels({top, left, top + 16, left + 24});
}

// Sets count from 0 here: 0 is the execution sample, any other value the breakpoint sample.
kit::Rect colour_sample_rect(int set) {
  return base_to_pixels(set == 0 ? kit::Rect{16, 200, 40, 365} : kit::Rect{48, 200, 72, 365});
}

int colour_font_size(const char* text, int previous) {
  int size;
  // Leading blanks and trailing characters are accepted, so " 11x" gives 11. The previous size is
  // returned as it is, without clamping.
  if (std::sscanf(text, "%d", &size) != 1) return previous;
  return std::clamp(size, 8, 18);
}

long colour_setup_create(void*) { return long(kit::win_create_res(W_DESKTOP_SETUP, kit::kNoWindow, handler)); }

}  // namespace gui
