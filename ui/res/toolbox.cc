// The toolbox (110): sixteen buttons in two columns of eight that run their
// command texts, and Toolbox Setup (109), which assigns macro names to them.
#include <array>

#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr const char* kCaptions[] = {
    "Button 1", "Button 2",  "Button 3",  "Button 4",  "Button 5",  "Button 6",  "Button 7",  "Button 8",
    "Button 9", "Button 10", "Button 11", "Button 12", "Button 13", "Button 14", "Button 15", "Button 16",
};

constexpr int kWidth = 64;

// Buttons 1-16 with the ids first_id.., in two columns of eight from
// (top, left), then the `extra` controls.
template <size_t N>
constexpr std::array<Control, 16 + N> buttons_then(int first_id, int top, int left,
                                                   const std::array<Control, N>& extra) {
  std::array<Control, 16 + N> all{};
  for (int k = 0; k < 16; ++k) {
    int y = top + (k % 8) * 16, x = left + (k / 8) * (kWidth + 6);
    all[k] = {first_id + k, CtlKind::Button, kCaptions[k], {y, x, y + 14, x + kWidth}};
  }
  for (size_t i = 0; i < N; ++i) all[16 + i] = extra[i];
  return all;
}

constexpr auto kToolboxControls = buttons_then<0>(1, 4, 4, {});

constexpr auto kSetupControls = buttons_then<6>(
    6, 4, 4,
    std::array<Control, 6>{{
        {22, CtlKind::ListBox, "", {4, 146, 126, 266}},
        {1, CtlKind::Button, "OK", {136, 4, 150, 54}, Default},
        {2, CtlKind::Button, "Cancel", {136, 58, 150, 108}},
        {3, CtlKind::Button, "Clear", {136, 112, 150, 162}},
        {4, CtlKind::Button, "Assign", {136, 166, 150, 216}},
        {5, CtlKind::Button, "Help ...", {136, 220, 150, 270}},
    }});

}  // namespace

extern const WinDef kToolboxDialog{
    110, "D_TBOX", "Toolbox", WinKind::Dialog, {0, 0, 136, 146}, FixedSize, kToolboxControls};
extern const WinDef kToolboxSetupDialog{
    109, "D_TBOX_SETUP", "Toolbox Setup", WinKind::Dialog, {0, 0, 158, 274}, FixedSize, kSetupControls};

}  // namespace res
