// Downloading: dn in window mode opens the dialog at "0%", shows each
// text and leaves no dialog behind, also when the download fails.
#include "ui/dialogs/download.h"

#include "kernel/executor.h"
#include "ui/dialogs/dialog_testing.h"
#include "ui/guiui.h"
#include "ui/registry.h"
#include "ui/ui.h"

namespace {

class Download : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    vfWindowMode = 1;
    set_front_end(gui::gui_front_end());
    gui::invoke(513, nullptr);  // window mode writes to the command window
  }
  void TearDown() override {
    set_front_end(line_front_end());
    vfWindowMode = 0;
    DialogTest::TearDown();
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.rfind("download: ", 0) == 0) out.push_back(l);
    return out;
  }
  static bool dialog_left() {
    for (kit::Window w : kit::windows())
      if (kit::win_resource(w) == 521) return true;
    return gui::download_dialog_open();
  }
};

TEST_F(Download, ShowsTheProgressAndCloses) {
  write("prog.hex", ":0400000002001022C8\n:00000001FF\n");
  EXPECT_EQ(ExecUserLine("dn prog.hex"), 1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"download: Downloading: 0%", "download: Downloading: 100%"}));
  EXPECT_FALSE(dialog_left());
}

TEST_F(Download, AFailedDownloadLeavesNoDialog) {
  write("bad.hex", ":0400000002001022C8\n:04000000zz\n");
  kit::test::answer("", "OK");
  ExecUserLine("dn bad.hex");
  EXPECT_EQ(shown(), (std::vector<std::string>{"download: Downloading: 0%", "download: Downloading: 100%"}));
  EXPECT_FALSE(dialog_left());
  // A line abandoned by an error while the dialog is up closes it.
  gui::open_download_dialog();
  gui::set_download_progress("40%");
  EXPECT_EQ(shown().back(), "download: Downloading: 40%");
  EXPECT_EQ(ExecUserLine("1+"), 0);
  EXPECT_FALSE(dialog_left());
}

}  // namespace
