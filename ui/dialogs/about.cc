/*
 * Runs a modal box whose texts are set once, on creation. The product name is asked from the
 * simulator through ee_product_names, while about_version_line builds the version from the build's
 * macros and is also callable without the box.
 */
#include "ui/dialogs/about.h"

#include <cstdio>

#include "sim/ee.h"
#include "ui/helpers.h"
#include "ui/kit/kit.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kHelp = 1, kOk = 2, kLine1 = 3, kLine2 = 4, kVersion = 5, kProduct = 9 };

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE: {
      kit::win_set_title(win, "About Pervane");
      const char* title = nullptr;
      ee_product_names(nullptr, &title, nullptr, nullptr);
      kit::ctl_set_text(win, kProduct, title);
      kit::ctl_set_text(win, kLine1, "Source-level debugger for the 80C251 and the 8051");
      kit::ctl_set_text(win, kLine2, "on a built-in instruction-set simulator");
      kit::ctl_set_text(win, kVersion, about_version_line());
      break;
    }
    case kit::E_CONTROL:
      if (ev.ctl.id == kHelp) show_help(D_VL_ABOUT);
      if (ev.ctl.id == kOk) kit::win_destroy(win);
      break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    default: break;
  }
}

}  // namespace

std::string about_version_line() {
  char line[64];
  // The precision in %1.1s keeps the first character of the revision: version "1.2" with revision
  // "34" gives "1.2 rev. 3". A longer result is cut at 63 characters.
  std::snprintf(line, sizeof line, "%s rev. %1.1s", TARN_VERSION, TARN_REVISION);
  return line;
}

long about_dialog_create(void*) {
  kit::dlg_create_res(kit::Modality::Modal, D_VL_ABOUT, handler);
  return 0;
}

}  // namespace gui
