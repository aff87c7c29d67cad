#include "ui/dialogs/toolbox.h"

#include <cstdio>

#include "kernel/settings.h"
#include "ui/dialogs/common.h"
#include "ui/helpers.h"

namespace gui {

namespace {

constexpr int kResource = 110;

kit::Window toolbox = kit::kNoWindow;

void fill(kit::Window dlg) {
  for (int k = 1; k <= kToolboxButtons; ++k) kit::ctl_set_text(dlg, k, GetRes(toolbox_key(k).c_str()));
}

void control(kit::Window dlg, const kit::ControlData& ctl) {
  if (ctl.id < 1 || ctl.id > kToolboxButtons) {
    post_unrecognized_control(dlg);
    return;
  }
  if (auto line = toolbox_line(kit::ctl_text(dlg, ctl.id))) run_command_line(argument_window(kit::win_data(dlg)), *line);
}

void handler(kit::Window dlg, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE:
      toolbox = dlg;
      fill(dlg);
      break;
    case kit::E_DESTROY: toolbox = kit::kNoWindow; break;
    case kit::E_CLOSE: kit::win_destroy(dlg); break;
    case kit::E_CONTROL: control(dlg, ev.ctl); break;
    case kit::E_USER:
      if (ev.user.id == kToolboxReload) fill(dlg);
      break;
    default: break;
  }
}

}  // namespace

std::string toolbox_key(int k) {
  char key[16];
  std::snprintf(key, sizeof key, "R_TBOX_%02d", k);
  return key;
}

std::optional<std::string> toolbox_line(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

long toolbox_dialog_create(void* argument) {
  if (toolbox != kit::kNoWindow) {
    kit::win_set_focus(toolbox);
    kit::win_raise(toolbox);
    return static_cast<long>(toolbox);
  }
  return static_cast<long>(kit::dlg_create_res(kit::Modality::Modeless, kResource, handler, argument));
}

kit::Window toolbox_window() { return toolbox; }

}  // namespace gui
