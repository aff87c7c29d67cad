// Inspect Variable (119): evaluates an expression as a command line; the
// dialog stays while the line fails.
#include <string>

#include "ui/dialogs/find.h"
#include "ui/dialogs/funcs.h"
#include "ui/helpers.h"
#include "ui/registry.h"
#include "ui/windows/source.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kBrowse = 3, kHelp = 4, kName = 6 };

std::string last_expression;

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE:
      // A selection in the source window takes the place of the remembered expression. Without
      // one, the last expression tried is offered again. Both ways in, here and on OK, cut the
      // text to 255 characters.
      if (std::string selected = source_selection(); !selected.empty()) last_expression = selected.substr(0, 255);
      kit::ctl_set_text(win, kName, last_expression);
      kit::edit_select_all(win, kName);
      break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        case kOk:
          last_expression = kit::ctl_text(win, kName).substr(0, 255);
          // The line runs while the dialog is still open, since its result decides whether the
          // dialog closes. A failed expression stays in the field to be corrected.
          if (run_command_line(window_of_argument(kit::win_data(win)), last_expression)) kit::win_destroy(win);
          break;
        case kCancel: kit::win_destroy(win); break;
        case kBrowse: {
          PickRequest request{win, ""};
          // The list dialog writes its pick into this local request, which is read as soon as
          // invoke returns. If nothing was taken, accepted stays false and the field keeps its
          // text.
          invoke(120, &request);
          if (request.accepted) kit::ctl_set_text(win, kName, request.name);
          break;
        }
        case kHelp: show_help(119); break;
        case kName: break;
        default: kit::post_error("Unrecognized control in \"D_INSPECTVAR\"");
      }
      break;
    default: break;
  }
}

}  // namespace

long inspect_variable_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, 119, handler, argument);
  return 0;
}

}  // namespace gui
