#include "ui/dialogs/startup_opts.h"

#include <string>
#include <vector>

#include "kernel/settings.h"
#include "kernel/startup.h"
#include "ui/dialogs/common.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kHelp = 3, kEtcDir = 7, kSourceDirs = 8, kCpuType = 9 };
constexpr int kResource = 149;

constexpr struct {
  int id;
  const char* key;
} kFields[] = {{kEtcDir, "pvnstartup_etc_dir"}, {kSourceDirs, "pvnstartup_source_dirs"}, {kCpuType, "cpu_type"}};

void fill(kit::Window dlg) {
  std::vector<std::string> types;
  FillCpuTypeList(types);
  kit::list_add_all(dlg, kCpuType, types);
  for (const auto& f : kFields) kit::ctl_set_text(dlg, f.id, GetRes(f.key));
}

void control(kit::Window dlg, const kit::ControlData& ctl) {
  switch (ctl.id) {
    case kOk:
      for (const auto& f : kFields) DefineRes(f.key, kit::ctl_text(dlg, f.id).c_str());
      kit::win_destroy(dlg);
      break;
    case kCancel: kit::win_destroy(dlg); break;
    case kHelp: show_help(kResource); break;
    case kEtcDir:
    case kSourceDirs:
    case kCpuType: break;
    default: post_unrecognized_control(dlg); break;
  }
}

}  // namespace

long startup_opts_dialog_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, kResource, dialog_handler(fill, control), argument);
  return 0;
}

}  // namespace gui
