// Find Line (133): a line number of the current file in the source window.
#include <cctype>
#include <string>

#include "ui/dialogs/find.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kFind = 1, kCancel = 2, kHelp = 3, kLine = 5 };

// Outlives the dialog, so the next opening starts with the text last tried. It is stored before
// the check, so a refused entry comes back too.
std::string last_line;

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE:
      kit::ctl_set_text(win, kLine, last_line);
      kit::edit_select_all(win, kLine);
      break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        case kFind: {
          last_line = kit::ctl_text(win, kLine);
          LineCommand c = find_line_command(last_line);
          if (!c.error.empty()) {
            kit::post_error(c.error);
            break;
          }
          // The owner is read from the window's data while the window still exists. The dialog
          // then closes before the command runs, unlike after a refused number, where it stays
          // open for another try.
          kit::Window owner = window_of_argument(kit::win_data(win));
          kit::win_destroy(win);
          run_in_source(owner, c.line);
          break;
        }
        case kCancel: kit::win_destroy(win); break;
        case kHelp: show_help(133); break;
        case kLine: break;
        default: kit::post_error("Unrecognized control in \"D_FIND_LINE\"");
      }
      break;
    default: break;
  }
}

}  // namespace

// Skips blanks, takes one optional sign, then digits; after those just blanks may follow. The sign
// test adds 0 or 1 to the start of the digits. So " -12 " gives "-12", "+5" gives "5", blank text
// gives "0", and "1x" gives the error "'x' is not a digit".
LineCommand find_line_command(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) i = text.size();
  bool minus = i < text.size() && (text[i] == '-' || text[i] == '+');
  size_t digits = i + minus;
  long value = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
    value = value * 10 + (text[digits++] - '0');
  for (size_t j = digits; j < text.size(); ++j)
    if (text[j] != ' ') return {"", std::string("'") + text[j] + "' is not a digit"};
  return {std::to_string(minus && text[i] == '-' ? -value : value), ""};
}

long find_line_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, 133, handler, argument);
  return 0;
}

}  // namespace gui
