// The resources of the source window and of the desktop colour and font
// setup: window definitions 503 and 505 and the button-bar icons
// 2006-2017.
#pragma once

#include <span>

#include "ui/res/res.h"

namespace res {

extern const WinDef kSourceWindow;
extern const WinDef kColourWindow;
// Made on first use: each icon a raised button face with its glyph.
std::span<const Icon> source_icons();

}  // namespace res
