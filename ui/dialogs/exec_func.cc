// Call a Function (117): runs "NAME(PARAMETERS)" on the target.
#include <string>

#include "program/source.h"
#include "ui/dialogs/find.h"
#include "ui/dialogs/funcs.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kCall = 1, kCancel = 2, kBrowse = 3, kHelp = 4, kName = 6, kParams = 8 };

// Both texts outlive the dialog and are shown at the next opening. They are saved before the name
// is checked, so a refused name comes back as well.
std::string last_name, last_params;

void call(kit::Window win) {
  last_name = kit::ctl_text(win, kName);
  last_params = kit::ctl_text(win, kParams);
  // A negative index means that no function has this name. The dialog then stays open for a
  // correction.
  if (IpdFName(last_name.c_str()) < 0) {
    kit::post_error("'" + last_name + "' is not a function");
    return;
  }
  // The owner is taken from the window's data before the window is destroyed. The command runs
  // after that, from the saved texts rather than the controls.
  kit::Window owner = window_of_argument(kit::win_data(win));
  kit::win_destroy(win);
  run_command_line(owner, call_line(last_name, last_params));
}

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE:
      kit::ctl_set_text(win, kName, last_name);
      kit::ctl_set_text(win, kParams, last_params);
      break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        case kCall: call(win); break;
        case kCancel: kit::win_destroy(win); break;
        case kBrowse: {
          // The request lives on this stack frame, so the picker must be finished with it when
          // invoke returns.
          PickRequest request{win, ""};
          invoke(118, &request);
          kit::ctl_set_text(win, kName, request.name);
          break;
        }
        case kHelp: show_help(117); break;
        case kName: case kParams: break;
        default: kit::post_error("Unrecognized control in \"D_EXEC_FUNC\"");
      }
      break;
    default: break;
  }
}

}  // namespace

// "add" with "1, 2" gives "add(1, 2)"; empty parameters still give the parentheses, as in "add()".
std::string call_line(const std::string& name, const std::string& params) { return name + "(" + params + ")"; }

long exec_function_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, 117, handler, argument);
  return 0;
}

}  // namespace gui
