// Module List (522): picks a module's file name of the program, or any C
// file through the file box.
#include <string>

#include "kernel/startup.h"
#include "ui/dialogs/find.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kBrowse = 3, kHelp = 4, kName = 6, kList = 8 };

ModuleRequest& request_of(kit::Window win) { return *static_cast<ModuleRequest*>(kit::win_data(win)); }

// Hands the result back through the caller's ModuleRequest, reached through the window data, so
// both fields are written before the window goes. Cancel and close leave the request untouched, so
// chosen is what tells the two outcomes apart.
void take(kit::Window win, const std::string& name) {
  request_of(win).name = name;
  request_of(win).chosen = true;
  kit::win_destroy(win);
}

void browse(kit::Window win) {
  kit::FileSpec spec{kit::default_dir(), "", "c"};
  std::string start = spec.dir;
  switch (kit::post_file_open(spec, "Open File")) {
    case kit::FileResult::Ok: {
      std::string name = spec.name;
      // The directory is added only when the user moved away from the starting one: starting in
      // /src, picking a.c in /src gives "a.c", but picking it in /src/lib gives "/src/lib/a.c".
      // The ends_with test avoids a doubled slash.
      if (spec.dir != start) name = spec.dir + (spec.dir.ends_with('/') ? "" : "/") + spec.name;
      kit::ctl_set_text(win, kName, name);
      // The name now comes from the file box, so no list line may stay highlighted beside it.
      kit::list_select(win, kList, -1, false);
      break;
    }
    case kit::FileResult::Failed: kit::post_error("error in getting file name"); break;
    case kit::FileResult::Cancel: break;
  }
}

void list_event(kit::Window win, const kit::ControlData& ctl) {
  if (kit::list_count(win, kList) == 0 || ctl.selection < 0) return;
  std::string name = kit::list_text(win, kList, ctl.selection);
  kit::ctl_set_text(win, kName, name);
  // Must stay last, since take destroys the window.
  if (ctl.double_click) take(win, name);
}

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE:
      kit::ctl_enable(win, kBrowse, request_of(win).browse);
      give_control_font(win, kList);
      kit::list_add_all(win, kList, FillFileList());
      break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        // The field's text is cut to 255 characters here; a double click in the list passes its
        // line uncut.
        case kOk: take(win, kit::ctl_text(win, kName).substr(0, 255)); break;
        case kCancel: kit::win_destroy(win); break;
        case kBrowse: browse(win); break;
        case kHelp: show_help(522); break;
        case kList: list_event(win, ev.ctl); break;
        case kName: break;
        default: kit::post_error("Unrecognized control in \"D_MODULE\"");
      }
      break;
    default: break;
  }
}

}  // namespace

long module_list_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, 522, handler, argument);
  return 0;
}

}  // namespace gui
