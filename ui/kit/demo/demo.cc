// kit_demo: a small program on the GUI kit. The task window "Kit demo" has
// the menu File (Note, Ask, Exit); its desktop window has a canvas where a
// drag draws an XOR rubber band, a text view fed one line per 100 ms tick
// for ten ticks, a list box and a button that adds to it.
//
//   kit_demo               by hand, on the desktop
//   kit_demo --shot FILE   runs the sequence itself (offscreen unless
//                          QT_QPA_PLATFORM says otherwise), writes what the
//                          task window shows as a PNG and exits 0
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/kit/demo/demo_res.h"
#include "ui/kit/kit.h"

namespace {

// Runs a task window and one child window, each with its own handler, around the state kept in
// these variables. main reads the arguments and starts the kit, task_handler creates the child,
// and child_handler draws, counts timer ticks and follows the mouse. With a file name set,
// task_handler also sends the child a scripted drag, and the tenth tick posts kTakeShot to the
// task window, which saves the image and quits. `band` must stay equal to what is on the canvas,
// because drawing it again is what erases it.
std::string shot_file;  // set with --shot
int ticks = 0;
int timer = 0;
bool dragging = false;
kit::Rect band;  // the rubber band drawn now (empty: none)

constexpr long kTakeShot = 1;

// The + 1 makes bottom and right exclusive, so a press without movement gives a 1 by 1 band, not
// an empty one that xor_band would skip. Points (40, 60) and (300, 240) give top 60, left 40,
// bottom 241, right 301.
kit::Rect normalised(kit::Point a, kit::Point b) {
  return {std::min(a.y, b.y), std::min(a.x, b.x), std::max(a.y, b.y) + 1, std::max(a.x, b.x) + 1};
}

// Drawing the band again in XOR mode removes it.
void xor_band(kit::Window win) {
  if (band.width() <= 0) return;
  kit::Tools t = kit::default_tools();
  t.mode = kit::DrawMode::Xor;
  t.brush.pattern = kit::BrushPattern::Hollow;
  t.pen.colour = kit::kBlack;
  kit::set_tools(win, t);
  // A trapped pointer can report positions outside the canvas; the clip keeps the band off the
  // rest of the window. It is lifted afterwards because draw_canvas paints the whole client area.
  kit::set_clip(win, &demo::kCanvasArea);
  kit::draw_rect(win, band);
  kit::set_clip(win, nullptr);
}

bool in_canvas(kit::Point p) {
  const kit::Rect& a = demo::kCanvasArea;
  return p.x >= a.left && p.x < a.right && p.y >= a.top && p.y < a.bottom;
}

void draw_canvas(kit::Window win) {
  kit::Tools t = kit::default_tools();
  // Without a pen the default white brush fills the client area right to its edge.
  t.pen.pattern = kit::PenPattern::Hollow;
  kit::set_tools(win, t);
  kit::draw_rect(win, kit::win_client_rect(win));
  t.pen = {1, kit::PenPattern::Dotted, kit::kGrey};
  t.brush = {kit::BrushPattern::Solid, 0x0BF8F8F0};
  kit::set_tools(win, t);
  kit::draw_rect(win, demo::kCanvasArea);
  t.fore = kit::kDarkGrey;
  kit::set_tools(win, t);
  kit::win_set_font(win, {"fixed", kit::kPlain, 10});
  kit::draw_text(win, demo::kCanvasArea.left + 8, demo::kCanvasArea.top + 20, "Drag here: XOR rubber band");
  kit::draw_icon(win, demo::kCanvasArea.right - 24, demo::kCanvasArea.top + 6, demo::kIcon);
  // The fills above have wiped the band, so a single XOR draw puts it back; it has to come last.
  xor_band(win);
}

void child_handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE:
      kit::win_set_title(win, "Demo: canvas, text view, lists");
      kit::ctl_set_font(win, demo::kView, {"fixed", kit::kPlain, 10});
      kit::list_add_all(win, demo::kList, {"alpha", "beta", "gamma", "delta"});
      kit::list_add_all(win, demo::kMultiList, {"one", "two", "three", "four"});
      kit::list_select(win, demo::kList, 1, true);
      timer = kit::timer_create(win, 100);
      break;
    case kit::E_UPDATE:
      draw_canvas(win);
      break;
    case kit::E_TIMER:
      // `timer` is 0 after the tenth tick and no timer has id 0, so nothing is counted after that.
      if (ev.timer_id != timer) break;
      ++ticks;
      kit::tx_append(win, demo::kView, "tick " + std::to_string(ticks) + " at " + std::to_string(ticks * 100) + " ms");
      kit::tx_scroll_to_end(win, demo::kView);
      if (ticks == 10) {
        kit::timer_destroy(timer);
        timer = 0;
        // Posted, not sent, so the picture is taken from the event loop once this tick is
        // finished.
        if (!shot_file.empty()) kit::post_user_event(kit::task_window(), kTakeShot);
      }
      break;
    case kit::E_MOUSE_DOWN:
      if (!in_canvas(ev.mouse.where)) break;
      // The band of the previous drag stays after the button is released and is erased here.
      xor_band(win);
      band = normalised(ev.mouse.where, ev.mouse.where);
      xor_band(win);
      dragging = true;
      kit::trap_pointer(win);
      break;
    case kit::E_MOUSE_MOVE:
      if (!dragging) break;
      // Erase, change, draw: assigning `band` first would leave the old outline on the canvas.
      xor_band(win);
      band = normalised({band.left, band.top}, ev.mouse.where);
      xor_band(win);
      break;
    case kit::E_MOUSE_UP:
      if (!dragging) break;
      dragging = false;
      kit::release_pointer();
      break;
    case kit::E_CONTROL:
      if (ev.ctl.id == demo::kAdd)
        kit::list_add(win, demo::kList, -1, "item " + std::to_string(kit::list_count(win, demo::kList) + 1));
      break;
    case kit::E_CLOSE:
      kit::win_destroy(win);
      break;
    default:
      break;
  }
}

