// Browse Function (132): shows a procedure of the program in the source
// window ("e NAME").
#include <string>

#include "program/source.h"
#include "ui/dialogs/find.h"
#include "ui/dialogs/funcs.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kFind = 1, kCancel = 2, kBrowse = 4, kHelp = 5, kName = 6 };

std::string last_name;  // shown again at the next opening

void find(kit::Window win) {
  // Saved before the check, so a refused name is also offered again at the next opening.
  last_name = kit::ctl_text(win, kName);
  // A negative index means that the program has no such function. The early return keeps the
  // dialog open, so the name can be corrected.
  if (IpdFName(last_name.c_str()) < 0) {
    kit::post_error("'" + last_name + "' is not a function\nor\nfunction not compiled with '-g' option");
    return;
  }
  // The owner comes from the window's data and must be fetched before the window is destroyed.
  kit::Window owner = window_of_argument(kit::win_data(win));
  kit::win_destroy(win);
  // The name "main" gives the command "e main", built from the saved copy since the name field no
  // longer exists.
  run_in_source(owner, "e " + last_name);
}

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE:
      kit::ctl_set_text(win, kName, last_name);
      kit::edit_select_all(win, kName);
      break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        case kFind: find(win); break;
        case kCancel: kit::win_destroy(win); break;
        case kBrowse: {
          PickRequest request{win, ""};
          invoke(118, &request);
          // The name field is replaced only when the picker was accepted; otherwise the typed name
          // stays, as the request still holds its empty initial name.
          if (request.accepted) kit::ctl_set_text(win, kName, request.name);
          break;
        }
        case kHelp: show_help(132); break;
        case kName: break;
        default: kit::post_error("Unrecognized control in \"D_FIND_FUNC\"");
      }
      break;
    default: break;
  }
}

}  // namespace

long find_function_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, 132, handler, argument);
  return 0;
}

}  // namespace gui
