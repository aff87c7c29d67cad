// Windows, dialogs, events as recovery points, timers and boxes of the kit.
#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "kernel/error.h"
#include "ui/kit/demo/demo_res.h"
#include "ui/kit/kit.h"
#include "ui/kit/testing.h"

namespace {

using kit::test::Recorder;

// Drives windows, dialogs, timers and standard boxes through the kit's public calls and checks
// which events reach their handlers, mostly with a Recorder that keeps each event. The tests share
// one running kit and the demo resources, which are added once for the suite. An answer to a box
// or modal dialog has to be registered before the call that shows it, because that call does not
// return until the box has ended. Tests that end the process run in a child and are judged by its
// exit code and stderr.
class KitWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { kit::add_resources(demo::table()); }
};

// Waits until the window's first E_UPDATE has come.
void settle(const Recorder& r) {
  // The result is dropped: after the default 5000 ms the test goes on, and its own assertions have
  // to notice the absent E_UPDATE.
  kit::test::wait_until([&] { return r.count(kit::E_UPDATE) > 0; });
}

TEST_F(KitWindow, ANewWindowGetsCreateSizeUpdateAndDestroyLast) {
  Recorder r;
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
  ASSERT_NE(win, kit::kNoWindow);
  settle(r);
  // Read while the window is alive, to be compared with the recorded events after it is gone.
  kit::Rect client = kit::win_client_rect(win);
  kit::win_destroy(win);
  kit::pump_events();
  std::vector<kit::EventKind> kinds = r.kinds();
  // Four is the minimum: create, size, update and destroy. Further sizes or updates are allowed,
  // so the checks below look for the first of each.
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(kinds.front(), kit::E_CREATE);
  auto size = std::find(kinds.begin(), kinds.end(), kit::E_SIZE);
  auto update = std::find(kinds.begin(), kinds.end(), kit::E_UPDATE);
  ASSERT_NE(size, kinds.end());
  EXPECT_LT(size, update);
  // kinds() keeps the order and length of events(), so a position found in one is an index into
  // the other. The first update has to cover the whole client area.
  EXPECT_EQ(r.events()[update - kinds.begin()].rect, client);
  EXPECT_EQ(r.events()[size - kinds.begin()].size.width, client.width());
  EXPECT_EQ(kinds.back(), kit::E_DESTROY);
  EXPECT_EQ(r.count(kit::E_DESTROY), 1);
  EXPECT_FALSE(kit::win_alive(win));
  // A dead handle may still be asked for its title and gives the empty string.
  EXPECT_EQ(kit::win_title(win), "");
  kit::test::shot(kit::task_window(), "kit_window_created");
}

// The handler gets E_USER 1, queues E_USER 2 and then destroys its window. The queued event must
// be dropped, so the count of E_USER stays at 1 and E_DESTROY is the last event.
TEST_F(KitWindow, AHandlerDestroysItsOwnWindowAndGetsNothingAfter) {
  Recorder r;
  r.also([](kit::Window win, const kit::Event& ev) {
    // The E_DESTROY caused below comes through this same function, and the filter keeps it from
    // destroying the window again.
    if (ev.kind != kit::E_USER) return;
    kit::post_user_event(win, 2);
    kit::win_destroy(win);
    // The handle is dead while the handler still runs.
    EXPECT_FALSE(kit::win_alive(win));
    kit::win_set_title(win, "gone");
    // Gives the queued event a chance to arrive while the handler is still on the stack; the wait
    // after send_user_event gives it another once the handler has returned.
    kit::pump_events();
  });
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
  settle(r);
  kit::send_user_event(win, 1);
  QTest::qWait(50);
  EXPECT_EQ(r.kinds().back(), kit::E_DESTROY);
  EXPECT_EQ(r.count(kit::E_USER), 1);
}

