/*
 * Runs a modal dialog on a request that the caller owns and that each event fetches from the
 * window's data. Creation fills the fields from it, and OK writes the typed text back and sets ok.
 * Cancel and closing leave the value untouched and ok false.
 */
#include "ui/dialogs/assign_reg.h"

#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kName = 3, kColon = 4, kValue = 5, kHelp = 6 };
constexpr int kAssignReg = 516;

void on_control(kit::Window win, const kit::ControlData& ctl) {
  auto* request = static_cast<AssignRegRequest*>(kit::win_data(win));
  switch (ctl.id) {
    case kOk:
      // size counts the terminator, so 80 keeps at most 79 characters; a size of zero or less
      // gives an empty value.
      request->value = kit::ctl_text(win, kValue).substr(0, size_t(request->size > 0 ? request->size - 1 : 0));
      request->ok = true;
      kit::win_destroy(win);
      break;
    case kCancel: kit::win_destroy(win); break;
    case kValue: break;
    case kHelp: show_help(kAssignReg); break;
    default: kit::post_error("Unrecognized control in \"D_ASSIGN_REG\""); break;
  }
}

void handler(kit::Window win, const kit::Event& ev) {
  auto* request = static_cast<AssignRegRequest*>(kit::win_data(win));
  switch (ev.kind) {
    case kit::E_CREATE:
      kit::ctl_set_text(win, kName, request->name);
      kit::ctl_set_text(win, kValue, request->value);
      kit::ctl_set_focus(win, kValue);
      // With the whole value selected, typing replaces it.
      kit::edit_select_all(win, kValue);
      break;
    case kit::E_CONTROL: on_control(win, ev.ctl); break;
    case kit::E_HELP: show_help(kAssignReg); break;
    case kit::E_USER: kit::post_note("unknown user event"); break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    default: break;
  }
}

}  // namespace

long assign_reg_dialog_create(void* request) {
  // Cleared first, so a request used before can't report its earlier OK.
  static_cast<AssignRegRequest*>(request)->ok = false;
  kit::dlg_create_res(kit::Modality::Modal, kAssignReg, handler, request);
  return 0;
}

}  // namespace gui
