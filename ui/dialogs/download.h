// Downloading (521): a modeless dialog over the task window that shows the
// progress of a download ("0%", "%d%%", "100%") while the image is written
// into the target. It exists between open and close; each text is painted
// at once, since the download runs on the GUI thread.
#pragma once

#include <string>

namespace gui {

void open_download_dialog();
bool download_dialog_open();
void set_download_progress(const std::string& text);
void close_download_dialog();

}  // namespace gui
