// Every dialog: an unknown control id gives the box with the dialog's
// name, and a picture of each goes to the build tree.
#include "ui/dialogs/dialog_testing.h"
#include "kernel/macros.h"
#include "ui/dialogs/edit.h"
#include "ui/registry.h"

namespace {

// The tests share one way in: open builds the argument that fits the dialog number, and the test's
// callback works the window and must also close it.
class Dialogs : public DialogTest {
 protected:
  // Opens `number` through invoke with a fitting argument; `fn` works it.
  void open(int number, std::function<void(kit::Window)> fn) {
    // The callback goes in before invoke, since a modal dialog such as 108 keeps invoke from
    // returning until it is closed.
    drive(number, std::move(fn));
    gui::CommandRecord record{kit::kNoWindow, number == 103 ? 1204 : 1215};
    gui::EditRequest request;
    request.title = "New Macro";
    request.label = "Macro name:";
    request.is_new = true;
    // 103 and 106 take the command record, 108 the edit request and other numbers a wrapped
    // window. Record and request live in this stack frame, so the dialog must be gone before open
    // returns.
    void* argument = number == 103 || number == 106 ? static_cast<void*>(&record)
                     : number == 108                ? static_cast<void*>(&request)
                                                    : gui::window_argument(kit::kNoWindow);
    gui::invoke(number, argument);
  }
};

TEST_F(Dialogs, AnUnknownControlNamesTheDialog) {
  const struct {
    int number;
    const char* name;
  } rows[] = {{101, "D_LOAD_PROGRAM"}, {103, "D_PLAYBACK"},     {106, "D_LOG"},    {147, "D_BUFFER_SETUP"},
              {149, "D_STARTUP_OPTS"}, {107, "D_UDFS_DEF"},     {108, "D_EDIT"},   {127, "D_ASSERT"}};
  kit::test::answer("Unrecognized control", "OK");
  for (const auto& r : rows) {
    kit::test::clear_log();
    // Id 99 lies outside the controls of these dialogs (108, for one, uses 1 to 7), so the event
    // ends in the handler's default branch.
    open(r.number, [](kit::Window d) {
      kit::Event ev;
      ev.kind = kit::E_CONTROL;
      ev.ctl.id = 99;
      kit::send_event(d, ev);
      // The error box does not close the dialog, so the callback does.
      kit::win_destroy(d);
    });
    // The error has to be the newest log line; row 108 expects it to end in "D_EDIT" with the
    // quotes.
    EXPECT_EQ(kit::test::log().back(), std::string("error: Unrecognized control in \"") + r.name + "\"") << r.number;
  }
  // Source Window Setup ignores what it does not know.
  kit::test::clear_log();
  open(519, [](kit::Window d) {
    kit::Event ev;
    ev.kind = kit::E_CONTROL;
    ev.ctl.id = 99;
    kit::send_event(d, ev);
    kit::win_destroy(d);
  });
  for (const std::string& line : kit::test::log()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

// Both halves of the editor's opening check are hit: a new entry with an empty label, then an
// existing entry that has a label but no name.
TEST_F(Dialogs, TheEditorRefusesARequestWithoutLabelOrName) {
  kit::test::answer("illegal document structure", "OK");
  for (bool is_new : {true, false}) {
    gui::EditRequest request;
    request.label = is_new ? "" : "Macro name:";
    request.is_new = is_new;
    kit::test::clear_log();
    // This calls invoke without a callback, because the editor destroys itself while handling its
    // create event and leaves no window to work.
    gui::invoke(108, &request);
    EXPECT_EQ(kit::test::log().back(), "error: Edit Dialog called with illegal document structure");
    // Only a successful OK sets accepted, so it keeps its initial false.
    EXPECT_FALSE(request.accepted);
  }
}

TEST_F(Dialogs, Pictures) {
  DefineMacro("m1", "echo 1\necho 2");
  DefineRes("record_file", "rec.cmd");
  for (int number : {101, 103, 106, 107, 108, 127, 147, 149, 519})
    open(number, [number](kit::Window d) {
      // The picture is taken while the window still exists, under a name such as "dialog_101".
      // Nothing is compared afterwards.
      kit::test::shot(d, "dialog_" + std::to_string(number));
      kit::win_destroy(d);
    });
}

}  // namespace
