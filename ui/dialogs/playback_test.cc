// Playback: the lines of each kind and state, what is stored, and a file
// that cannot be read.
#include "ui/dialogs/playback.h"

#include "ui/dialogs/common.h"
#include "ui/dialogs/dialog_testing.h"

namespace {

using kit::test::click;
using kit::test::type;

// Covers both prefixes and the names that need quotes: a blank and a ';' each force them, while a
// plain name, with or without an extension, goes in bare.
TEST(PlaybackLine, ContinuousOrNotAndQuotedNames) {
  struct Row {
    const char* file;
    bool continuous;
    const char* line;
  } rows[] = {
      {"demo.cmd", true, "<demo.cmd"},
      {"demo.cmd", false, "<<demo.cmd"},
      {"my demo.cmd", false, "<<\"my demo.cmd\""},
      {"a;b", true, "<\"a;b\""},
      {"c", true, "<c"},
  };
  for (const Row& r : rows) EXPECT_EQ(gui::playback_line(r.file, r.continuous), r.line) << r.file;
}

class Playback : public DialogTest {};

// Runs the dialog four times over the same settings, so each run depends on what the earlier ones
// stored. The drive callback is set up before invoke, because the modal dialog holds invoke until
// it closes.
TEST_F(Playback, ExecuteSetupAndAMissingFile) {
  write("demo.cmd", "echo played\n");
  gui::CommandRecord record{kit::kNoWindow, 1204};
  drive(103, [](kit::Window d) {
    EXPECT_EQ(kit::win_title(d), "Pervane Playback");
    EXPECT_TRUE(kit::ctl_checked(d, 7));  // the default
    type(d, 6, "demo.cmd");
    click(d, 1);
  });
  gui::invoke(103, &record);
  EXPECT_EQ(lines, (std::vector<std::string>{"run: <demo.cmd"}));
  EXPECT_STREQ(GetRes("pvnpback_file"), "demo.cmd");
  EXPECT_STREQ(GetRes("pvnpback_continuous"), "TRUE");
  EXPECT_STREQ(GetRes("pvnpback_autostart"), "FALSE");

  lines.clear();
  // The file name is not typed again: it comes back from the settings. Clicking 7 turns continuous
  // off, which changes "<" to "<<", and clicking 8 turns autostart on.
  drive(103, [](kit::Window d) {
    EXPECT_TRUE(kit::ctl_checked(d, 7));
    click(d, 7);
    click(d, 8);
    click(d, 1);
  });
  gui::invoke(103, &record);
  EXPECT_EQ(lines, (std::vector<std::string>{"run: <<demo.cmd"}));
  EXPECT_STREQ(GetRes("pvnpback_autostart"), "TRUE");

  // Setup stores a missing file unasked; Execute then refuses it and stays.
  lines.clear();
  // Command 1205 switches to the emulator's keys, so the debugger's values stored above play no
  // part.
  gui::CommandRecord emulator{kit::kNoWindow, 1205};
  drive(103, [](kit::Window d) {
    EXPECT_EQ(kit::win_title(d), "Emulator Playback");
    kit::ctl_set_text(d, 6, "missing.cmd");
    click(d, 9);
  });
  gui::invoke(103, &emulator);
  EXPECT_STREQ(GetRes("emupback_file"), "missing.cmd");
  bool stayed = false;
  // Whether the window survived is noted between the refused Execute and the Cancel; without that
  // Cancel the dialog would stay open and invoke would not return.
  drive(103, [&stayed](kit::Window d) {
    EXPECT_EQ(kit::ctl_text(d, 6), "missing.cmd");
    click(d, 1);
    stayed = kit::win_alive(d);
    click(d, 2);
  });
  // The reply to the error box is prepared before invoke, since the box comes up while the dialog
  // is running.
  kit::test::answer("is not readable", "OK");
  gui::invoke(103, &emulator);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(kit::test::log().back(), "error: File 'missing.cmd' is not readable");
}

}  // namespace
