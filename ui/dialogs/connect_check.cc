/*
 * Shows one text in a modal dialog until OK or a close request ends it; the text travels as window
 * data and is read at creation.
 */
#include "ui/dialogs/connect_check.h"

#include "ui/dialogs/common.h"

namespace gui {

namespace {

enum : int { kOk = 1, kText = 2 };
constexpr int kResource = 115;

void handler(kit::Window dlg, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE:
      kit::ctl_set_text(dlg, kText, static_cast<const char*>(kit::win_data(dlg)));
      break;
    case kit::E_CLOSE: kit::win_destroy(dlg); break;
    case kit::E_CONTROL:
      if (ev.ctl.id == kOk)
        kit::win_destroy(dlg);
      else
        post_unrecognized_control(dlg);
      break;
    default: break;
  }
}

}  // namespace

long connect_check_dialog_create(void* argument) {
  // Null becomes an empty text because the handler passes the pointer on as a C string. The cast
  // only fits the void pointer; nothing here writes through it.
  if (!argument) argument = const_cast<char*>("");
  kit::dlg_create_res(kit::Modality::Modal, kResource, handler, argument);
  return 0;
}

}  // namespace gui
