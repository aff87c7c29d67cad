#include "ui/dialogs/toolbox_setup.h"

#include <array>
#include <string>

#include "kernel/settings.h"
#include "ui/dialogs/common.h"
#include "ui/dialogs/toolbox.h"
#include "ui/helpers.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kClear = 3, kAssign = 4, kHelp = 5, kFirstButton = 6, kLastButton = 21, kMacros = 22 };
constexpr int kResource = 109;

struct State {
  std::array<std::string, kToolboxButtons> texts;
  std::string picked;  // the name picked in the macro list
  int selected = -1;   // the selected button's id
};

State& state_of(kit::Window dlg) { return *static_cast<State*>(kit::win_data(dlg)); }

void set_text(kit::Window dlg, int id, const std::string& text) {
  state_of(dlg).texts[id - kFirstButton] = text;
  kit::ctl_set_text(dlg, id, text);
}

void fill(kit::Window dlg) {
  for (int id = kFirstButton; id <= kLastButton; ++id)
    set_text(dlg, id, GetRes(toolbox_key(id - kFirstButton + 1).c_str()));
  std::vector<MacroEdit> macros = copy_macro_list();
  for (const MacroEdit& m : macros) kit::list_add(dlg, kMacros, -1, m.name);
  bool any = !macros.empty();
  for (int id = kFirstButton; id <= kLastButton; ++id) kit::ctl_enable(dlg, id, any);
  for (int id : {kMacros, kAssign, kClear}) kit::ctl_enable(dlg, id, any);
}

void assign(kit::Window dlg) {
  const State& s = state_of(dlg);
  if (!s.picked.empty() && s.selected != -1) set_text(dlg, s.selected, s.picked);
}

void pick(kit::Window dlg, const kit::ControlData& ctl) {
  State& s = state_of(dlg);
  if (ctl.selection >= 0) s.picked = kit::list_text(dlg, kMacros, ctl.selection);
  if (ctl.double_click) assign(dlg);
  if (s.selected != -1) kit::ctl_set_focus(dlg, s.selected);
}

void store(kit::Window dlg) {
  const State& s = state_of(dlg);
  for (int k = 1; k <= kToolboxButtons; ++k) DefineRes(toolbox_key(k).c_str(), s.texts[k - 1].c_str());
  if (kit::Window toolbox = toolbox_window()) kit::send_user_event(toolbox, kToolboxReload);
}

void control(kit::Window dlg, const kit::ControlData& ctl) {
  State& s = state_of(dlg);
  switch (ctl.id) {
    case kOk:
      store(dlg);
      kit::win_destroy(dlg);
      break;
    case kCancel: kit::win_destroy(dlg); break;
    case kClear:
      if (s.selected != -1) set_text(dlg, s.selected, "");
      break;
    case kAssign: assign(dlg); break;
    case kHelp: show_help(kResource); break;
    case kMacros: pick(dlg, ctl); break;
    default:
      if (ctl.id < kFirstButton || ctl.id > kLastButton) {
        post_unrecognized_control(dlg);
        break;
      }
      kit::ctl_set_focus(dlg, ctl.id);
      s.selected = ctl.id;
      break;
  }
}

}  // namespace

long toolbox_setup_dialog_create(void*) {
  State state;
  kit::dlg_create_res(kit::Modality::Modal, kResource, dialog_handler(fill, control), &state);
  return 0;
}

}  // namespace gui
