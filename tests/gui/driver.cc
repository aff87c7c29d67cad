// gui_driver: tarnwin's GUI run in process on Qt's offscreen platform,
// worked by actions read from standard input, one a line, and logging what
// it does on standard output. The arguments are tarnwin's.
//
// Actions (each runs once the one before has returned or waits in a modal
// loop; the window is the modal dialog on top, else the active desktop
// window):
//   menu ID             a menu item, as chosen (a greyed one does nothing)
//   key NAME            F1..F12, Enter, Esc, Del, Ins, a character, with
//                       Alt+, Ctrl+ or Shift+ in front
//   type ID TEXT        keys typed into control ID
//   click ID            a click on control ID
//   dclick ID ROW       a double click on row ROW of list ID (-1: the
//                       list's double click with no row selected)
//   answer BUTTON       the next question box is answered with BUTTON
//   close ID|task       asks window ID (resource number) or the task to close
//   wait-idle           waits until no command line and no sequence runs
//   wait-busy           waits until a command line runs
//   wait-dialog N       waits until the modal dialog on top is dialog N
//   wait-playing        waits until a playback file plays
//   sequence            logs "sequence: [playing, ]running|waiting|idle"
//   wait MS             lets MS milliseconds of events pass
//   shot NAME           the task window as $TARN_SCREEN_DIR/NAME.png
//   menu-state ID       logs "menu ID on|off[ checked]"
//   ctl-state ID        logs "ctl ID on|off"
//   text ID             logs "text ID: TEXT"
//   list ID             logs "list ID: LINE|[SELECTED LINE]|…"
//   view ID             logs "view ID: N: FIRST … LAST" of a text view
//   geometry ID         logs "geometry ID: TOP LEFT BOTTOM RIGHT" of window ID
//   active              logs "active: TITLE in TASK TITLE" of the active window
//   setting NAME        logs "setting NAME: VALUE"
//   focus ID            window ID (resource number) becomes the active one
//                       (waits until it is)
//   cells 511           logs "cells 511: A=12* B=00 …" of the register
//                       window, a star after a value in the execution colours
//                       ("none" for no cells)
//   widths 511          logs "widths 511: NAME VALUE" in characters
//   dclick-cell NAME    a double click on register NAME's value (or on the
//                       flag-text part that begins with NAME)
//   probe NAME          logs "probe NAME: #RRGGBB" of the register window's
//                       canvas inside NAME's value, behind its text
//   drag 503 R C R C    a mouse drag in the source window from row R
//                       (a line, or a row of the disassembly list) and
//                       column C to another
//   dclick 503 ROW      a double click on that row of the source window
//   button ID           a click on that button of the source window's bar
//   cursor 503          logs "cursor 503: LINE ADDRESS"
//   rows 503            logs "rows 503: N", the rows of its disassembly list
//   row-colours 503 ROW logs "row-colours 503 ROW: RRGGBB …", the colours inside
//                       the row's right end (its fill, away from the text)
//   keep-canvas 503     keeps what the source window shows; same-canvas
//                       503 logs "canvas 503: same" or "canvas 503: changed"
// Log lines: "run: LINE" (handed to the kernel), "out: LINE" (command
// window), "box error: TEXT", "note: TEXT", "ask: TEXT -> BUTTON",
// "dialog N: TITLE", "title N: TEXT", "cursor N: wait|arrow", "help
// FILE#ANCHOR", "beep", "exit: N". A question without an answer is
// answered with its default button and the run ends with status 3; the
// end of the actions ends it with status 0 (nothing saved), or 3.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <string>
#include <set>
#include <sstream>
#include <unistd.h>

#include "kernel/executor.h"
#include "kernel/settings.h"
#include "ui/app.h"
#include "ui/cmdwin.h"
#include "ui/helpers.h"
#include "ui/kit/kit_internal.h"
#include "ui/registry.h"
#include "ui/windows/register.h"
#include "ui/windows/source.h"

