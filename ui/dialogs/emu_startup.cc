/*
 * Edits one boolean setting through one check box: opening loads the setting, a click changes only
 * the box, and OK writes the box back. Cancel closes without storing, so a toggled box is
 * forgotten and the next opening shows the setting again.
 */
#include "ui/dialogs/emu_startup.h"

#include "kernel/settings.h"
#include "ui/dialogs/common.h"
#include "ui/helpers.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kHelp = 3, kTransparency = 4 };
constexpr int kResource = 113;
constexpr const char* kKey = "emustartup_enter_xparen_mode";

void control(kit::Window dlg, const kit::ControlData& ctl) {
  switch (ctl.id) {
    case kOk:
      // The box is read before the window that holds it is destroyed.
      DefineResBool(kKey, kit::ctl_checked(dlg, kTransparency));
      kit::win_destroy(dlg);
      break;
    case kCancel: kit::win_destroy(dlg); break;
    case kHelp: show_help(kResource); break;
    case kTransparency: toggle_check_box(dlg, ctl.id); break;
    default: post_unrecognized_control(dlg); break;
  }
}

void fill(kit::Window dlg) { kit::ctl_check(dlg, kTransparency, GetResBool(kKey)); }

}  // namespace

long emu_startup_dialog_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, kResource, dialog_handler(fill, control), argument);
  return 0;
}

}  // namespace gui
