// A button bar: a row of icon buttons drawn straight into a window's client
// area. The window owns the description and decides what a button does;
// this module draws the bar, draws one button pressed and finds the button
// under a mouse point. A button's id is its icon number.
#pragma once

#include <span>

#include "ui/kit/kit.h"

namespace gui {

struct BarButton {
  int icon;  // 0 ends the list
  const char* label;
};

struct ButtonBar {
  int left = 0, top = 0;
  int width = 0, height = 0;  // of one button
  std::span<const BarButton> buttons;
};

// Draws every button and fills the rest of the row up to the client
// area's right edge with light grey; gives the first y below the bar.
int draw_button_bar(kit::Window win, const ButtonBar& bar);
// Draws button `id` pressed (its label, the icon a point lower right and
// a frame); the id, or 0 (nothing drawn) when the bar has no such button.
int press_button(kit::Window win, const ButtonBar& bar, int id);
// The id of the button under a mouse event's point; 0 on no button (the
// point must lie 2 points inside the bar's top, bottom and left); -1 for
// an event that is no mouse event.
int button_at(const ButtonBar& bar, const kit::Event& event);

}  // namespace gui
