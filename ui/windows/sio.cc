/*
 * Runs one text window for each simulated I/O stream, with the stream number as the link between
 * them: it travels as the window's data and indexes the windows array. Output and input both go
 * through shown_window(), which brings the window up first. Output is split into paragraphs, and
 * open_line remembers between calls whether the last one is unfinished. Input runs a dialog and
 * copies its text into the caller's buffer.
 */
#include "ui/windows/sio.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "kernel/executor.h"
#include "kernel/settings.h"
#include "sim/sio.h"
#include "ui/dialogs/sio_input.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

constexpr int kView = 1;
constexpr int kStreams = 8;
constexpr int kSioSetup = 150;

struct SioWindow {
  kit::Window win = kit::kNoWindow;
  bool open_line = false;  // the last paragraph goes on with the next text
};

// Indexed by stream. The create event fills an entry and the destroy event resets it, so an entry
// without a window means closed.
SioWindow windows[kStreams];

// The number was handed to win_create_res() in place of a pointer, so it is converted back and not
// dereferenced.
int stream_of(kit::Window win) { return int(reinterpret_cast<std::intptr_t>(kit::win_data(win))); }

void on_create(kit::Window win, int n) {
  windows[n] = {win, false};
  register_window(win, W_SIO_FIRST + n, kView, true);
  kit::win_set_title(win, "SIO Stream: " + std::to_string(n));
  kit::Font font{"fixed", kit::kPlain, std::max(1, GetResInt("desktop_fontsize"))};
  kit::win_set_font(win, font);
  kit::ctl_set_font(win, kView, font);
  kit::tx_set_scroll_callback(win, kView,
                              [](kit::Window w, int id, bool, bool) { sync_view_scroll_bar(w, id, kit::kVScroll); });
  // A window opened for a stream that is not active asks for its setup at once.
  if (!SioActive(n)) {
    SioSetupRequest request{win, n};
    invoke(kSioSetup, &request);
  }
}

// Asked to close: an active stream goes with its window, when the user
// agrees and its deletion works.
void on_close(kit::Window win, int n) {
  if (GetBusy()) {
    kit::beep();
    return;
  }
  if (SioActive(n)) {
    std::string question = "Closing this window deletes stream: " + std::to_string(n);
    if (kit::post_ask("Delete", "Cancel", question) != 1) return;
    // The deletion, "3 sio d" for stream 3, must succeed first; otherwise the window stays open
    // with its stream.
    if (!run_command_line(win, std::to_string(n) + " sio d")) return;
  }
  kit::win_destroy(win);
}

void handler(kit::Window win, const kit::Event& ev) {
  int n = stream_of(win);
  if (n < 0 || n >= kStreams) return;
  switch (ev.kind) {
    case kit::E_CREATE: on_create(win, n); break;
    case kit::E_DESTROY:
      register_window(win, W_SIO_FIRST + n, kView, false);
      windows[n] = {};
      break;
    case kit::E_FOCUS:
      if (ev.focus.active) update_menus(win);
      break;
    case kit::E_SIZE:
      kit::ctl_move(win, kView, {0, 0, ev.size.height, ev.size.width});
      // The text wraps 8 pixels inside the view; the max keeps a very narrow window from giving a
      // negative margin.
      kit::tx_set_margin(win, kView, std::max(0, ev.size.width - 8));
      break;
    case kit::E_UPDATE: fill_background(win, ev.rect); break;
    case kit::E_CLOSE: on_close(win, n); break;
    case kit::E_CHAR:
      if (ev.chr.key == kit::K_F1 || ev.chr.key == kit::K_HELP) show_help(W_SIO_FIRST);
      break;
    case kit::E_HELP: show_help(W_SIO_FIRST); break;
    case kit::E_VSCROLL: scroll_view(win, kView, ev.scroll); break;
    case kit::E_COMMAND: do_MB_COMMAND(win, ev.cmd.tag, ev.cmd.shift, ev.cmd.control); break;
    case kit::E_TIMER: animate_tick(win, ev.timer_id); break;
    default: break;
  }
}

kit::Window shown_window(int stream) {
  if (stream < 0 || stream >= kStreams) return kit::kNoWindow;
  // Creation goes through the create event, which fills the entry read below; if that fails the
  // result is no window.
  show_window(kit::kNoWindow, W_SIO_FIRST + stream);
  return windows[stream].win;
}

}  // namespace

long sio_window_create(void* stream) {
  int n = int(reinterpret_cast<std::intptr_t>(stream));
  if (n < 0 || n >= kStreams) return 0;
  if (windows[n].win) return static_cast<long>(windows[n].win);
  kit::Window win = kit::win_create_res(W_SIO_FIRST, kit::task_window(), handler, stream);
  kit::Rect r;
  std::string key = "window_sio_" + std::to_string(n);
  if (win && kit::win_alive(win) && load_window_geometry(key.c_str(), r) == 0) kit::win_move(win, r);
  return static_cast<long>(win);
}

void sio_window_output(int stream, const char* text) {
  kit::Window win = shown_window(stream);
  if (!win) return;
  SioWindow& w = windows[stream];
  std::string rest = text;
  kit::tx_suspend(win, kView);
  // "ab\ncd" appends "ab" and then "cd", and leaves the line open; a following "ef\n" completes it
  // to "cdef". A lone "\n" adds an empty paragraph, an empty text adds nothing.
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    std::string line = rest.substr(0, nl);
    if (w.open_line)
      kit::tx_append_to_last(win, kView, line);
    else
      kit::tx_append(win, kView, line);
    w.open_line = nl == std::string::npos;
    rest = w.open_line ? "" : rest.substr(nl + 1);
  }
  scroll_text_to_end(win, kView);
  kit::tx_resume(win, kView);
}

bool sio_window_input(int stream, char* buffer, int length) {
  kit::Window win = shown_window(stream);
  if (!win || length < 1) return false;
  SioInputRequest request{win, stream, std::string(), length, false};
  invoke(518, &request);
  if (!request.ok) return false;
  // strncpy does not terminate a text that fills its limit, hence the explicit zero. A buffer of
  // length 10 takes 9 characters; on a false return it is left untouched.
  std::strncpy(buffer, request.text.c_str(), size_t(length - 1));
  buffer[length - 1] = '\0';
  return true;
}

}  // namespace gui
