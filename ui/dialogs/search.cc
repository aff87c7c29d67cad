// Search String (135) and the search state: the text and direction of the
// last search, which Search Next String repeats.
#include <cstdint>
#include <string>

#include "kernel/lexer.h"
#include "ui/dialogs/find.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kSearch = 1, kCancel = 2, kHelp = 3, kText = 5, kUp = 6, kDown = 7, kCase = 9 };

// Lives for the whole program, so the text and direction outlast the dialog and can be repeated or
// offered again.
struct SearchState {
  std::string text;
  bool up = false;
};
SearchState state;

std::string search_command() { return (state.up ? "?" : "/") + state.text; }

// Text, check box and owner are read before the window is destroyed, because the controls go with
// it. The lines run afterwards, with the dialog already closed.
void search(kit::Window win) {
  state.text = kit::ctl_text(win, kText).substr(0, 200);
  bool box = kit::ctl_checked(win, kCase);
  kit::Window owner = window_of_argument(kit::win_data(win));
  kit::win_destroy(win);
  std::vector<std::string> lines = search_lines(state.text, state.up, box, vfCaseSensitive);
  for (const std::string& line : lines) {
    // The case switch needs no source window, so it goes straight to the owner. A search brings
    // the source window up first.
    if (line == "Z")
      run_command_line(owner, line);
    else
      run_in_source(owner, line);
  }
}

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE:
      kit::ctl_set_text(win, kText, state.text);
      kit::edit_select_all(win, kText);
      kit::ctl_check_radio(win, state.up ? kUp : kDown, {kUp, kDown});
      kit::ctl_check(win, kCase, vfCaseSensitive);
      break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        case kSearch: search(win); break;
        case kCancel: kit::win_destroy(win); break;
        case kHelp: show_help(135); break;
        case kUp:
        case kDown:
          // Stored at the click and not at Search, so the direction is kept even when the dialog
          // is then cancelled.
          state.up = ev.ctl.id == kUp;
          kit::ctl_check_radio(win, ev.ctl.id, {kUp, kDown});
          break;
        case kCase: toggle_check_box(win, kCase); break;
        case kText: break;
        default: kit::post_error("Unrecognized control in \"D_SEARCH_STR\"");
      }
      break;
    default: break;
  }
}

}  // namespace

// The window handle travels inside the pointer value itself; nothing is dereferenced.
kit::Window window_of_argument(void* argument) {
  return static_cast<kit::Window>(reinterpret_cast<std::uintptr_t>(argument));
}

int run_in_source(kit::Window win, const std::string& line) {
  show_window(win, W_SOURCE);
  return run_command_line(win, line);
}

// The case line comes first so that the search after it runs under the new setting. For "foo"
// upward with the box on and the setting off, the lines are Z and ?foo. An empty text gives no
// search line, but a changed box still gives Z.
std::vector<std::string> search_lines(const std::string& text, bool up, bool case_box, bool case_sensitive) {
  std::vector<std::string> lines;
  if (case_box != case_sensitive) lines.push_back("Z");
  if (!text.empty()) lines.push_back((up ? "?" : "/") + text);
  return lines;
}

// A request changes only what it carries: an empty text keeps the last one, direction 0 keeps the
// last direction, 1 means up and other values down. With no text remembered, or when asked to, the
// dialog opens instead of searching at once.
void search_string(kit::Window owner, const SearchRequest* request, bool ask) {
  if (request) {
    if (!request->text.empty()) state.text = request->text.substr(0, 200);
    if (request->direction) state.up = request->direction == 1;
  }
  if (!state.text.empty() && !ask)
    run_in_source(owner, search_command());
  else
    invoke(135, window_argument(owner));
}

long search_string_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, 135, handler, argument);
  return 0;
}

}  // namespace gui