TEST_F(KitWindow, AHandlerThatPumpsWhileItsWindowIsClosedRunsClean) {
  Recorder r;
  r.also([](kit::Window win, const kit::Event& ev) {
    // The kit only asks; the window goes away because the handler destroys it here, nested inside
    // the E_USER call that is pumping.
    if (ev.kind == kit::E_CLOSE) kit::win_destroy(win);
    if (ev.kind != kit::E_USER) return;
    // The user closes the window while the handler waits for events.
    QWidget* frame = kit::test::frame(win);
    // A zero timer fires only when events are processed, so the close happens inside the pump loop
    // below and not at once. With the frame as its context, Qt drops the call if the frame is
    // deleted first.
    QTimer::singleShot(0, frame, [frame] { frame->close(); });
    for (int i = 0; i < 5; ++i) {
      kit::pump_events();
      QTest::qWait(10);
    }
    // The window is already dead here. Both calls must leave no trace, which the exact event list
    // at the end confirms.
    kit::win_invalidate(win);
    kit::draw_rect(win, {0, 0, 10, 10});
  });
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
  settle(r);
  // Drops the events of creation, so that the whole list can be compared at the end.
  r.clear();
  kit::send_user_event(win, 1);
  QTest::qWait(50);
  EXPECT_EQ(r.kinds(), (std::vector<kit::EventKind>{kit::E_USER, kit::E_CLOSE, kit::E_DESTROY}));
  EXPECT_FALSE(kit::win_alive(win));
}

// The ids sent are 1, 3, 2, 3. The first 3 proves delivery goes on after a UserError, the second
// after bad_alloc, so after_throw ends at 2. The log has one line because the UserError opens no
// box.
TEST_F(KitWindow, AUserErrorEndsTheEventAndTheNextIsDelivered) {
  Recorder r;
  int after_throw = 0;
  r.also([&](kit::Window, const kit::Event& ev) {
    if (ev.kind != kit::E_USER) return;
    if (ev.user.id == 1) throw UserError();
    if (ev.user.id == 2) throw std::bad_alloc();
    ++after_throw;
  });
  // Without this answer the responder would report the error box as unanswered and fail the test.
  kit::test::answer("Out of memory", "OK");
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
  kit::send_user_event(win, 1);
  kit::send_user_event(win, 3);
  kit::send_user_event(win, 2);
  kit::send_user_event(win, 3);
  EXPECT_EQ(after_throw, 2);
  EXPECT_EQ(kit::test::log(), (std::vector<std::string>{"error: Out of memory"}));
  EXPECT_TRUE(kit::win_alive(win));
}

TEST_F(KitWindow, AnyOtherExceptionEndsTheProgramThroughTheFatalBox) {
  // The threadsafe style runs the test program again for the child instead of going on from a bare
  // fork, so the child starts its own kit in main.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        kit::test::answer("broken invariant", "OK");
        kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, [](kit::Window, const kit::Event& ev) {
          // Neither a UserError nor bad_alloc, so it takes the fatal path. Exit code 1 shows that
          // the kit ended the process; code 7 would mean that send_user_event had returned.
          if (ev.kind == kit::E_USER) throw std::runtime_error("broken invariant");
        });
        kit::send_user_event(win, 1);
        std::exit(7);
      },
      ::testing::ExitedWithCode(1), "broken invariant");
}