void drag(kit::Window win, kit::Point from, kit::Point to) {
  kit::Event ev;
  ev.kind = kit::E_MOUSE_DOWN;
  ev.mouse.where = from;
  kit::send_event(win, ev);
  ev.kind = kit::E_MOUSE_MOVE;
  for (int i = 1; i <= 4; ++i) {
    // Multiplying before dividing makes the last step land exactly on `to`: x from 40 to 300 goes
    // through 105, 170, 235 and 300.
    ev.mouse.where = {from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4};
    kit::send_event(win, ev);
  }
  ev.kind = kit::E_MOUSE_UP;
  kit::send_event(win, ev);
}

void task_handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE: {
      kit::Window child = kit::win_create_res(demo::kWindow, win, child_handler);
      if (!shot_file.empty()) {
        kit::pump_events();
        drag(child, {40, 60}, {300, 240});
      }
      break;
    }
    case kit::E_COMMAND:
      if (ev.cmd.tag == demo::kNote) kit::post_note("This is the kit's demo.");
      // Button 2 is "Exit"; "Cancel" is the first button and so the default.
      if (ev.cmd.tag == demo::kAsk && kit::post_ask("Cancel", "Exit", "Leave the demo?") == 2) kit::app_quit(false);
      if (ev.cmd.tag == demo::kExit) kit::app_quit(true);
      break;
    case kit::E_HELP:
      kit::post_note("F1: the demo has no help file.");
      break;
    case kit::E_QUIT:
      // The Exit item's app_quit(true) arrives here as a query and needs this consent;
      // app_quit(false) does not.
      if (ev.query) kit::app_allow_quit();
      break;
    case kit::E_CLOSE:
      kit::app_quit(false);
      break;
    case kit::E_USER:
      if (ev.user.id == kTakeShot) {
        if (!kit::win_save_image(win, shot_file)) {
          std::fprintf(stderr, "kit_demo: cannot write %s\n", shot_file.c_str());
          // Does not return, so a failed save ends with status 1 instead of quitting with 0.
          kit::app_exit(1);
        }
        kit::app_quit(false);
      }
      break;
    default:
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc) {
      shot_file = argv[++i];
    } else {
      std::fprintf(stderr, "usage: kit_demo [--shot FILE]\n");
      return 2;
    }
  }
  // The last argument 0 keeps a platform already set by the caller. This must run before
  // app_create starts Qt.
  if (!shot_file.empty()) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  kit::add_resources(demo::table());
  kit::AppConfig config;
  config.app_name = "kit_demo";
  config.title = "Kit demo";
  config.menu_bar = demo::kMenuBar;
  config.accel_table = demo::kAccels;
  config.help_command = demo::kHelp;
  return kit::app_create(argc, argv, config, task_handler);
}
