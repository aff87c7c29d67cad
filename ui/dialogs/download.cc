/*
 * Keeps at most one modeless progress window, tracked by a file-level handle that the create event
 * sets and the destroy event clears. Opening while the handle is set does nothing, and progress
 * text that arrives without a window is dropped.
 */
#include "ui/dialogs/download.h"

#include "ui/helpers.h"
#include "ui/kit/kit.h"

namespace gui {

namespace {

constexpr int kResource = 521, kText = 1;

kit::Window dialog = kit::kNoWindow;

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE: dialog = win; break;
    case kit::E_DESTROY:
      // Only the tracked window clears the handle; close_download_dialog has already reset it by
      // the time its destroy event arrives.
      if (dialog == win) dialog = kit::kNoWindow;
      break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    default: break;
  }
}

}  // namespace

void open_download_dialog() {
  if (!dialog) kit::dlg_create_res(kit::Modality::Modeless, kResource, handler);
}

bool download_dialog_open() { return dialog != kit::kNoWindow; }

void set_download_progress(const std::string& text) {
  if (!dialog) return;
  kit::ctl_set_text(dialog, kText, text);
  kit::win_repaint(dialog);
  // The text is read back from the control, giving a line such as "download: Downloading: 40%".
  trace("download: " + kit::win_title(dialog) + ": " + kit::ctl_text(dialog, kText));
}

void close_download_dialog() {
  kit::Window win = dialog;
  dialog = kit::kNoWindow;
  if (win) kit::win_destroy(win);
}

}  // namespace gui
