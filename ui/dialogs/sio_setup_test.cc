// Simulated I/O Setup: the lines OK runs and the settings it defines, the
// file check that touches nothing, and the dialog over a program with
// _simi and _simo (tests/program/sio.txt): the stream list, activation,
// prompts, deactivation and the refusals.
#include "ui/dialogs/sio_setup.h"

#include <cstdlib>

#include "kernel/executor.h"
#include "sim/sio.h"
#include "ui/dialogs/dialog_testing.h"

namespace {

using gui::kSioActivate;
using gui::kSioDeactivate;
using gui::kSioEdited;
using gui::kSioWasActive;
using gui::SioLine;
using gui::SioStreamSetup;
using kit::test::click;
using kit::test::click_row;

// Builds a record without the address and length, which neither the lines nor the settings use.
SioStreamSetup stream(unsigned state, const char* direction, const char* file, const char* format,
                      const char* prompt = "") {
  SioStreamSetup s;
  s.state = state;
  s.direction = direction;
  s.file = file;
  s.format = format;
  s.prompt = prompt;
  return s;
}

// Rows cover the state bits alone and combined. The last two give no lines: edited fields alone
// only change settings, and Deactivate counts only for a stream that was open.
TEST(SioSetupLines, WhatOkRuns) {
  struct Row {
    const char* name;
    int n;
    SioStreamSetup s;
    std::vector<SioLine> lines;
  } rows[] = {
      {"output file", 2, stream(kSioEdited | kSioActivate, "o", "out.txt", "c"), {{false, "2 sio o out.txt /c"}}},
      {"input with its prompt", 1, stream(kSioEdited | kSioActivate, "i", "in.txt", "x", "num>"),
       {{false, "1 sio i in.txt /x"}, {false, "1 sio p \"num>\""}}},
      {"a prompt's quote and backslash", 0, stream(kSioEdited | kSioActivate, "i", "screen", "c", "a\"b\\c"),
       {{false, "0 sio i screen /c"}, {false, "0 sio p \"a\\\"b\\\\c\""}}},
      {"a name that would change the line", 3, stream(kSioEdited | kSioActivate, "o", "a b;q", "o"),
       {{false, "3 sio o \"a b;q\" /o"}}},
      {"deactivated", 1, stream(kSioWasActive | kSioDeactivate, "i", "in.txt", "x"), {{true, "1 sio d"}}},
      {"deactivated and opened again", 4, stream(kSioWasActive | kSioDeactivate | kSioActivate, "o", "f", "x"),
       {{true, "4 sio d"}, {false, "4 sio o f /x"}}},
      {"edited only", 5, stream(kSioEdited, "o", "f", "x"), {}},
      {"deactivation of a stream not open", 6, stream(kSioDeactivate, "o", "f", "x"), {}},
  };
  for (const Row& r : rows) {
    // A new table for each row leaves the other seven streams at state 0, so all lines come from
    // the stream under test.
    gui::SioSetupTable table;
    table[size_t(r.n)] = r.s;
    EXPECT_EQ(gui::sio_setup_lines(table), r.lines) << r.name;
  }
}

// Stream 4 is open but was not edited, so only stream 3 yields settings, in the order prompt,
// direction, format, file.
TEST(SioSetupLines, SettingsOfEditedStreamsAndListLines) {
  gui::SioSetupTable table;
  table[3] = stream(kSioEdited, "i", "screen", "x", "p>");
  table[4] = stream(kSioWasActive, "o", "f", "c");
  using Settings = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(gui::sio_setup_settings(table), (Settings{{"sio_3_prompt", "p>"},
                                                      {"sio_3_direction", "i"},
                                                      {"sio_3_format", "x"},
                                                      {"sio_3_file", "screen"}}));
  EXPECT_EQ(gui::sio_list_line(3, table[3]), "   3");
  EXPECT_EQ(gui::sio_list_line(4, table[4]), "*  4");
  // A requested activation is marked like an open stream, and a deactivated one loses its mark at
  // once, both before OK.
  EXPECT_EQ(gui::sio_list_line(5, stream(kSioActivate, "o", "", "")), "*  5");
  EXPECT_EQ(gui::sio_list_line(6, stream(kSioWasActive | kSioDeactivate, "o", "", "")), "   6");
}

// Loads a program with simulated I/O for each test and closes the streams after it. Tests read the
// lines the dialog ran from the shared log and ask the kernel which streams are open.
class SioSetup : public DialogTest {
 protected:
  // The program is built once, before the kernel has started (and taken
  // over the reaping of child processes).
  static void SetUpTestSuite() {
    DialogTest::SetUpTestSuite();
    std::string build = std::string(TARN_BINARY_DIR "/tests/ieee695_build ") + TARN_SOURCE_DIR +
                        "/tests/program/sio.txt " + program();
    ASSERT_EQ(std::system(build.c_str()), 0);
  }
  // Lies outside the single tests' directories, because one build serves them all.
  static std::string program() { return ::testing::TempDir() + "/sio_setup.abs"; }
  void SetUp() override {
    DialogTest::SetUp();
    // Each test loads its own copy from its working directory.
    std::filesystem::copy_file(program(), "sio.abs");
    ASSERT_EQ(ExecUserLine(("N " + dir() + "/sio.abs").c_str()), 1);
    // Drops what the loading may have logged, so that tests compare only their own lines.
    lines.clear();
  }
  void TearDown() override {
    // Streams belong to the kernel, which goes on from test to test; one left open would show up
    // as active in the next.
    for (int n = 0; n < 8; ++n)
      if (SioActive(n)) ExecUserLine((std::to_string(n) + " sio d").c_str());
    DialogTest::TearDown();
  }
  // The dialog for stream `n` (from the menu for 0), worked by `fn`.
  void open(int n, std::function<void(kit::Window)> fn) {
    drive(150, std::move(fn));
    // Stream 0 goes through the menu command, which names no stream, so both ways into the dialog
    // are covered.
    if (n == 0) {
      gui::do_MB_COMMAND(kit::kNoWindow, 1194, false, false);
    } else {
      gui::SioSetupRequest request{kit::kNoWindow, n};
      gui::invoke(150, &request);
    }
  }
  // Returns what the plain sio command prints, as a view of the streams that does not depend on
  // the dialog.
  static std::string sio_listing() {
    ::testing::internal::CaptureStdout();
    ExecUserLine("sio");
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
  }
};

// Checks both directions on an existing file, a new one, one in a missing directory, and a
// directory itself.
TEST(SioFile, UsableWithoutTouchingIt) {
  std::string dir = ::testing::TempDir() + "/sio_file";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // checks.
  std::ofstream(dir + "/old.txt") << "keep";
  EXPECT_TRUE(gui::sio_file_usable(dir + "/old.txt", false));
  EXPECT_TRUE(gui::sio_file_usable(dir + "/old.txt", true));
  EXPECT_TRUE(gui::sio_file_usable(dir + "/new.txt", false));
  EXPECT_FALSE(gui::sio_file_usable(dir + "/new.txt", true));
  EXPECT_FALSE(gui::sio_file_usable(dir + "/nodir/out.txt", false));
  EXPECT_FALSE(gui::sio_file_usable(dir, false));
  // The output check on new.txt succeeded above without creating it, and old.txt must still hold
  // its text.
  EXPECT_FALSE(std::filesystem::exists(dir + "/new.txt"));
  std::ifstream in(dir + "/old.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
  std::filesystem::remove_all(dir);
}

// Opens stream 3 beforehand from the command line, so the mark in the list must come from the
// kernel's state.
TEST_F(SioSetup, TheMenuOpensOnStreamZeroWithTheActiveOnesMarked) {
  ASSERT_EQ(ExecUserLine("3 sio o three.txt"), 1);
  std::vector<std::string> list;
  std::vector<int> selected;
  open(0, [&](kit::Window d) {
    list = kit::list_items(d, 5);
    selected = kit::list_selected(d, 5);
    click(d, 1);
  });
  EXPECT_EQ(list, (std::vector<std::string>{"   0", "   1", "   2", "*  3", "   4", "   5", "   6", "   7"}));
  EXPECT_EQ(selected, (std::vector<int>{0}));
  EXPECT_TRUE(lines.empty());  // OK without changes runs nothing
  // OK stores the stream being shown even if nothing was touched, and an empty file setting comes
  // back as "screen".
  EXPECT_STREQ(GetRes("sio_0_file"), "screen");
}

// Picks file, name, output, characters and Activate, then OK, and follows the request into the
// command line, the settings and the kernel.
TEST_F(SioSetup, AnOutputFileActivatedOnOk) {
  open(2, [&](kit::Window d) {
    click(d, 8);
    kit::test::type(d, 9, "out.txt");
    click(d, 17);
    click(d, 12);
    click(d, 25);
    // Marked already, though the stream is opened only by OK. Activate is off because the request
    // is pending.
    EXPECT_EQ(kit::list_items(d, 5)[2], "*  2");
    EXPECT_FALSE(kit::ctl_enabled(d, 25));
    click(d, 1);
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"run: 2 sio o out.txt /c"}));
  EXPECT_STREQ(GetRes("sio_2_file"), "out.txt");
  EXPECT_STREQ(GetRes("sio_2_direction"), "o");
  EXPECT_STREQ(GetRes("sio_2_format"), "c");
  EXPECT_TRUE(SioActive(2));
  std::string listing = sio_listing();
  EXPECT_NE(listing.find("stream: 2  file output"), std::string::npos) << listing;
}

// Leaving stream 2 while it waits for activation runs the file check, the one moment before Cancel
// at which the file could be harmed.
TEST_F(SioSetup, AnExistingFileKeepsItsBytesWhenTheUserCancels) {
  write("out.txt", "old bytes");
  open(2, [&](kit::Window d) {
    click(d, 8);
    kit::test::type(d, 9, "out.txt");
    click(d, 17);
    click(d, 25);
    click_row(d, 5, 3);
    // The selection has moved on, so the check accepted the existing file.
    EXPECT_EQ(kit::list_selected(d, 5), (std::vector<int>{3}));
    click(d, 2);
  });
  EXPECT_EQ(read("out.txt"), "old bytes");
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(SioActive(2));
}

// The first dialog opens the stream with format x and a prompt. The second finds it open, sees its
// fields locked, and closes it.
TEST_F(SioSetup, AnInputStreamWithItsPromptThenDeactivated) {
  write("in.txt", "1 2\n");
  open(1, [&](kit::Window d) {
    click(d, 8);
    kit::test::type(d, 9, "in.txt");
    click(d, 16);
    click(d, 13);
    kit::test::type(d, 24, "num>");
    click(d, 25);
    click(d, 1);
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"run: 1 sio i in.txt /x", "run: 1 sio p \"num>\""}));
  ASSERT_TRUE(SioActive(1));

