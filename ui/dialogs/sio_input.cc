/*
 * Asks for one line of input for a numbered stream and hands it back in the caller's request. The
 * create function clears the result flag, and the handler fills in text and flag when OK is
 * pressed.
 */
#include "ui/dialogs/sio_input.h"

#include "ui/kit/kit.h"

namespace gui {

namespace {

enum : int { kOk = 1, kLabel = 2, kInput = 3 };
constexpr int kSioInput = 518;

void handler(kit::Window win, const kit::Event& ev) {
  auto* request = static_cast<SioInputRequest*>(kit::win_data(win));
  switch (ev.kind) {
    case kit::E_CREATE:
      kit::win_set_title(win, kit::win_title(win) + std::to_string(request->stream));
      kit::ctl_set_focus(win, kInput);
      kit::edit_select_all(win, kInput);
      break;
    case kit::E_CONTROL:
      if (ev.ctl.id == kOk) {
        // One place of the buffer is kept for the terminator: size 16 allows 15 characters. Size 0
        // or less gives an empty text, where the bare subtraction would turn into a huge count.
        request->text = kit::ctl_text(win, kInput).substr(0, size_t(request->size > 0 ? request->size - 1 : 0));
        request->ok = true;
        kit::win_destroy(win);
      } else if (ev.ctl.id != kInput) {
        kit::post_error("Unrecognized control in \"D_SIOINPUT\"");
      }
      break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    default: break;
  }
}

}  // namespace

long sio_input_dialog_create(void* request) {
  // Cleared before the dialog opens, so closing the window without OK reads as no input.
  static_cast<SioInputRequest*>(request)->ok = false;
  kit::dlg_create_res(kit::Modality::Modal, kSioInput, handler, request);
  return 0;
}

}  // namespace gui
