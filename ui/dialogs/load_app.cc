/*
 * Moves four settings between the load_application keys and the dialog's fields, and starts a load
 * from them. The keys are the shared state: fill reads them at opening, store_settings writes
 * them, and the load that follows takes no arguments, so storing has to come first. Setup stores
 * and closes without any check, while Load checks the file and may ask a question before it
 * touches a key.
 */
#include "ui/dialogs/load_app.h"

#include <string>

#include "kernel/executor.h"
#include "kernel/output.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "program/process.h"
#include "ui/dialogs/common.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int {
  kLoad = 1, kCancel = 2, kSetup = 3, kBrowse = 4, kHelp = 5, kFileLabel = 6, kFile = 7, kBiasLabel = 8,
  kBias = 9, kDownload = 10, kAutostart = 11,
};

constexpr int kResource = 101;

void store_settings(kit::Window dlg) {
  DefineRes("load_application_file", kit::ctl_text(dlg, kFile).c_str());
  DefineRes("load_application_bias", kit::ctl_text(dlg, kBias).c_str());
  DefineResBool("load_application_download", kit::ctl_checked(dlg, kDownload));
  DefineResBool("load_application_autostart", kit::ctl_checked(dlg, kAutostart));
}

void fill(kit::Window dlg) {
  std::string file = GetRes("load_application_file");
  if (file.empty()) {
    file = kit::default_dir();
    // The closing slash lets a file name be typed straight after the directory: "/work" is shown
    // as "/work/".
    if (!file.empty() && file.back() != '/') file += '/';
  }
  kit::ctl_set_text(dlg, kFile, file);
  // With no stored bias the field keeps the text it was created with.
  if (HasRes("load_application_bias")) kit::ctl_set_text(dlg, kBias, GetRes("load_application_bias"));
  kit::ctl_check(dlg, kDownload, GetResBool("load_application_download"));
  kit::ctl_check(dlg, kAutostart, GetResBool("load_application_autostart"));
  kit::edit_select_all(dlg, kFile);
}

// Both refusals return before anything is stored, so an unreadable file or a No leaves the dialog
// open and the keys unchanged.
void load(kit::Window dlg) {
  if (!is_readable_file(kit::ctl_text(dlg, kFile))) {
    kit::post_error("File is not readable");
    return;
  }
  if (ProgramLoaded() && !AskYesNo("Load new symbol table [y/n]:")) return;
  store_settings(dlg);
  // Fetched before the dialog is destroyed, because it comes from the dialog's own data; the menus
  // need it afterwards.
  kit::Window opener = argument_window(kit::win_data(dlg));
  kit::win_destroy(dlg);
  SetBusy();
  // The menus are brought up to date twice, once in the busy state and once after it has ended.
  update_menus(opener);
  AutoLoadApp();
  ClearBusy();
  update_menus(opener);
}

void control(kit::Window dlg, const kit::ControlData& ctl) {
  switch (ctl.id) {
    case kLoad: load(dlg); break;
    case kCancel: kit::win_destroy(dlg); break;
    case kSetup:
      store_settings(dlg);
      kit::win_destroy(dlg);
      break;
    case kBrowse: browse_into_field(dlg, kFile, "abs", "Find Application", true); break;
    case kHelp: show_help(kResource); break;
    case kDownload:
    case kAutostart: toggle_check_box(dlg, ctl.id); break;
    case kFileLabel:
    case kFile:
    case kBiasLabel:
    case kBias: break;
    default: post_unrecognized_control(dlg); break;
  }
}

}  // namespace

long load_app_dialog_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, kResource, dialog_handler(fill, control), argument);
  return 0;
}

}  // namespace gui