TEST_F(KitWindow, QuitAsksTheTaskWindowAndExitEndsEveryWindowFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A refused query changes nothing; an allowed one destroys every window.
  EXPECT_EXIT(
      {
        bool allow = false;
        kit::test::set_task_handler([&](kit::Window, const kit::Event& ev) {
          // The first app_quit finds allow false, so nobody permits the quit and both windows must
          // survive, else the child exits with 3. The second is permitted and must leave neither
          // alive, else the code is 4.
          if (ev.kind == kit::E_QUIT && ev.query && allow) kit::app_allow_quit();
          if (ev.kind == kit::E_DESTROY) std::fprintf(stderr, "task destroyed\n");
        });
        kit::Window child = kit::win_create_res(demo::kWindow, kit::kNoWindow, [](kit::Window, const kit::Event& ev) {
          // No newline here, so the two messages join on one line and the expected text also
          // proves that the child window goes before the task window.
          if (ev.kind == kit::E_DESTROY) std::fprintf(stderr, "child destroyed, ");
        });
        kit::app_quit(true);
        if (!kit::win_alive(child) || !kit::win_alive(kit::task_window())) std::exit(3);
        allow = true;
        kit::app_quit(true);
        std::exit(kit::win_alive(child) || kit::win_alive(kit::task_window()) ? 4 : 0);
      },
      ::testing::ExitedWithCode(0), "child destroyed, task destroyed");
  // app_exit needs no permission: no handler here calls app_allow_quit, yet the window still gets
  // its E_DESTROY and the given code 5 becomes the exit code.
  EXPECT_EXIT(
      {
        kit::win_create_res(demo::kWindow, kit::kNoWindow, [](kit::Window, const kit::Event& ev) {
          if (ev.kind == kit::E_DESTROY) std::fprintf(stderr, "child destroyed\n");
        });
        kit::app_exit(5);
      },
      ::testing::ExitedWithCode(5), "child destroyed");
}

TEST_F(KitWindow, ATimerTicksUntilDestroyedNeverAfter) {
  Recorder r;
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
  int timer = kit::timer_create(win, 100);
  ASSERT_NE(timer, 0);
  ASSERT_TRUE(kit::test::wait_until([&] { return r.count(kit::E_TIMER) >= 3; }));
  kit::timer_destroy(timer);
  int ticks = r.count(kit::E_TIMER);
  // 350 ms is more than three periods of the 100 ms timer, so one still running would show.
  QTest::qWait(350);
  EXPECT_EQ(r.count(kit::E_TIMER), ticks);
  for (const kit::Event& e : r.events())
    if (e.kind == kit::E_TIMER) EXPECT_EQ(e.timer_id, timer);
  // A masked timer event is not delivered; the window's timers die with it.
  int second = kit::timer_create(win, 20);
  // Clears just the timer's bit. The 100 ms wait spans about five periods of the 20 ms timer, and
  // none may be recorded.
  kit::win_set_event_mask(win, kit::kAllEvents & ~kit::event_bit(kit::E_TIMER));
  QTest::qWait(100);
  EXPECT_EQ(r.count(kit::E_TIMER), ticks);
  // The mask is opened again before the window is destroyed, so that the silence afterwards comes
  // from the timer's end and not from the mask.
  kit::win_set_event_mask(win, kit::kAllEvents);
  kit::win_destroy(win);
  QTest::qWait(100);
  EXPECT_EQ(r.count(kit::E_TIMER), ticks);
  // The timer has already died with its window; destroying its id once more has to be harmless.
  kit::timer_destroy(second);
}

TEST_F(KitWindow, AskGivesTheNumberOfTheButtonAnswered) {
  // Part of the text is enough to match. Buttons count from 1 in argument order, so "Exit" gives 2
  // and "Cancel" gives 1, while the log keeps the full text.
  kit::test::answer("Do you really want to exit?", "Exit");
  EXPECT_EQ(kit::post_ask("Cancel", "Exit", "Busy executing. Do you really want to exit?"), 2);
  kit::test::answer("Keep going?", "Cancel");
  EXPECT_EQ(kit::post_ask("Cancel", "Exit", "Keep going?"), 1);
  kit::beep();
  EXPECT_EQ(kit::test::log(), (std::vector<std::string>{"ask: Busy executing. Do you really want to exit?",
                                                        "ask: Keep going?", "beep"}));
}

