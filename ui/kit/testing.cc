// The GUI test support and its test main.
#include "ui/kit/testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QScrollBar>
#include <QFileDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "ui/kit/kit_internal.h"

namespace kit::test {

namespace {

// Stands in for the user in GUI tests: it answers the kit's modal boxes, keeps its log and turns
// calls such as click and type into QTest input. main starts the kit with the two hooks installed,
// tests register answers in one shared state, and respond looks them up when a box shows. After
// each test the listener destroys the leftover windows and empties that state.
struct BoxAnswer {
  std::string text, button;
};
struct DialogAnswer {
  int number;
  std::function<void(Window)> drive;
};
struct FileAnswer {
  std::string title, path;
};

struct State {
  Handler task_handler;
  std::vector<BoxAnswer> boxes;
  std::vector<DialogAnswer> dialogs;
  std::vector<FileAnswer> files;
  std::vector<std::string> log;
};

State& state() {
  static State s;
  return s;
}

// Called while the code that opened the box is waiting, so a path that returned without ending the
// box would hang the test. The first registered match wins, and answers are not used up: one
// serves each matching box until reset.
void respond(QWidget* box, const std::string& kind, const std::string& text, int number) {
  State& s = state();
  if (kind == "dialog") {
    // The kit leaves the window handle on the dialog widget as a property.
    Window win = box->property("kit_window").toUInt();
    for (const DialogAnswer& a : s.dialogs)
      if (a.number == number) {
        a.drive(win);
        // A responder that forgets to end the dialog fails the test, and the dialog is destroyed
        // so that the modal call can return.
        if (win_alive(win)) {
          ADD_FAILURE() << "dialog " << number << " \"" << text << "\" left open by its responder";
          win_destroy(win);
        }
        return;
      }
    ADD_FAILURE() << "unanswered dialog " << number << " \"" << text << "\"";
    win_destroy(win);
    return;
  }
  auto* dialog = qobject_cast<QDialog*>(box);
  if (kind == "file") {
    auto* files = qobject_cast<QFileDialog*>(box);
    for (const FileAnswer& a : s.files)
      if (a.title == text && files) {
        if (a.path.empty()) {
          QMetaObject::invokeMethod(files, "reject");
        } else {
          files->selectFile(QString::fromStdString(a.path));
          // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
          QMetaObject::invokeMethod(files, "accept");
        }
        return;
      }
    ADD_FAILURE() << "unanswered file box \"" << text << "\"";
    if (dialog) dialog->reject();
    return;
  }
  // The box's text need only contain the answer's text, but the button caption must be equal. A
  // matched text without such a button fails at once, and later answers are not tried.
  for (const BoxAnswer& a : s.boxes)
    if (text.find(a.text) != std::string::npos) {
      for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (b->text().toStdString() == a.button) {
          QTest::mouseClick(b, Qt::LeftButton);
          return;
        }
      ADD_FAILURE() << kind << " box \"" << text << "\" has no button \"" << a.button << "\"";
      if (dialog) dialog->done(0);
      return;
    }
  ADD_FAILURE() << "unanswered " << kind << " box \"" << text << "\"";
  if (dialog) dialog->done(0);
}

void start(int& argc, char** argv) {
  // The final 0 keeps a platform already set in the environment, so the tests can be run on a real
  // display. It must precede app_init, since Qt reads the variable when the application is
  // created.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  detail::set_modal_hook(respond);
  detail::set_log_hook([](const std::string& line) { state().log.push_back(line); });
  AppConfig config;
  config.app_name = "kit test";
  config.title = "Kit test";
  // The kit gets one fixed handler that looks up the current one at each event, so a test can
  // replace it while the kit is running.
  app_init(argc, argv, config, [](Window win, const Event& ev) {
    if (state().task_handler) state().task_handler(win, ev);
  });
}

// Windows go first, while the answers are still registered, so a box opened by their handlers can
// be answered. Clearing the log afterwards removes what their end wrote, and the last pump runs
// queued events before the next test begins.
void reset() {
  for (Window w : windows())
    if (w != task_window()) win_destroy(w);
  State& s = state();
  s.task_handler = nullptr;
  s.boxes.clear();
  s.dialogs.clear();
  s.files.clear();
  s.log.clear();
  pump_events();
}

class Reset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { reset(); }
};

}  // namespace

// The lambda holds its own share of the record, so it remains valid after the Recorder is gone.
// The event is stored before `also` runs, so events caused from inside `also` follow the one that
// caused them.
Handler Recorder::handler() {
  return [shared = shared_](Window win, const Event& ev) {
    shared->events.push_back(ev);
    if (shared->also) shared->also(win, ev);
  };
}

std::vector<EventKind> Recorder::kinds() const {
  std::vector<EventKind> out;
  for (const Event& e : shared_->events) out.push_back(e.kind);
  return out;
}

