// The text-window mode of the command language, bound to the GUI windows:
// window numbers and letters, which GUI window shows which text window,
// the layout over the character-window layer (which draws nothing in this
// build: a 100 x 100 screen whose reads give Enter), the function keys of
// the command window's line input, paging keys, the stream sub-windows
// and the source-line format. The commands that reach these (w, WW, co, z,
// -, +) are refused by the command table in this build.
#pragma once

#include <optional>
#include <string>

namespace gui {

enum TextWn : int {
  WN_COMMAND = 0, WN_SOURCE = 1, WN_ASSEMBLY = 2, WN_DATA = 3, WN_REGISTER = 4, WN_STACK = 5,
  WN_COMPOSITE = 6, WN_COMP_DATA = 7, WN_COMP_REGISTER = 8, WN_COMP_STACK = 9, WN_TRACE = 10,
  WN_SIO = 11, WN_MACROS = 16, WN_BREAKS = 17, WN_HELP = 18,
};
constexpr int kTextWindows = 24;

// The window of a letter ("cm", "s", ...); -1 for any other name. "ta" is
// the user error "Trace analysis not supported for this processor".
int WnFromName(const char* name);

// The text window a GUI window resource shows (-1 none), and the GUI
// window resource of a text window (-1 none; the trace window only when
// the target has trace facilities).
int text_window_of_resource(int resource);
int resource_of_text_window(int wn);

// The layout from the character-window layer's screen.
struct WnLayout {
  int rows = 0, columns = 0;
  int command = 5;  // lines of the command window
  int top = 0, middle = 0;
};
const WnLayout& wn_layout();
// Lays the windows out; -1 when the screen is too small (fewer than 7
// rows or 27 columns).
int InitWindowMode();
// The WW command's new sizes; "The window would be too large; total lines
// must not be greater than %d" when they do not fit.
void ResizeWns(int top, int middle);
// The w command: shows the GUI window of text window `wn` (the source
// window in the view that matches 1 or 2). Needs the command window open
// ("Command window presence required"); a window without a GUI window is
// "Unknown window".
void ExposeWn(int wn);
// "w n" and "w p": a message box, nothing more.
void WnPageCmd();
// Only the source, assembly and data windows scroll; others give "Can not
// scroll that window".
void ScrollWn(int wn, int lines);

// The command text of a character-window key code in the command window's
// line input; none for a key that gives none. `page` is the window's page
// size.
std::optional<std::string> command_of_key(int key, int page);
// A paging prompt's key: Enter a newline, 'q' and Escape 'q'; '-',
// backspace and tab as they are; others 0.
int page_key(int key);

// A simulated I/O stream gets one of the 4 composite sub-windows: its
// number 0-3, -1 when all are used. Closing gives it back.
int OpenSioSubWn(const char* title);
void CloseSioSubWn(int sub);

// "%4ld:  %c%.*s" with the text cut so that the row fits the screen width.
std::string format_source_line(long line, char mark, const std::string& text);

// The character-window layer: every call returns its fixed result.
namespace cw {
int init();  // 1
void screen_size(int* rows, int* columns);  // 100 x 100
int read_key();  // 2 (Enter)
}  // namespace cw

}  // namespace gui
