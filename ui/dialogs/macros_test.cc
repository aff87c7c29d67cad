// Macro Definitions and the editor: the lines of an apply, the macro-file
// reader, and the dialogs worked through New, Edit, Delete, Load and Save.
#include "ui/dialogs/macros.h"

#include "kernel/executor.h"
#include "kernel/macros.h"
#include "ui/dialogs/dialog_testing.h"
#include "ui/dialogs/edit.h"

namespace {

using kit::test::click;
using kit::test::type;

// The last two values of a record are changed and exists. So m2, unchanged, sends nothing, while
// m1 and m4 get the "!" and m0 and m3 do not. In m3 the backslash is doubled and the tab becomes a
// blank. The unset line leads, although deleted is the second argument.
TEST(MacroLines, SetAndUnset) {
  std::vector<gui::MacroEdit> work = {
      {"m0", "echo \"x\"", {}, true, false},
      {"m1", "echo 2", {}, true, true},
      {"m2", "kept", {}, false, true},
      {"m3", "a\\b\tc", {}, true, false},
      {"m4", "", {}, true, true},
  };
  std::vector<gui::MacroEdit> deleted = {{"gone", "x", {}, false, true}};
  EXPECT_EQ(gui::macro_apply_lines(work, deleted),
            (std::vector<std::string>{"unset gone!", "set m0 \"echo \\\"x\\\"\"", "set m1! \"echo 2\"",
                                      "set m3 \"a\\\\b c\"", "set m4! \"\""}));
}

// An unclosed quote is accepted and the body runs to the end of the line. A bare set, an unquoted
// body and setx are refused.
TEST(MacroLines, FileLinesReadAsSetReadsThem) {
  struct Row {
    const char* line;
    bool ok;
    const char* name;
    const char* body;
  } rows[] = {
      {"set a \"x\"", true, "a", "x"},
      {"  set\tb  \"echo 1; echo 2\"", true, "b", "echo 1; echo 2"},
      {"set c \"open", true, "c", "open"},
      {"set q \"say \\\"hi\\\" \\\\ end\"", true, "q", "say \"hi\" \\ end"},
      {"set e \"\"", true, "e", ""},
      {"set t \"a\\tb\"", true, "t", "a\tb"},
      {"bogus", false, "", ""},
      {"set", false, "", ""},
      {"set a x", false, "", ""},
      {"setx a \"x\"", false, "", ""},
  };
  for (const Row& r : rows) {
    std::string name, body;
    ASSERT_EQ(gui::parse_macro_line(r.line, name, body), r.ok) << r.line;
    // For a refused line the name and body are left unchecked, as they may be half filled.
    if (!r.ok) continue;
    EXPECT_EQ(name, r.name) << r.line;
    EXPECT_EQ(body, r.body) << r.line;
  }
}

// The label goes into the messages as it stands, which is why the first one reads "No Macro name:
// name supplied". An empty string means that the entry is accepted.
TEST(EditRefusal, MessagesNameTheLabel) {
  gui::EditRequest r;
  r.label = "Macro name:";
  r.is_new = true;
  r.name_taken = [](kit::Window, const std::string& name) { return name == "m1"; };
  EXPECT_EQ(gui::edit_refusal(r, "", "x"), "No Macro name: name supplied");
  EXPECT_EQ(gui::edit_refusal(r, "m1", "x"), "Macro name: m1, already defined\nChange name");
  EXPECT_EQ(gui::edit_refusal(r, "m2", ""), "Command field is empty\nEnter a command or Cancel");
  EXPECT_EQ(gui::edit_refusal(r, "m2", "x"), "");
  // When an existing macro is edited the name is not checked, so even an empty one passes.
  r.is_new = false;
  EXPECT_EQ(gui::edit_refusal(r, "", "x"), "");
}

class Macros : public DialogTest {
 protected:
  void open() { gui::invoke(107, gui::window_argument(kit::kNoWindow)); }
  static std::string body(const char* name) {
    for (const Macro* m = MacroListHead(); m; m = m->next)
      if (std::string(m->name) == name) return m->body;
    return "<none>";
  }
};

TEST_F(Macros, EditNewAndDelete) {
  // The macro must be in the kernel before the dialog opens, since the working copy is made at
  // opening.
  DefineMacro("m1", "echo 1");
  // The editor's script is set before the outer dialog runs, because the Edit click there opens
  // the editor while the outer script is still working.
  drive(108, [](kit::Window e) {
    EXPECT_EQ(kit::win_title(e), "Edit Macro");
    EXPECT_EQ(kit::ctl_text(e, 5), "m1");
    EXPECT_FALSE(kit::ctl_enabled(e, 5));
    kit::ctl_set_text(e, 6, "echo 2");
    click(e, 1);
  });
  drive(107, [](kit::Window d) {
    EXPECT_EQ(kit::list_items(d, 5), (std::vector<std::string>{"m1"}));
    EXPECT_EQ(kit::list_items(d, 6), (std::vector<std::string>{"echo 1"}));
    click(d, 8);
    // The new body shows as soon as the editor closes, but it reaches the kernel with the OK click
    // that follows.
    EXPECT_EQ(kit::list_items(d, 6), (std::vector<std::string>{"echo 2"}));
    click(d, 1);
  });
  open();
  EXPECT_EQ(lines, (std::vector<std::string>{"run: set m1! \"echo 2\""}));
  EXPECT_EQ(body("m1"), "echo 2");

  lines.clear();
  drive(108, [](kit::Window e) {
    EXPECT_EQ(kit::win_title(e), "New Macro");
    EXPECT_EQ(kit::ctl_text(e, 4), "Macro name:");
    type(e, 5, "m0");
    kit::ctl_set_text(e, 6, "echo \"x\"");
    click(e, 1);
  });
  drive(107, [](kit::Window d) {
    click(d, 7);
    // The new m0 sorts before m1, so it takes row 0 and becomes the selected row.
    EXPECT_EQ(kit::list_items(d, 5), (std::vector<std::string>{"m0", "m1"}));
    EXPECT_EQ(kit::list_first_selected(d, 5), 0);
    click(d, 1);
  });
  open();
  // No line goes out for m1: this opening made a fresh copy, in which m1 counts as unchanged.
  EXPECT_EQ(lines, (std::vector<std::string>{"run: set m0 \"echo \\\"x\\\"\""}));
  EXPECT_EQ(body("m0"), "echo \"x\"");

  // Delete then Cancel keeps the macro; Delete then OK unsets it.
  lines.clear();
  // Gives a script that deletes row 1, which is m1 behind m0, and ends with the given button: 2
  // for Cancel, 1 for OK. The list looks the same in both runs; what differs is whether an unset
  // line is sent.
  auto delete_m1 = [](int button) {
    return [button](kit::Window d) {
      kit::list_select(d, 5, 1, true);
      click(d, 9);
      EXPECT_EQ(kit::list_items(d, 5), (std::vector<std::string>{"m0"}));
      click(d, button);
    };
  };
  drive(107, delete_m1(2));
  open();
  EXPECT_EQ(body("m1"), "echo 2");
  EXPECT_TRUE(lines.empty());
  drive(107, delete_m1(1));
  open();
  EXPECT_EQ(lines, (std::vector<std::string>{"run: unset m1!"}));
  EXPECT_EQ(body("m1"), "<none>");
}

TEST_F(Macros, TheEditorRefusesAndStays) {
  DefineMacro("m1", "echo 1");
  int step = 0;
  // Three refused tries in one editor, each correcting the fault of the one before: no name, a
  // name that is taken, no command. The step value shows that the window is still there after the
  // third.
  drive(108, [&step](kit::Window e) {
    click(e, 1);  // no name
    type(e, 5, "m1");
    click(e, 1);  // taken
    kit::ctl_set_text(e, 5, "m2");
    click(e, 1);  // no command
    step = kit::win_alive(e) ? 1 : 0;
    click(e, 2);
  });
  // The answers are queued before the boxes appear, and each is given by a part of the message it
  // belongs to.
  for (const char* box : {"name supplied", "already defined", "Command field is empty"}) kit::test::answer(box, "OK");
  drive(107, [](kit::Window d) {
    click(d, 7);
    click(d, 2);
  });
  open();
  EXPECT_EQ(step, 1);
  std::vector<std::string> want = {"error: No Macro name: name supplied",
                                   "error: Macro name: m1, already defined\nChange name",
                                   "error: Command field is empty\nEnter a command or Cancel"};
  std::vector<std::string> errors;
  // The log can hold other entries as well, so just the error lines are compared, in order.
  for (const std::string& l : kit::test::log())
    if (l.rfind("error: ", 0) == 0) errors.push_back(l);
  EXPECT_EQ(errors, want);
  EXPECT_TRUE(lines.empty());
}

TEST_F(Macros, LoadAFileThenSaveIt) {
  // The first line adds a. The second is refused and the body "x" stays. The third does not parse
  // and ends the reading, so b is not reached although its line is valid.
  write("in.mac", "set a \"x\"\nset a \"y\"\nbogus\nset b \"z\"\n");
  kit::test::answer_file("Open Macro File", dir() + "/in.mac");
  kit::test::answer("Retaining old macro definition", "OK");
  kit::test::answer("Corrupt maco file", "OK");
  std::vector<std::string> names;
  drive(107, [&](kit::Window d) {
    click(d, 16);
    names = kit::list_items(d, 5);
    click(d, 1);
  });
  open();
  EXPECT_EQ(names, (std::vector<std::string>{"a"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"run: set a \"x\""}));
  std::vector<std::string> errors;
  for (const std::string& l : kit::test::log())
    if (l.rfind("error: ", 0) == 0) errors.push_back(l);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "error: Macro: a, already defined\nRetaining old macro definition",
                        "error: Corrupt maco file, stop reading file\n File syntax: set macro_name \"comands\""}));
  EXPECT_EQ(body("a"), "x");
  EXPECT_EQ(body("b"), "<none>");
  // Load put the chosen path into the file field, and OK stored it from there.
  EXPECT_STREQ(GetRes("macro_file"), (dir() + "/in.mac").c_str());

  // Bodies with quotes, backslashes or nothing go out through save and
  // come back unchanged.
  DefineMacro("q", "say \"hi\" \\ end");
  DefineMacro("e", "");
  ExecUserLine("save out.mac");
  // Empties the kernel, so the bodies checked below can have come just from the saved file.
  ClearMacros();
  std::filesystem::rename("out.mac", "in.mac");  // the file box answers in.mac
  drive(107, [](kit::Window d) {
    click(d, 16);
    click(d, 1);
  });
  open();
  EXPECT_EQ(body("q"), "say \"hi\" \\ end");
  EXPECT_EQ(body("e"), "");
  EXPECT_EQ(body("a"), "x");

  // Save onto an existing file asks before it overwrites.
  lines.clear();
  write("answers", "y\n");
  // The overwrite question reads standard input, which now holds a "y". The empty m.mac written
  // next is there so that the question comes up.
  ASSERT_TRUE(std::freopen("answers", "r", stdin));
  write("m.mac", "");
  drive(107, [](kit::Window d) {
    // With a name in the field, Save uses it and opens no file box.
    kit::ctl_set_text(d, 13, "m.mac");
    click(d, 17);
    // The list was read again from the kernel after the save and is in name order. The Cancel that
    // follows does not undo the saved file.
    EXPECT_EQ(kit::list_items(d, 5), (std::vector<std::string>{"a", "e", "q"}));
    click(d, 2);
  });
  open();
  // Nothing was edited, so applying sent no set lines and the save is the one command run.
  EXPECT_EQ(lines, (std::vector<std::string>{"run: save m.mac"}));
  EXPECT_NE(read("m.mac").find("set q \"say \\\"hi\\\" \\\\ end\"\n"), std::string::npos);
}

}  // namespace