  lines.clear();
  std::string enabled, file, prompt;
  open(1, [&](kit::Window d) {
    // One digit per control. Only the last, 26 (Deactivate), is enabled; device, format,
    // direction, prompt and Activate are off while the stream is open.
    for (int id : {7, 8, 9, 10, 12, 16, 24, 25, 26}) enabled += kit::ctl_enabled(d, id) ? '1' : '0';
    file = kit::ctl_text(d, 9);
    prompt = kit::ctl_text(d, 24);
    // After this the stream counts as free again, so its mark goes at once, but the kernel closes
    // it only on OK.
    click(d, 26);
    EXPECT_EQ(kit::list_items(d, 5)[1], "   1");
    click(d, 1);
  });
  EXPECT_EQ(enabled, "000000001");
  EXPECT_EQ(file, "in.txt");
  EXPECT_EQ(prompt, "num>");
  // The fields are stored as edited too, yet only the closing line runs because no activation was
  // requested.
  EXPECT_EQ(lines, (std::vector<std::string>{"run: 1 sio d"}));
  EXPECT_FALSE(SioActive(1));
}

// The answers are keyed by dialog title, so getting the right path back proves that the title
// followed the direction button.
TEST_F(SioSetup, BrowseTitlesByDirection) {
  std::filesystem::create_directories("io");
  write("io/in.sio", "");
  write("io/out.sio", "");
  kit::test::answer_file("Select SIO Input File", dir() + "/io/in.sio");
  kit::test::answer_file("Select SIO Output File", dir() + "/io/out.sio");
  std::string in, out;
  open(5, [&](kit::Window d) {
    click(d, 8);
    click(d, 16);
    click(d, 10);
    in = kit::ctl_text(d, 9);
    click(d, 17);
    click(d, 10);
    out = kit::ctl_text(d, 9);
    click(d, 2);
  });
  EXPECT_EQ(in, dir() + "/io/in.sio");
  EXPECT_EQ(out, dir() + "/io/out.sio");
}

