// The trace window (509): the simulator's execution trace in a text view,
// at high level ("Trace HLL"), in assembly ("Trace ASM") or raw ("Trace
// RAW"), as View > Trace chose. Choosing another level refills it from the
// rewound trace; every command line that ran the target appends the
// entries it added, under the heading of the trace buffer's state. The
// view keeps the last init_trace_out_max lines.
#pragma once

#include <string>
#include <vector>

#include "ui/kit/kit.h"

namespace gui {

// invoke(509, …): creates the window at its stored geometry.
long trace_window_create(void* argument);

// Shows the requested level when it is not the one shown (a beep while a
// command line runs).
void show_trace(kit::Window win);

// After a command line that ran the target: its new entries.
void trace_window_after_command(bool ran);

// The trace display of a level into the text window's output: the heading
// and the new entries.
void trace_lines(int mode);

// Appends the lines as paragraphs and keeps the last init_trace_out_max.
void append_trace_text(kit::Window win, int view, const std::vector<std::string>& lines);

}  // namespace gui
