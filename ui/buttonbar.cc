/*
 * Draws a bar, draws a pressed button and finds the button under the mouse, with buttons laid out
 * at a fixed pitch from the bar's left edge. Both drawing functions put back the window's tools
 * when done, but leave the window with no clip rather than the one it had before.
 */
#include "ui/buttonbar.h"

namespace gui {

namespace {

// Stops at the first zero icon or at the end of the span, so a list without the terminator is
// bounded too.
int button_count(const ButtonBar& bar) {
  int n = 0;
  while (n < int(bar.buttons.size()) && bar.buttons[n].icon != 0) ++n;
  return n;
}

// One point wider than the pitch, so neighbours share a column: with left 100 and width 28, button
// 0 covers 100 to 129 and button 1 starts at 128.
kit::Rect button_rect(const ButtonBar& bar, int index) {
  int left = bar.left + index * bar.width;
  return {bar.top, left, bar.top + bar.height, left + bar.width + 1};
}

}  // namespace

int draw_button_bar(kit::Window win, const ButtonBar& bar) {
  kit::Tools saved = kit::tools(win);
  kit::set_tools(win, kit::default_tools());
  int n = button_count(bar);
  for (int i = 0; i < n; ++i) {
    kit::Rect r = button_rect(bar, i);
    kit::set_clip(win, &r);
    kit::draw_icon(win, r.left, r.top, bar.buttons[i].icon);
  }
  kit::set_clip(win, nullptr);
  int end = bar.left + n * bar.width;
  kit::Tools t = kit::default_tools();
  t.pen.pattern = kit::PenPattern::Hollow;
  t.brush = {kit::BrushPattern::Solid, kit::kLightGrey};
  kit::set_tools(win, t);
  kit::draw_rect(win, {bar.top, end + 1, bar.top + bar.height, kit::win_client_rect(win).right});
  t.pen = {1, kit::PenPattern::Solid, kit::kBlack};
  kit::set_tools(win, t);
  kit::draw_line(win, {bar.left, bar.top + bar.height - 1}, {end, bar.top + bar.height - 1});
  kit::set_tools(win, saved);
  return bar.top + bar.height;
}

int press_button(kit::Window win, const ButtonBar& bar, int id) {
  int n = button_count(bar);
  int index = 0;
  while (index < n && bar.buttons[index].icon != id) ++index;
  if (index == n || id == 0) return 0;
  kit::Tools saved = kit::tools(win);
  kit::Font saved_font = kit::win_font(win);
  kit::Rect r = button_rect(bar, index);
  kit::set_clip(win, &r);
  kit::set_tools(win, kit::default_tools());
  kit::win_set_font(win, {"fixed", kit::kPlain, 10});
  kit::FontMetrics m = kit::font_metrics(win);
  // Centres the font's full height in the bar, then goes down to the baseline: height 23 with
  // ascent 9, descent 3 and leading 1 gives 5 + 1 + 9 = 15.
  int baseline = bar.top + (bar.height - (m.ascent + m.descent + m.leading)) / 2 + m.leading + m.ascent;
  kit::draw_text(win, r.left + 5, baseline, bar.buttons[index].label);
  kit::draw_icon(win, r.left + 1, r.top + 1, id);
  kit::Tools t = kit::default_tools();
  // A hollow brush keeps the frame from painting over the label and icon.
  t.brush.pattern = kit::BrushPattern::Hollow;
  kit::set_tools(win, t);
  kit::draw_rect(win, {r.top, r.left, r.top + bar.height, r.left + bar.width});
  kit::set_clip(win, nullptr);
  kit::win_set_font(win, saved_font);
  kit::set_tools(win, saved);
  return id;
}

int button_at(const ButtonBar& bar, const kit::Event& event) {
  switch (event.kind) {
    case kit::E_MOUSE_DOWN: case kit::E_MOUSE_UP: case kit::E_MOUSE_MOVE: case kit::E_MOUSE_DBL: break;
    default: return -1;
  }
  kit::Point p = event.mouse.where;
  // Testing the width here keeps the division below from dividing by zero. The right end has no
  // margin: with left 100, width 28 and three buttons, x 183 gives index 2 and x 184 gives 3,
  // which is no button.
  if (p.y < bar.top + 2 || p.y >= bar.top + bar.height - 2 || p.x < bar.left + 2 || bar.width <= 0) return 0;
  int index = (p.x - bar.left) / bar.width;
  return index < button_count(bar) ? bar.buttons[index].icon : 0;
}

}  // namespace gui
