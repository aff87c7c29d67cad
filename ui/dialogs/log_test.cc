// Log: the start lines of each kind, the buttons by the file's state, and
// the stop, suspend and resume lines.
#include "ui/dialogs/log.h"

#include "kernel/executor.h"
#include "ui/dialogs/common.h"
#include "ui/dialogs/dialog_testing.h"

namespace {

using kit::test::click;
using kit::test::type;

// Quotes are expected where a name would be misread: the single letters c, t and f, a blank, or a
// semicolon. The name cc passes bare. In the last row the name a\"b has both its backslash and its
// quote escaped, giving a\\\"b between the outer quotes.
TEST(LogLine, KindsAndQuotedNames) {
  struct Row {
    int command;
    const char* file;
    const char* line;
  } rows[] = {
      {1215, "rec.cmd", ">rec.cmd"},     {1217, "io.log", ">>io.log"},    {1004, "emu.log", ">&emu.log"},
      {1215, "c", ">\"c\""},             {1217, "t", ">>\"t\""},          {1004, "f", ">&\"f\""},
      {1215, "a b", ">\"a b\""},         {1215, "x;q", ">\"x;q\""},       {1215, "cc", ">cc"},
      {1215, "a\\\"b", ">\"a\\\\\\\"b\""},
  };
  for (const Row& r : rows) EXPECT_EQ(gui::log_start_line(gui::log_kind(r.command), r.file), r.line) << r.file;
}

class Log : public DialogTest {
 protected:
  // Opens the dialog of `command`, hands it to `fn` and gives the states
  // of Start, Stop, Suspend, Resume and Setup it showed.
  std::string open(int command, std::function<void(kit::Window)> fn) {
    std::string states;
    // The states are collected before fn runs, since fn may click a button that closes the window.
    // Each '1' is an enabled button, so "01100" means Stop and Suspend.
    drive(106, [&](kit::Window d) {
      for (int id : {1, 3, 5, 4, 6}) states += kit::ctl_enabled(d, id) ? '1' : '0';
      fn(d);
    });
    gui::CommandRecord record{kit::kNoWindow, command};
    gui::invoke(106, &record);
    return states;
  }
};

TEST_F(Log, RecordingSuspendResumeStop) {
  // Recording is started by a command, not by the dialog, so the name has to reach the field and
  // the key from the open file when the dialog fills itself.
  ExecUserLine(">rec.cmd");
  std::string shown;
  EXPECT_EQ(open(1215,
                 [&](kit::Window d) {
                   EXPECT_EQ(kit::win_title(d), "Record");
                   shown = kit::ctl_text(d, 10);
                   click(d, 5);
                 }),
            "01100");
  EXPECT_EQ(shown, "rec.cmd");
  EXPECT_STREQ(GetRes("record_file"), "rec.cmd");
  // Each opening shows the effect of the click before it. Suspend leaves Stop and Resume, "01010";
  // Resume brings back "01100"; after Stop the file is closed and the last opening shows Start and
  // Setup, "10001".
  EXPECT_EQ(open(1215, [](kit::Window d) { click(d, 4); }), "01010");
  EXPECT_EQ(open(1215, [](kit::Window d) { click(d, 3); }), "01100");
  EXPECT_EQ(lines, (std::vector<std::string>{"run: >f", "run: >t", "run: >c"}));
  EXPECT_EQ(vRecordFile.stream, nullptr);
  EXPECT_EQ(open(1215, [](kit::Window d) { click(d, 2); }), "10001");
}

TEST_F(Log, StartEmulatorLogAndARecordFileNamedC) {
  EXPECT_EQ(open(1004,
                 [](kit::Window d) {
                   EXPECT_EQ(kit::win_title(d), "Log Pervane - Emulator I/O");
                   type(d, 10, "emu.log");
                   // The box starts unchecked, so one click makes the stored key "TRUE".
                   click(d, 11);
                   click(d, 1);
                 }),
            "10001");
  EXPECT_STREQ(GetRes("rawio_log_file"), "emu.log");
  EXPECT_STREQ(GetRes("rawio_log_autostart"), "TRUE");
  ASSERT_NE(vLogFile.stream, nullptr);
  EXPECT_EQ(vLogFile.name, "emu.log");

  // Unquoted, this name would make the line >c, which stops recording instead of starting it.
  open(1215, [](kit::Window d) {
    kit::ctl_set_text(d, 10, "c");
    click(d, 1);
  });
  ExecUserLine("echo hello");
  // Here the bare >c is meant as the stop command, and it closes the file so that it can be read.
  // Neither this line nor the echo appears in lines, which holds what the dialogs ran.
  ExecUserLine(">c");
  EXPECT_EQ(lines, (std::vector<std::string>{"run: >&emu.log", "run: >\"c\""}));
  EXPECT_EQ(read("c"), "echo hello\n");

  // Setup only stores.
  lines.clear();
  // The name is stored, yet no line runs and the stream stays closed.
  open(1217, [](kit::Window d) {
    kit::ctl_set_text(d, 10, "io.log");
    click(d, 6);
  });
  EXPECT_TRUE(lines.empty());
  EXPECT_STREQ(GetRes("cmdio_log_file"), "io.log");
  EXPECT_EQ(vOutputFile.stream, nullptr);
}

TEST_F(Log, AUserEventGivesTheNote) {
  kit::test::answer("unknown user event", "OK");
  open(1217, [](kit::Window d) {
    // The number 7 has no meaning to the handler, which posts the note for a user event without
    // looking at its value. The dialog stays open afterwards, so Cancel is still needed.
    kit::send_user_event(d, 7);
    click(d, 2);
  });
  EXPECT_EQ(kit::test::log().back(), "note: unknown user event");
}

}  // namespace