TEST_F(KitWindow, AnUnansweredBoxFailsTheTestWithItsText) {
  // The macro catches the failure that the responder adds and checks its text, so the outer test
  // passes only if that failure happened.
  EXPECT_NONFATAL_FAILURE(kit::post_note("Nobody answers this note"), "Nobody answers this note");
  EXPECT_NONFATAL_FAILURE(kit::post_ask("Yes", "No", "Nobody answers this question"), "Nobody answers this question");
}

TEST_F(KitWindow, FileBoxesGiveTheChosenDirectoryAndName) {
  QTemporaryDir dir;
  std::string path = dir.path().toStdString();
  // Creates an empty file for the open box to choose; the temporary QFile closes it at the end of
  // the statement.
  QFile(QString::fromStdString(path + "/prog.abs")).open(QIODevice::WriteOnly);
  kit::test::answer_file("Find Application", path + "/prog.abs");
  kit::test::answer_file("Save Macro File", "");
  kit::FileSpec spec{path, "", "abs"};
  EXPECT_EQ(kit::post_file_open(spec, "Find Application"), kit::FileResult::Ok);
  // The chosen path comes back split into directory and name in the same spec that supplied the
  // starting directory.
  EXPECT_EQ(spec.dir, path);
  EXPECT_EQ(spec.name, "prog.abs");
  kit::FileSpec save{path, "", "mac"};
  EXPECT_EQ(kit::post_file_save(save, "Save Macro File"), kit::FileResult::Cancel);
  EXPECT_EQ(kit::default_dir(), QDir::currentPath().toStdString());
}

TEST_F(KitWindow, HelpShowsTheFileAtItsAnchorInOneWindow) {
  QTemporaryDir dir;
  QString file = dir.path() + "/tarnwin.html";
  QFile html(file);
  ASSERT_TRUE(html.open(QIODevice::WriteOnly));
  html.write("<h1 id=\"t513\">Command window</h1><p>Type a command.</p><h1 id=\"t700\">Streams</h1>");
  html.close();
  // Finds the help window among Qt's top-level widgets; the lambda is called anew for each check,
  // so a second browser would be noticed.
  auto browsers = [] {
    std::vector<QTextBrowser*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QTextBrowser*>(w)) out.push_back(b);
    return out;
  };
  kit::show_help(file.toStdString(), "t513");
  kit::show_help(file.toStdString(), "t700");
  ASSERT_EQ(browsers().size(), 1u);
  EXPECT_EQ(browsers().front()->source().fragment(), "t700");
  EXPECT_TRUE(browsers().front()->toPlainText().contains("Type a command."));
  // A missing file is reported inside the same browser and not in a box, so no answer is
  // registered for it.
  kit::show_help(dir.path().toStdString() + "/missing.html", "");
  EXPECT_TRUE(browsers().front()->toPlainText().startsWith("Help file not found"));
  EXPECT_EQ(kit::test::log().front(), "help: " + file.toStdString() + "#t513");
  browsers().front()->hide();
}

// Passed to the dialog as its data pointer, so it must outlive the dialog. The name goes in at
// E_CREATE and comes back only through OK; closing or cancelling leaves it as it was.
struct DialogRequest {
  std::string name;
  bool ok = false;
  std::vector<std::string> trace;
};

void dialog_handler(kit::Window win, const kit::Event& ev) {
  auto* req = static_cast<DialogRequest*>(kit::win_data(win));
  if (ev.kind == kit::E_CREATE) kit::ctl_set_text(win, demo::kName, req->name);
  if (ev.kind == kit::E_CLOSE) kit::win_destroy(win);
  if (ev.kind != kit::E_CONTROL) return;
  switch (ev.ctl.id) {
    case demo::kOk:
      // The text is read before win_destroy, because the controls go with the window.
      req->name = kit::ctl_text(win, demo::kName);
      req->ok = true;
      req->trace.push_back("OK clicked");
      kit::win_destroy(win);
      break;
    case demo::kCancel:
      kit::win_destroy(win);
      break;
    case demo::kCheck:
      // A click alone does not change the mark; the handler inverts it. One click on a clear box
      // therefore leaves it checked.
      kit::ctl_check(win, demo::kCheck, !kit::ctl_checked(win, demo::kCheck));
      break;
    case demo::kRadioA:
    case demo::kRadioB:
      kit::ctl_check_radio(win, ev.ctl.id, {demo::kRadioA, demo::kRadioB});
      break;
    default:
      break;
  }
}

