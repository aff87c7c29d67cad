#include "ui/dialogs/srcwin_setup.h"

#include <vector>

#include "kernel/settings.h"
#include "kernel/startup.h"
#include "ui/dialogs/common.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kSourceStep = 3, kMachineStep = 4, kSymbolic = 6, kAutoSwitch = 7, kHelp = 8 };
constexpr int kResource = 519;
const std::vector<int> kStepGroup = {kSourceStep, kMachineStep};

void fill(kit::Window dlg) {
  check_radio_group(dlg, GetResInt("srcwin_stepmode") == 2 ? kMachineStep : kSourceStep, kStepGroup);
  kit::ctl_check(dlg, kSymbolic, vfSymbolicAsm);
  kit::ctl_check(dlg, kAutoSwitch, vfAutoSwitch);
}

void ok(kit::Window dlg) {
  DefineResInt("srcwin_stepmode", checked_of_group(dlg, kStepGroup) == kMachineStep ? 2 : 1);
  bool auto_now = kit::ctl_checked(dlg, kAutoSwitch), symbolic_now = kit::ctl_checked(dlg, kSymbolic);
  std::string line = srcwin_setup_line(vfAutoSwitch, auto_now, vfSymbolicAsm, symbolic_now);
  if (auto_now != vfAutoSwitch) DefineResBool("srcwin_autoswitch", auto_now);
  if (symbolic_now != vfSymbolicAsm) DefineResBool("srcwin_symbolic_asm", symbolic_now);
  vfAutoSwitch = auto_now;
  vfSymbolicAsm = symbolic_now;
  kit::Window opener = argument_window(kit::win_data(dlg));
  kit::win_destroy(dlg);
  if (!line.empty()) run_command_line(opener, line);
}

void handler(kit::Window dlg, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE: fill(dlg); break;
    case kit::E_CLOSE: kit::win_destroy(dlg); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        case kOk: ok(dlg); break;
        case kCancel: kit::win_destroy(dlg); break;
        case kSourceStep:
        case kMachineStep: check_radio_group(dlg, ev.ctl.id, kStepGroup); break;
        case kSymbolic:
        case kAutoSwitch: toggle_check_box(dlg, ev.ctl.id); break;
        case kHelp: show_help(kResource); break;
        default: break;  // the setup ignores what it does not know
      }
      break;
    default: break;
  }
}

}  // namespace

std::string srcwin_setup_line(bool auto_was, bool auto_now, bool symbolic_was, bool symbolic_now) {
  std::string line;
  if (auto_now != auto_was) line = std::string("$autosrc=\"") + (auto_now ? "on" : "off") + "\"";
  if (symbolic_now != symbolic_was)
    line += std::string(line.empty() ? "" : ";") + "$symbols=\"" + (symbolic_now ? "on" : "off") + "\"";
  return line;
}

long srcwin_setup_dialog_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, kResource, handler, argument);
  return 0;
}

}  // namespace gui
