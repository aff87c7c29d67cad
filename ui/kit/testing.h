// Test support for the GUI: a kit on the offscreen platform with a task
// window "Kit test", a responder that answers every standard box, file box
// and modal dialog (an unanswered one fails the test at once with its text
// and is closed, so nothing hangs), a log of boxes, beeps, titles and
// cursors, the widgets behind controls and screenshots. Link tarn_kit_test
// (which brings its own main: the kit starts before the first test, and
// after each test every window but the task window is destroyed and the
// answers and the log are cleared).
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/kit/kit.h"

namespace kit::test {

// Records the events of the windows it is the handler of; the function
// given to `also` runs after each is recorded. Copies share one record,
// which lives as long as any window that has the handler.
class Recorder {
 public:
  void also(std::function<void(Window, const Event&)> then) { shared_->also = std::move(then); }
  Handler handler();
  const std::vector<Event>& events() const { return shared_->events; }
  std::vector<EventKind> kinds() const;
  int count(EventKind kind) const;
  void clear() { shared_->events.clear(); }

 private:
  struct Shared {
    std::vector<Event> events;
    std::function<void(Window, const Event&)> also;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

// The task window's handler for the running test (none by default).
void set_task_handler(Handler handler);

// A box whose text contains `text` is answered with the button `button`.
void answer(const std::string& text, const std::string& button);
// A modal dialog of resource `number` is handed to `drive`, which works its
// controls (click, type) and must end it (its OK or Cancel).
void answer_dialog(int number, std::function<void(Window dialog)> drive);
// A file box whose title is `title` gets `path` (empty: Cancel).
void answer_file(const std::string& title, const std::string& path);

// "note: TEXT", "error: TEXT", "ask: TEXT", "fatal: TEXT", "beep",
// "title: NUMBER: TEXT", "cursor: NUMBER: wait|arrow", "help: FILE#ANCHOR",
// "file open: TITLE", in the order they happened.
const std::vector<std::string>& log();
void clear_log();

QWidget* widget(Window win, int id);  // the control's widget (kVScroll, kHScroll: the window's bars)
QWidget* client(Window win);          // the window's canvas widget
QWidget* frame(Window win);           // the window's frame
QImage canvas(Window win);            // what has been drawn

// Input through QTest, as a user gives it.
void click(Window win, int id);
void type(Window win, int id, const std::string& text);
void key(Window win, int key_code);  // a kit::Key or a character, to the window
void double_click_row(Window win, int id, int row);
// A click on a list row (in a list of several lines it toggles the row).
void click_row(Window win, int id, int row);
// Brings the task window up and waits until it is active (shortcuts need
// an active window); false when it does not become active.
bool activate_task();

// Processes events until `done` holds or `ms` pass; the last value of done.
bool wait_until(const std::function<bool()>& done, int ms = 5000);

// Writes a PNG of the window into $TARN_SCREEN_DIR as NAME.png; the path
// written, empty when the variable is not set or the write failed.
std::string shot(Window win, const std::string& name);

}  // namespace kit::test