TEST_F(KitWindow, AModalDialogReturnsOnlyAfterItsOkAModelessOneAtOnce) {
  DialogRequest req;
  req.name = "old";
  bool checked = false, radio_b = false;
  // The responder runs while dlg_create_res is still waiting, which the trace proves: "responder",
  // "OK clicked", and only then "returned".
  kit::test::answer_dialog(demo::kDialog, [&](kit::Window dlg) {
    req.trace.push_back("responder");
    EXPECT_EQ(kit::ctl_text(dlg, demo::kName), "old");
    kit::test::click(dlg, demo::kCheck);
    kit::test::click(dlg, demo::kRadioA);
    kit::test::click(dlg, demo::kRadioB);
    checked = kit::ctl_checked(dlg, demo::kCheck);
    radio_b = kit::ctl_checked(dlg, demo::kRadioB) && !kit::ctl_checked(dlg, demo::kRadioA);
    kit::test::shot(dlg, "kit_modal_dialog");
    // Emptied first because typing adds to the text already there; the modeless dialog below shows
    // this, where "x" becomes "xtyped".
    kit::ctl_set_text(dlg, demo::kName, "");
    kit::test::type(dlg, demo::kName, "new name");
    kit::test::click(dlg, demo::kOk);
  });
  kit::Window dlg = kit::dlg_create_res(kit::Modality::Modal, demo::kDialog, dialog_handler, &req);
  req.trace.push_back("returned");
  // The handle returned is a real one although its dialog is already dead.
  EXPECT_NE(dlg, kit::kNoWindow);
  EXPECT_FALSE(kit::win_alive(dlg));
  EXPECT_TRUE(req.ok);
  EXPECT_EQ(req.name, "new name");
  EXPECT_TRUE(checked);
  EXPECT_TRUE(radio_b);
  EXPECT_EQ(req.trace, (std::vector<std::string>{"responder", "OK clicked", "returned"}));

  DialogRequest modeless;
  modeless.name = "x";
  kit::Window open = kit::dlg_create_res(kit::Modality::Modeless, demo::kDialog, dialog_handler, &modeless);
  EXPECT_TRUE(kit::win_alive(open));
  EXPECT_FALSE(modeless.ok);
  // Enter in the edit presses the default button.
  kit::test::type(open, demo::kName, "typed");
  // Goes to the widget that has the focus in the dialog, which is the edit that type() has just
  // focused.
  kit::test::key(open, kit::K_ENTER);
  EXPECT_TRUE(modeless.ok);
  EXPECT_EQ(modeless.name, "xtyped");
  EXPECT_FALSE(kit::win_alive(open));
  // A resource that is a plain window and not a dialog is refused, with no box shown.
  EXPECT_EQ(kit::dlg_create_res(kit::Modality::Modal, demo::kWindow, dialog_handler), kit::kNoWindow);
}