// Two refusals in one dialog: OK with a file in a missing directory, then a prompt beyond the
// limit.
TEST_F(SioSetup, AFileThatCannotBeMadeAndAPromptTooLong) {
  // Both error boxes are answered in advance, since they come up while the script is working the
  // dialog.
  kit::test::answer("Can not open file", "OK");
  kit::test::answer("Maximal", "OK");
  bool open_after = false;
  std::vector<int> selected;
  std::string prompt;
  open(4, [&](kit::Window d) {
    click(d, 8);
    kit::test::type(d, 9, "nodir/out.txt");
    click(d, 25);
    click(d, 1);
    // Taken right after OK: the refusal must leave the window open with stream 4 still selected.
    open_after = kit::win_alive(d);
    selected = kit::list_selected(d, 5);
    // Seventeen characters, cut to the first 15 with a message that names that limit.
    kit::test::type(d, 24, "0123456789abcdefg");
    prompt = kit::ctl_text(d, 24);
    click(d, 2);
  });
  EXPECT_TRUE(open_after);
  EXPECT_EQ(selected, (std::vector<int>{4}));
  EXPECT_EQ(prompt, "0123456789abcde");
  const auto& log = kit::test::log();
  EXPECT_NE(std::find(log.begin(), log.end(), "error: Can not open file (nodir/out.txt)"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "error: Maximal 15 characters allowed in prompt"), log.end());
  // The refused OK stopped before any line, and Cancel runs none.
  EXPECT_TRUE(lines.empty());
}

}  // namespace