int Recorder::count(EventKind kind) const {
  int n = 0;
  for (const Event& e : shared_->events) n += e.kind == kind;
  return n;
}

void set_task_handler(Handler handler) { state().task_handler = std::move(handler); }

void answer(const std::string& text, const std::string& button) { state().boxes.push_back({text, button}); }
void answer_dialog(int number, std::function<void(Window)> drive) {
  state().dialogs.push_back({number, std::move(drive)});
}
void answer_file(const std::string& title, const std::string& path) { state().files.push_back({title, path}); }

const std::vector<std::string>& log() { return state().log; }
void clear_log() { state().log.clear(); }

QWidget* widget(Window win, int id) {
  detail::WinRec* r = detail::rec(win);
  // Scroll bars belong to the window and are not in its controls, so their two ids are handled
  // apart.
  if (r && id == kVScroll) return r->vbar.data();
  if (r && id == kHScroll) return r->hbar.data();
  return detail::control_widget(win, id);
}

QWidget* client(Window win) {
  detail::WinRec* r = detail::rec(win);
  return r ? r->client.data() : nullptr;
}

QWidget* frame(Window win) {
  detail::WinRec* r = detail::rec(win);
  return r ? r->frame.data() : nullptr;
}

QImage canvas(Window win) {
  detail::WinRec* r = detail::rec(win);
  // A copy, so later drawing does not change an image the test holds. A dead window gives a null
  // image.
  return r ? r->canvas.copy() : QImage();
}

void click(Window win, int id) {
  QWidget* w = widget(win, id);
  if (!w) return;
  // Check boxes and radio buttons take clicks on their mark and caption
  // only, not on the rest of their rectangle.
  bool mark = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
  // A null QPoint makes QTest click the widget's centre. For a mark the click is 6 pixels from the
  // left edge at half height.
  QTest::mouseClick(w, Qt::LeftButton, {}, mark ? QPoint(6, w->height() / 2) : QPoint());
}

void type(Window win, int id, const std::string& text) {
  if (QWidget* w = widget(win, id)) {
    // The focus stays here, so a following key() reaches the same widget.
    w->setFocus();
    QTest::keyClicks(w, QString::fromStdString(text));
  }
}

void key(Window win, int key_code) {
  detail::WinRec* r = detail::rec(win);
  if (!r || !r->client) return;
  // The window's own focus widget, whether or not the window is active.
  QWidget* target = r->frame && r->frame->focusWidget() ? r->frame->focusWidget() : r->client.data();
  // Characters above the space and below K_DEL are typed as they are. The space, control codes and
  // named keys go through qt_key_of, and K_HOME and K_END are sent with Ctrl held.
  if (key_code > ' ' && key_code < K_DEL) {
    QTest::keyClick(target, static_cast<char>(key_code));
    return;
  }
  Qt::Key k = Qt::Key(detail::qt_key_of(key_code));
  QTest::keyClick(target, k, key_code == K_HOME || key_code == K_END ? Qt::ControlModifier : Qt::NoModifier);
}

// The row's centre in the list's viewport, scrolled into view; null when
// the control is no list or has no such row.
static QListWidget* row_point(Window win, int id, int row, QPoint& at) {
  auto* list = qobject_cast<QListWidget*>(widget(win, id));
  if (!list || !list->item(row)) return nullptr;
  // Must come before the rectangle is read, because visualItemRect depends on the scroll position.
  // The point is relative to the viewport, so clicks go there and not to the list.
  list->scrollToItem(list->item(row));
  at = list->visualItemRect(list->item(row)).center();
  return list;
}

void click_row(Window win, int id, int row) {
  QPoint at;
  if (QListWidget* list = row_point(win, id, row, at)) QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

void double_click_row(Window win, int id, int row) {
  QPoint at;
  QListWidget* list = row_point(win, id, row, at);
  if (!list) return;
  // A user's double click starts with an ordinary click, so the list sees both.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

bool activate_task() {
  QMainWindow* task = detail::task_frame();
  if (!task) return false;
  task->show();
  task->raise();
  task->activateWindow();
  QApplication::setActiveWindow(task);
  return QTest::qWaitForWindowActive(task);
}

bool wait_until(const std::function<bool()>& done, int ms) { return QTest::qWaitFor(done, ms); }

std::string shot(Window win, const std::string& name) {
  const char* dir = std::getenv("TARN_SCREEN_DIR");
  if (!dir || !*dir) return "";
  std::string path = std::string(dir) + "/" + name + ".png";
  return win_save_image(win, path) ? path : "";
}

}  // namespace kit::test

// Google Test takes its own flags out of argv before Qt sees the rest. The kit is shut down after
// the last test, and the result is kept across that for the exit code.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  kit::test::start(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new kit::test::Reset);
  int code = RUN_ALL_TESTS();
  kit::app_shutdown();
  return code;
}
