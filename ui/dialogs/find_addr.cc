// Find Address (134): the source around an address ("ADDRESS ei").
#include <string>

#include "ui/dialogs/find.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kFind = 1, kCancel = 2, kHelp = 3, kAddress = 5 };

// Outlives the dialog, so the next opening offers the same address again, selected so that typing
// replaces it.
std::string last_address;

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE:
      kit::ctl_set_text(win, kAddress, last_address);
      kit::edit_select_all(win, kAddress);
      break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        case kFind: {
          last_address = kit::ctl_text(win, kAddress);
          // The owner has to be read while the window and its data still exist. The dialog is then
          // destroyed before the command runs, so it is gone when the source window comes forward.
          kit::Window owner = window_of_argument(kit::win_data(win));
          kit::win_destroy(win);
          // The address is passed on unchecked: "main" becomes "main ei", and judging it is left
          // to the command.
          run_in_source(owner, last_address + " ei");
          break;
        }
        case kCancel: kit::win_destroy(win); break;
        case kHelp: show_help(134); break;
        case kAddress: break;
        default: kit::post_error("Unrecognized control in \"D_FIND_ADDR\"");
      }
      break;
    default: break;
  }
}

}  // namespace

long find_address_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, 134, handler, argument);
  return 0;
}

}  // namespace gui
