/*
 * Loads a set of settings into the edits of a modal dialog and writes the texts back on OK. One
 * table pairs edit ids with setting keys, and creation, OK and the check for unknown controls all
 * go through it, so they cannot disagree about the fields. Cancel and a close request store
 * nothing.
 */
#include "ui/dialogs/buffer_setup.h"

#include "kernel/settings.h"
#include "ui/dialogs/common.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kHelp = 3 };
constexpr int kResource = 147;

constexpr struct {
  int edit;
  const char* key;
} kFields[] = {
    {5, "init_breakpt_max"}, {7, "init_assert_max"},     {9, "init_special_max"},
    {12, "init_ctrace_max"}, {15, "init_history_max"},   {17, "init_command_max"},
    {19, "init_emul_max"},   {21, "init_trace_out_max"}, {23, "init_sio_max"},
};

// Edits send control events too, for instance while the user types; these ids must pass quietly
// instead of raising the unrecognized-control box.
bool is_field(int id) {
  for (const auto& f : kFields)
    if (f.edit == id) return true;
  return false;
}

void control(kit::Window dlg, const kit::ControlData& ctl) {
  switch (ctl.id) {
    case kOk:
      // The edits are read while the dialog still exists, so the destroy has to follow the loop.
      for (const auto& f : kFields) DefineRes(f.key, kit::ctl_text(dlg, f.edit).c_str());
      kit::win_destroy(dlg);
      break;
    case kCancel: kit::win_destroy(dlg); break;
    case kHelp: show_help(kResource); break;
    default:
      if (!is_field(ctl.id)) post_unrecognized_control(dlg);
      break;
  }
}

void handler(kit::Window dlg, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE:
      for (const auto& f : kFields) kit::ctl_set_text(dlg, f.edit, GetRes(f.key));
      break;
    case kit::E_CLOSE: kit::win_destroy(dlg); break;
    case kit::E_CONTROL: control(dlg, ev.ctl); break;
    default: break;
  }
}

}  // namespace

long buffer_setup_dialog_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, kResource, handler, argument);
  return 0;
}

}  // namespace gui
