// The windows of the simulated I/O streams 0-7 (700-707, one definition
// 700 for all): each shows its screen stream's output in a text view,
// scrolled to the end, and asks for its input with the Simulated Input
// Stream dialog (518). Closing the window of an active stream deletes the
// stream ("%d sio d") after a question.
#pragma once

#include "ui/kit/kit.h"

namespace gui {

// invoke(700 + n, n): creates stream n's window at its stored geometry.
long sio_window_create(void* stream);

// The stream's output, its window shown (made first when closed): lines
// end in '\n', a last line without one stays open for the next text.
void sio_window_output(int stream, const char* text);
// One line of input through the dialog over the stream's window; false
// when it was closed without OK.
bool sio_window_input(int stream, char* buffer, int length);

}  // namespace gui