namespace {

std::deque<std::string> actions;
std::deque<std::string> answers;
bool failed = false;
bool ticking = false;
std::chrono::steady_clock::time_point wait_until;
bool waiting = false;
std::chrono::steady_clock::time_point action_start = std::chrono::steady_clock::now();
constexpr int kActionTimeoutMs = 30000;

void out(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string after(const std::string& text, const std::string& prefix) { return text.substr(prefix.size()); }

void log_line(const std::string& line) {
  auto starts = [&](const char* p) { return line.rfind(p, 0) == 0; };
  if (starts("error: ")) {
    out("box " + line);
  } else if (starts("fatal: ")) {
    out("box " + line);
  } else if (starts("ask: ")) {
    // Logged with its answer.
  } else if (starts("title: ") || starts("cursor: ")) {
    std::string rest = line.substr(line.find(": ") + 2);
    out(line.substr(0, line.find(':')) + " " + rest);
  } else if (starts("help: ")) {
    out("help " + after(line, "help: "));
  } else {
    out(line);
  }
}

void respond(QWidget* box, const std::string& kind, const std::string& text, int number) {
  if (kind == "dialog") {
    out("dialog " + std::to_string(number) + ": " + text);
    return;
  }
  std::string button;
  if (kind == "ask") {
    if (answers.empty()) {
      failed = true;
      out("ask: " + text + " -> unanswered");
    } else {
      button = answers.front();
      answers.pop_front();
      out("ask: " + text + " -> " + button);
    }
  }
  QList<QAbstractButton*> buttons = box->findChildren<QAbstractButton*>();
  for (QAbstractButton* b : buttons)
    if (!button.empty() && b->text().toStdString() == button) {
      QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
  if (!button.empty()) {
    failed = true;
    out("box has no button " + button);
  }
  if (auto* d = qobject_cast<QDialog*>(box)) d->done(0);
}

// The window actions go to: the modal dialog on top, else the active
// desktop window, else the command window.
kit::Window target() {
  if (QWidget* modal = QApplication::activeModalWidget()) {
    kit::Window w = modal->property("kit_window").toUInt();
    if (w) return w;
  }
  kit::Window w = kit::focus_topwin();
  if (w && w != kit::task_window()) return w;
  return gui::command_window();
}

QWidget* focus_widget(kit::Window win) {
  kit::detail::WinRec* r = kit::detail::rec(win);
  if (!r) return kit::detail::task_frame();
  if (r->frame && r->frame->focusWidget()) return r->frame->focusWidget();
  return r->client.data();
}

bool parse_key(std::string name, int& key, Qt::KeyboardModifiers& mods) {
  mods = Qt::NoModifier;
  for (auto [prefix, mod] : {std::pair{"Alt+", Qt::AltModifier}, {"Ctrl+", Qt::ControlModifier},
                             {"Shift+", Qt::ShiftModifier}})
    while (name.rfind(prefix, 0) == 0) {
      mods |= mod;
      name = name.substr(std::string(prefix).size());
    }
  if (name.size() > 1 && name[0] == 'F') {
    key = Qt::Key_F1 + std::atoi(name.c_str() + 1) - 1;
    return true;
  }
  if (name == "Up") key = Qt::Key_Up;
  else if (name == "Down") key = Qt::Key_Down;
  else if (name == "PgUp") key = Qt::Key_PageUp;
  else if (name == "PgDn") key = Qt::Key_PageDown;
  else if (name == "Home") key = Qt::Key_Home;
  else if (name == "End") key = Qt::Key_End;
  else if (name == "Enter") key = Qt::Key_Return;
  else if (name == "Esc") key = Qt::Key_Escape;
  else if (name == "Del") key = Qt::Key_Delete;
  else if (name == "Ins") key = Qt::Key_Insert;
  else if (name.size() == 1) key = std::toupper(static_cast<unsigned char>(name[0]));
  else return false;
  return true;
}

QWidget* source_client() {
  kit::detail::WinRec* r = kit::detail::rec(gui::source_window());
  return r ? r->client.data() : nullptr;
}

bool idle() { return !GetBusy() && !gui::command_sequence_running(); }

void activate_task() {
  QMainWindow* task = kit::detail::task_frame();
  if (!task || QApplication::activeModalWidget()) return;
  task->activateWindow();
  QApplication::setActiveWindow(task);
}

// Runs an action; false when it waits (the same action is tried again).
bool perform(const std::string& action) {
  if (std::getenv("GUI_DRIVER_DEBUG")) std::fprintf(stderr, "action: %s\n", action.c_str());
  std::string word = action.substr(0, action.find(' '));
  std::string rest = action.size() > word.size() ? action.substr(word.size() + 1) : "";
  auto id_of = [&]() { return std::atoi(rest.c_str()); };
  auto text_after_id = [&]() {
    size_t sp = rest.find(' ');
    return sp == std::string::npos ? std::string() : rest.substr(sp + 1);
  };
  if (word == "wait-idle") return idle();
  if (word == "wait-busy") return GetBusy() != 0;
  if (word == "wait-dialog") {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && kit::win_resource(modal->property("kit_window").toUInt()) == id_of();
  }
  if (word == "wait-playing") return gui::command_playing_file();
  if (word == "sequence") {
    out(std::string("sequence: ") + (gui::command_playing_file() ? "playing, " : "") +
        (gui::command_sequence_running() ? "running" : gui::command_playing_file() ? "waiting" : "idle"));
    return true;
  }
  if (word == "wait") {
    if (!waiting) {
      waiting = true;
      wait_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(id_of());
    }
    if (std::chrono::steady_clock::now() < wait_until) return false;
    waiting = false;
    return true;
  }
  if (word == "menu") {
    if (!kit::menu_item_enabled(id_of())) out("menu " + rest + " is off");
    kit::detail::dispatch_command(id_of());
  } else if (word == "key") {
    int key;
    Qt::KeyboardModifiers mods;
    if (!parse_key(rest, key, mods)) {
      out("unknown key " + rest);
      failed = true;
      return true;
    }
    activate_task();
    QTest::keyClick(focus_widget(target()), static_cast<Qt::Key>(key), mods);
  } else if (word == "type") {
    kit::Window win = target();
    if (QWidget* w = kit::detail::control_widget(win, id_of())) {
      w->setFocus();
      QTest::keyClicks(w, QString::fromStdString(text_after_id()));
    }
  } else if (word == "click") {
    if (QWidget* w = kit::detail::control_widget(target(), id_of())) QTest::mouseClick(w, Qt::LeftButton);
  } else if ((word == "dclick" || word == "drag") && id_of() == gui::W_SOURCE) {
    QWidget* client = source_client();
    if (!client) return true;
    std::istringstream in(text_after_id());
    long row = 0, row2 = 0;
    int col = 1, col2 = 1;
    in >> row >> col >> row2 >> col2;
    auto at = [](long r, int c) {
      kit::Point p = gui::source_cell_point(r, c);
      return QPoint(p.x, p.y);
    };
    if (word == "dclick") {
      QTest::mouseClick(client, Qt::LeftButton, {}, at(row, 0));
      QTest::mouseDClick(client, Qt::LeftButton, {}, at(row, 0));
    } else {
      QTest::mousePress(client, Qt::LeftButton, {}, at(row, col));
      QTest::mouseMove(client, at(row2, col2));
      QTest::mouseRelease(client, Qt::LeftButton, {}, at(row2, col2));
    }
  } else if (word == "button") {
    QWidget* client = source_client();
    kit::Point p = gui::source_button_point(id_of());
    if (client) QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(p.x, p.y));
  } else if (word == "row-colours" || word == "keep-canvas" || word == "same-canvas") {
    kit::detail::WinRec* r = kit::detail::rec(gui::source_window());
    if (!r) return true;
    static QImage kept;
    if (word == "keep-canvas") {
      kept = r->canvas.copy();
    } else if (word == "same-canvas") {
      out(std::string("canvas 503: ") + (r->canvas == kept ? "same" : "changed"));
    } else {
      long row = std::atol(text_after_id().c_str());
      kit::Point p = gui::source_cell_point(row, 0);
      std::set<QRgb> colours;
      for (int y = p.y - 2; y <= p.y + 2; ++y)
        for (int x = r->canvas.width() - 60; x < r->canvas.width() - 10; ++x)
          colours.insert(r->canvas.pixel(x, y) & 0xFFFFFF);
      std::string line = "row-colours 503 " + text_after_id() + ":";
      for (QRgb c : colours) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06x", unsigned(c));
        line += std::string(" ") + hex;
      }
      out(line);
    }
  } else if (word == "rows") {
    out("rows 503: " + std::to_string(gui::source_row_count()));
  } else if (word == "cursor") {
    out("cursor 503: " + gui::source_cursor_text());
  } else if (word == "dclick") {
    auto* list = qobject_cast<QListWidget*>(kit::detail::control_widget(target(), id_of()));
    int row = std::atoi(text_after_id().c_str());
    if (list && row < 0) {
      list->clearSelection();
      kit::Event ev;
      ev.kind = kit::E_CONTROL;
      ev.ctl.id = id_of();
      ev.ctl.action = kit::CtlAction::Select;
      ev.ctl.double_click = true;
      kit::send_event(target(), ev);
    } else if (list && list->item(row)) {
      QPoint at = list->visualItemRect(list->item(row)).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
  } else if (word == "answer") {
    std::string b = rest;
    if (b.size() >= 2 && b.front() == '"' && b.back() == '"') b = b.substr(1, b.size() - 2);
    answers.push_back(b);
  } else if (word == "close") {
    kit::Window win = rest == "task" ? kit::task_window() : gui::window_of_resource(id_of());
    if (kit::detail::WinRec* r = kit::detail::rec(win))
      if (r->frame) r->frame->close();
  } else if (word == "shot") {
    const char* dir = std::getenv("TARN_SCREEN_DIR");
    if (dir && *dir) {
      QWidget* w = QApplication::activeModalWidget();
      QWidget* f = w ? w : kit::detail::task_frame();
      f->grab().save(QString::fromStdString(std::string(dir) + "/" + rest + ".png"), "PNG");
    }
  } else if (word == "menu-state") {
    out("menu " + rest + (kit::menu_item_enabled(id_of()) ? " on" : " off") +
        (kit::menu_item_checked(id_of()) ? " checked" : ""));
  } else if (word == "ctl-state") {
    out("ctl " + rest + (kit::ctl_enabled(target(), id_of()) ? " on" : " off"));
  } else if (word == "text") {
    out("text " + rest + ": " + kit::ctl_text(target(), id_of()));
  } else if (word == "list") {
    kit::Window win = target();
    std::vector<std::string> items = kit::list_items(win, id_of());
    std::vector<int> sel = kit::list_selected(win, id_of());
    std::string line = "list " + rest + ":";
    for (size_t i = 0; i < items.size(); ++i) {
      bool s = std::find(sel.begin(), sel.end(), static_cast<int>(i)) != sel.end();
      line += (i ? "|" : " ") + (s ? "[" + items[i] + "]" : items[i]);
    }
    out(line);
  } else if (word == "view") {
    kit::Window win = target();
    int n = kit::tx_count(win, id_of());
    out("view " + rest + ": " + std::to_string(n) + ": " + (n ? kit::tx_paragraph(win, id_of(), 0) : "") + " ... " +
        (n ? kit::tx_paragraph(win, id_of(), n - 1) : ""));
  } else if (word == "geometry") {
    kit::Rect r = kit::win_outer_rect(gui::window_of_resource(id_of()));
    out("geometry " + rest + ": " + std::to_string(r.top) + " " + std::to_string(r.left) + " " +
        std::to_string(r.bottom) + " " + std::to_string(r.right));
  } else if (word == "active") {
    out("active: " + kit::win_title(kit::focus_topwin()) + " in " + kit::win_title(kit::task_window()));
  } else if (word == "focus") {
    // Done once the window is the active one: activation takes events.
    kit::Window win = gui::window_of_resource(id_of());
    kit::win_set_focus(win);
    if (win && kit::focus_topwin() != win) return false;
  } else if (word == "cells") {
    std::string cells = gui::register_cells_text();
    out("cells " + rest + ": " + (cells.empty() ? "none" : cells));
  } else if (word == "widths") {
    int name = 0, value = 0;
    gui::register_widths(&name, &value);
    out("widths " + rest + ": " + std::to_string(name) + " " + std::to_string(value));
  } else if (word == "dclick-cell" || word == "probe") {
    kit::Rect r;
    kit::Window win = gui::window_of_resource(gui::W_REGISTER);
    kit::detail::WinRec* rec = kit::detail::rec(win);
    if (!rec || !gui::register_value_rect(rest, &r)) {
      out("no register cell " + rest);
      failed = true;
      return true;
    }
    if (word == "probe") {
      QRgb c = rec->canvas.pixel(r.left + 1, r.top + 1);
      char hex[16];
      std::snprintf(hex, sizeof hex, "#%02X%02X%02X", qRed(c), qGreen(c), qBlue(c));
      out("probe " + rest + ": " + hex);
    } else {
      QTest::mouseDClick(rec->client.data(), Qt::LeftButton, {}, QPoint(r.left + 2, r.top + 2));
    }
  } else if (word == "setting") {
    out("setting " + rest + ": " + GetRes(rest.c_str()));
  } else if (!word.empty() && word[0] != '#') {
    out("unknown action " + action);
    failed = true;
  }
  return true;
}

void tick() {
  // The next tick first, on a timer of its own: a timer does not fire again
  // inside its own slot, and an action may wait in a modal loop.
  QTimer::singleShot(20, qApp, tick);
  static int depth = 0;
  if (depth > 8) return;
  if (actions.empty()) {
    out(failed ? "end of actions: failed" : "end of actions");
    std::fflush(stdout);
    _exit(failed ? 3 : 0);
  }
  // Taken before it runs: ticks inside its modal loops run the next ones.
  std::string action = actions.front();
  actions.pop_front();
  ++depth;
  bool done = perform(action);
  --depth;
  if (done) {
    action_start = std::chrono::steady_clock::now();
    return;
  }
  actions.push_front(action);
  if (std::chrono::steady_clock::now() - action_start > std::chrono::milliseconds(kActionTimeoutMs)) {
    out("timeout at: " + action);
    _exit(4);
  }
}

void start_ticker() {
  if (ticking || !qApp) return;
  ticking = true;
  QTimer::singleShot(20, qApp, tick);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  for (std::string line; std::getline(std::cin, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) actions.push_back(line);
  }
  kit::detail::set_log_hook([](const std::string& line) {
    start_ticker();
    log_line(line);
  });
  kit::detail::set_modal_hook([](QWidget* box, const std::string& kind, const std::string& text, int number) {
    start_ticker();
    respond(box, kind, text, number);
  });
  gui::set_trace([](const std::string& line) {
    start_ticker();
    out(line);
  });
  std::atexit([] {
    std::fflush(stdout);
    if (failed) _exit(3);
  });
  return gui::gui_main(argc, argv);
}