TEST_F(KitWindow, ComboBoxesAndMultiLineEdits) {
  Recorder r;
  kit::Window dlg = kit::dlg_create_res(kit::Modality::Modeless, demo::kDialog, r.handler());
  kit::list_add_all(dlg, demo::kCombo, {"COM1", "COM2", "COM3"});
  // The edit field accepts text that is not in the list. Selecting row 1, counted from 0, then
  // replaces it with "COM2".
  kit::ctl_set_text(dlg, demo::kCombo, "COM9");
  EXPECT_EQ(kit::ctl_text(dlg, demo::kCombo), "COM9");
  kit::list_select(dlg, demo::kCombo, 1, true);
  EXPECT_EQ(kit::ctl_text(dlg, demo::kCombo), "COM2");
  EXPECT_EQ(kit::list_selected(dlg, demo::kCombo), (std::vector<int>{1}));
  kit::list_clear(dlg, demo::kCombo);
  EXPECT_EQ(kit::list_count(dlg, demo::kCombo), 0);
  EXPECT_EQ(kit::ctl_text(dlg, demo::kCombo), "COM2");  // the edit field keeps its text
  kit::ctl_set_text(dlg, demo::kMulti, "first line\nsecond line");
  kit::edit_caret_to(dlg, demo::kMulti, false);
  kit::test::type(dlg, demo::kMulti, "> ");
  EXPECT_EQ(kit::ctl_text(dlg, demo::kMulti), "> first line\nsecond line");
  int texts = 0;
  for (const kit::Event& e : r.events())
    texts += e.kind == kit::E_CONTROL && e.ctl.id == demo::kMulti && e.ctl.action == kit::CtlAction::Text;
  EXPECT_EQ(texts, 2);  // the two typed characters, not the program's text
  EXPECT_EQ(kit::ctl_text(dlg, demo::kCentred), "Centred text");
  kit::test::shot(dlg, "kit_dialog_controls");
  kit::win_destroy(dlg);
}

TEST_F(KitWindow, AnUnansweredDialogFailsTheTestAndIsClosed) {
  static DialogRequest req;
  // Nothing is registered for dialog 20, so the responder adds the failure and destroys the
  // dialog, which lets the modal call return.
  EXPECT_NONFATAL_FAILURE(kit::dlg_create_res(kit::Modality::Modal, demo::kDialog, dialog_handler, &req),
                          "unanswered dialog 20 \"Demo Dialog\"");
}

TEST_F(KitWindow, GeometryTitleDataAndCursor) {
  int datum = 5;
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, nullptr, &datum);
  EXPECT_EQ(kit::win_data(win), &datum);
  EXPECT_EQ(kit::win_resource(win), demo::kWindow);
  // The order is top, left, bottom, right, so the window is 300 wide and 200 high. The client must
  // be narrower than 300 by the frame, but still wider than 250.
  kit::win_move(win, {20, 30, 220, 330});
  EXPECT_EQ(kit::win_outer_rect(win), (kit::Rect{20, 30, 220, 330}));
  kit::Rect client = kit::win_client_rect(win);
  EXPECT_GT(client.width(), 250);
  EXPECT_LT(client.width(), 300);
  kit::win_set_title(win, "SIO Stream: 3");
  EXPECT_EQ(kit::win_title(win), "SIO Stream: 3");
  kit::win_set_cursor(win, kit::Cursor::Wait);
  EXPECT_EQ(kit::test::log(), (std::vector<std::string>{"title: 10: SIO Stream: 3", "cursor: 10: wait"}));
  // The task window's size is its desktop area's.
  Recorder task;
  kit::test::set_task_handler(task.handler());
  kit::Rect task_outer = kit::win_outer_rect(kit::task_window());
  kit::win_move(kit::task_window(), {task_outer.top, task_outer.left, task_outer.bottom, task_outer.right + 20});
  ASSERT_TRUE(kit::test::wait_until([&] { return task.count(kit::E_SIZE) > 0; }));
  EXPECT_EQ(task.events().back().size.width, kit::win_client_rect(kit::task_window()).width());
  // The task window outlives the test, so its old size is put back for the tests that follow.
  kit::win_move(kit::task_window(), task_outer);
  kit::win_minimize(win);
  EXPECT_TRUE(kit::win_minimized(win));
  kit::win_restore_no_activate(win);
  EXPECT_FALSE(kit::win_minimized(win));
}

}  // namespace
