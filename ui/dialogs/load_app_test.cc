// Load Application: the field's start, a file that cannot be read, a load
// with bias and download, the question before a second load, and Setup.
#include "ui/dialogs/load_app.h"

#include <cstdio>
#include <cstdlib>

#include "kernel/executor.h"
#include "program/process.h"
#include "ui/dialogs/dialog_testing.h"

namespace {

using kit::test::click;
using kit::test::type;

class LoadApp : public DialogTest {
 protected:
  // Describes a four-byte program in text and has the build tool turn it into prog.abs. The bytes
  // at 0xFF0000 to 0xFF0003 are just the range given to main. The names are relative, so the tool
  // works in the current directory.
  void build_program() {
    write("prog.txt",
          "module small\nsection CODE 0xFF0000\nbytes 02 00 10 22\npublic main 0xFF0000\n"
          "mod small code 1 0xFF0000 4\nfile small.c\nproc main 0xFF0000 0xFF0003 frame 2\nline 3 0xFF0000\n"
          "end\nlabel __lc_bs 0x21\nstart 0xFF0000\n");
    ASSERT_EQ(std::system(TARN_BINARY_DIR "/tests/ieee695_build prog.txt prog.abs"), 0);
  }
  // Opens the dialog by its number, with no window as the opener.
  void open() { gui::invoke(101, gui::window_argument(kit::kNoWindow)); }
};

TEST_F(LoadApp, AnEmptyFileKeyShowsTheDirectoryAndIsNotReadable) {
  bool stayed = false;
  std::string shown;
  // The script is handed over before open(), since the dialog is modal and the script must be
  // ready to work it. What it sees is kept in locals and checked afterwards.
  drive(101, [&](kit::Window d) {
    shown = kit::ctl_text(d, 7);
    EXPECT_EQ(kit::ctl_text(d, 9), "0x0000");
    // The field holds just the directory, which fails the readable-file check. The dialog has to
    // survive this click, so the script closes it with Cancel.
    click(d, 1);
    stayed = kit::win_alive(d);
    click(d, 2);
  });
  kit::test::answer("File is not readable", "OK");
  open();
  EXPECT_EQ(shown, dir() + "/");
  EXPECT_TRUE(stayed);
  EXPECT_EQ(kit::test::log().back(), "error: File is not readable");
  // Load gave up before storing, so the directory shown in the field did not reach the key.
  EXPECT_STREQ(GetRes("load_application_file"), "");
}

TEST_F(LoadApp, LoadWithBiasAndDownloadThenNoToASecondLoad) {
  build_program();
  // Recording starts before the load, so rec.cmd collects the commands that the load issues.
  ExecUserLine(">rec.cmd");
  drive(101, [](kit::Window d) {
    // The field opens with the directory in it, so it is emptied before the name is typed.
    kit::ctl_set_text(d, 7, "");
    type(d, 7, "prog.abs");
    kit::ctl_set_text(d, 9, "0x0000");
    click(d, 10);
    click(d, 1);
  });
  open();
  EXPECT_STREQ(GetRes("load_application_file"), "prog.abs");
  EXPECT_STREQ(GetRes("load_application_bias"), "0x0000");
  EXPECT_STREQ(GetRes("load_application_download"), "TRUE");
  EXPECT_STREQ(GetRes("load_application_autostart"), "FALSE");
  EXPECT_TRUE(ProgramLoaded());
  // Ends the recording so that the file can be read back. The expected lines carry the name, the
  // bias and the download, in that order.
  ExecUserLine(">c");
  EXPECT_EQ(read("rec.cmd"), "N \"prog.abs\"\nn 0x0000\ndn\n");

  // A second load asks; No keeps the dialog and every key.
  write("answers", "n\n");
  // The yes/no question takes its answer from standard input, which is redirected to a file
  // holding "n".
  ASSERT_TRUE(std::freopen("answers", "r", stdin));
  bool stayed = false;
  drive(101, [&](kit::Window d) {
    EXPECT_EQ(kit::ctl_text(d, 7), "prog.abs");
    EXPECT_TRUE(kit::ctl_checked(d, 10));
    // Bias and autostart are changed in the fields alone. The No comes before store_settings, so
    // the keys still read "0x0000" and "FALSE".
    kit::ctl_set_text(d, 9, "0x100");
    click(d, 11);
    click(d, 1);
    stayed = kit::win_alive(d);
    click(d, 2);
  });
  open();
  EXPECT_TRUE(stayed);
  EXPECT_STREQ(GetRes("load_application_bias"), "0x0000");
  EXPECT_STREQ(GetRes("load_application_autostart"), "FALSE");
}

TEST_F(LoadApp, SetupStoresAMissingFileUnasked) {
  drive(101, [](kit::Window d) {
    // No such file exists, and no box is answered here: Setup goes straight to storing. The empty
    // bias is stored as an empty string, and one click turns autostart from off to on.
    kit::ctl_set_text(d, 7, "nothere.abs");
    kit::ctl_set_text(d, 9, "");
    click(d, 11);
    click(d, 3);
  });
  open();
  EXPECT_STREQ(GetRes("load_application_file"), "nothere.abs");
  EXPECT_STREQ(GetRes("load_application_bias"), "");
  EXPECT_STREQ(GetRes("load_application_autostart"), "TRUE");
  EXPECT_FALSE(ProgramLoaded());
}

TEST_F(LoadApp, BrowseFillsTheField) {
  build_program();
  // The file box's answer is queued before the click that opens it. Cancel then closes the dialog,
  // as the field's text is what matters here.
  kit::test::answer_file("Find Application", dir() + "/prog.abs");
  std::string got;
  drive(101, [&](kit::Window d) {
    click(d, 4);
    got = kit::ctl_text(d, 7);
    click(d, 2);
  });
  open();
  EXPECT_EQ(got, dir() + "/prog.abs");
}

}  // namespace
