// W_COLOR, the desktop colour and font setup (window 505): the user picks
// the colour pairs that mark the execution position and breakpoints (in
// the source window, and changed values in the register window) and the
// font size of the fixed-font windows. It edits working copies; OK writes
// the settings desktop_fontsize and desktop_color_{exe,brp}_{foregr,backgr}.
#pragma once

#include "ui/kit/kit.h"

namespace gui {

// Opens the window (the argument, the opener, is not used); its handle.
long colour_setup_create(void* argument);

// The palette in swatch order, and the swatch of colour `index` (0-10)
// for the foreground (background false) or background column.
constexpr int kPaletteSize = 11;
extern const kit::Colour kPalette[kPaletteSize];
kit::Rect colour_swatch_rect(int index, bool background);
// The two sample rectangles (set 1 execution, set 2 breakpoint).
kit::Rect colour_sample_rect(int set);
// A font-size text as the window reads it: "%d" clamped to 8..18; the
// previous size when the text is no number.
int colour_font_size(const char* text, int previous);

}  // namespace gui
