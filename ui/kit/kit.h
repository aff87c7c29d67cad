// The GUI kit: the debugger's windows, dialogs, controls, text views,
// drawing, fonts, menus, timers and standard boxes, on Qt 6 Widgets. No Qt
// type appears here; only the files of ui/kit/ include Qt headers.
//
// Model. The application has one task window (a main window with a menu
// bar) whose client area holds the desktop windows. Every window and
// dialog is made from a resource table (ui/res/res.h) and has one event
// handler and one datum of application data. Events are delivered to the
// handler one at a time, in this order for a new window: E_CREATE (before
// the window shows; the handler may post boxes and run modal dialogs in
// it), E_SIZE, then E_UPDATE for the whole client area; E_DESTROY is the
// last event a window gets. A handler may destroy its own window (the
// widgets go when the handler returns) and pump events (nested delivery);
// a window destroyed meanwhile gets nothing more, and calls on its handle
// do nothing (readers give empty values).
//
// Exceptions. Every handler call is a recovery point: a UserError (the
// kernel has reported it) ends that event; std::bad_alloc shows the error
// box "Out of memory"; any other exception ends the program through the
// fatal box. No exception leaves a handler into Qt.
//
// Drawing. Each window draws into a canvas of its client area's size that
// keeps what was drawn, at any time, not only during E_UPDATE; the screen
// shows the canvas. E_UPDATE comes for invalidated rectangles and for the
// areas a resize or a scroll uncovers, never for covering and uncovering.
// The task window draws nothing: its desktop area covers its client area,
// so it gets no E_UPDATE, and its E_SIZE gives the desktop area's size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/kit/keys.h"
#include "ui/res/res.h"

namespace kit {

// A window, dialog or the task window; 0 is none. Handles are never reused.
using Window = std::uint32_t;
constexpr Window kNoWindow = 0;

using Rect = res::Rect;  // top, left, bottom, right; pixels from here on
struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// Colours: the colour number in the top byte, 0xRRGGBB below.
using Colour = std::uint32_t;
constexpr Colour kRed = 0x01FF0000, kGreen = 0x0200FF00, kBlue = 0x030000FF, kCyan = 0x0400FFFF,
                 kMagenta = 0x05FF00FF, kYellow = 0x06FFFF00, kBlack = 0x07000000, kDarkGrey = 0x08404040,
                 kGrey = 0x09808080, kLightGrey = 0x0AC0C0C0, kWhite = 0x0BFFFFFF;

// ---------------------------------------------------------------- events

enum EventKind {
  E_CREATE,
  E_DESTROY,
  E_FOCUS,   // focus.active: gained or lost
  E_SIZE,    // size.width, size.height of the client area
  E_UPDATE,  // rect: the area to draw again
  E_CLOSE,   // the user asks to close; the handler decides (win_destroy)
  E_CHAR,    // chr
  E_VSCROLL,  // scroll: the window's own scroll bars
  E_HSCROLL,
  E_MOUSE_DOWN,  // mouse
  E_MOUSE_UP,
  E_MOUSE_MOVE,
  E_MOUSE_DBL,
  E_COMMAND,  // cmd: a menu item or an accelerator
  E_CONTROL,  // ctl
  E_TIMER,    // timer_id
  E_QUIT,     // query: true when the handler may refuse (app_allow_quit)
  E_HELP,
  E_USER,  // user
  kEventKinds
};

// Event masks: a window gets the kinds whose bit is set (E_CREATE and
// E_DESTROY always).
constexpr unsigned event_bit(EventKind k) { return 1u << k; }
constexpr unsigned kAllEvents = (1u << kEventKinds) - 1;

enum ScrollAction { SC_LINE_UP, SC_LINE_DOWN, SC_PAGE_UP, SC_PAGE_DOWN, SC_THUMB, SC_THUMB_TRACK };

struct ScrollData {
  ScrollAction what = SC_LINE_UP;
  int pos = 0;  // the thumb's position for SC_THUMB and SC_THUMB_TRACK
};

// What happened to a control. A list box or combo box sends Select with
// the first selected index in `selection` (-1 none) and double_click set on
// a double click; edits send Text (a change) and Focus (focus_gained);
// scroll-bar controls send Scroll.
enum class CtlAction { Click, Select, Text, Focus, Scroll };

struct ControlData {
  int id = 0;
  CtlAction action = CtlAction::Click;
  bool double_click = false;
  int selection = -1;
  bool focus_gained = false;
  ScrollData scroll;
};

struct Event {
  EventKind kind = E_USER;
  struct {
    bool active = false;
  } focus;
  struct {
    int width = 0, height = 0;
  } size;
  Rect rect;  // E_UPDATE
  struct {
    int key = 0;  // a character or a kit::Key
    bool shift = false, control = false, alt = false;
  } chr;
  ScrollData scroll;  // E_VSCROLL, E_HSCROLL
  struct {
    Point where;     // client coordinates
    int button = 0;  // 0 left, 1 right, 2 middle
    bool shift = false, control = false;
  } mouse;
  struct {
    int tag = 0;
    bool shift = false, control = false;
  } cmd;
  ControlData ctl;
  int timer_id = 0;
  bool query = false;  // E_QUIT
  struct {
    long id = 0;
    void* ptr = nullptr;
  } user;
};

using Handler = std::function<void(Window, const Event&)>;

// ----------------------------------------------------------- application

struct AppConfig {
  std::string app_name;  // the program's name ("tarnwin")
  std::string title;     // the task window's title
  int menu_bar = 0;      // resource number of the task window's menu bar; 0 none
  int accel_table = 0;   // resource number of its accelerator table; 0 none
  // A menu item or accelerator with this id (F1 "Help") goes as E_HELP, not
  // E_COMMAND; 0 none. Copying (Ctrl+C) is the focused control's own.
  int help_command = 0;
  int width = 800, height = 600;  // the task window's first size in pixels
};

// The resources the kit finds windows, dialogs, menus and icons in; tables
// are searched in the order they were added.
void add_resources(const res::Table& table);
const res::WinDef* find_window_def(int number);
const res::Icon* find_icon(int number);

// Where Qt's fatal messages (no display) and the fatal box end: a routine
// that does not return. The default writes the text to standard error and
// exits with status 1.
void set_fatal_path(void (*fatal)(const char* text));

// Starts the kit and the task window (its handler gets E_CREATE and
// E_SIZE) without entering the event loop; app_run enters it. app_create
// is both and then app_shutdown; it returns the exit code.
void app_init(int& argc, char** argv, const AppConfig& config, Handler task_handler, void* data = nullptr);
int app_run();
int app_create(int& argc, char** argv, const AppConfig& config, Handler task_handler, void* data = nullptr);
bool app_running();
Window task_window();

// Asks to end the application: the task window gets E_QUIT with the query
// flag; when its handler calls app_allow_quit (or the quit is no query) the
// windows are destroyed and app_run returns 0.
void app_quit(bool query);
void app_allow_quit();
// Destroys every window (each gets E_DESTROY, the task window last) and
// ends Qt. app_exit then ends the process with the code.
void app_shutdown();
[[noreturn]] void app_exit(int code);

// Processes the pending events (the kernel's event pump).
void pump_events();

// --------------------------------------------------------------- windows

// A desktop window from its definition, a child of the task window (parent
// kNoWindow or the task window), at the definition's rectangle.
Window win_create_res(int number, Window parent, Handler handler, void* data = nullptr,
                      unsigned mask = kAllEvents);
// A dialog over the task window. A modal dialog returns only after it is
// destroyed (its handle is then dead; the opener reads its request record);
// a modeless one returns at once with its handle. kNoWindow when the
// number is not a dialog of the resources.
enum class Modality { Modal, Modeless };
Window dlg_create_res(Modality modality, int number, Handler handler, void* data = nullptr,
                      unsigned mask = kAllEvents);

void win_destroy(Window win);
bool win_alive(Window win);
// Every live window and dialog, the task window first.
std::vector<Window> windows();
int win_resource(Window win);  // the resource number it was made from

void win_set_title(Window win, const std::string& title);
std::string win_title(Window win);
// The outer rectangle in the parent's client coordinates (the screen for
// the task window and dialogs) and the client rectangle (0, 0, height,
// width).
void win_move(Window win, const Rect& outer);
Rect win_outer_rect(Window win);
Rect win_client_rect(Window win);
// Marks the client area (or a part) for an E_UPDATE.
void win_invalidate(Window win);
void win_invalidate_rect(Window win, const Rect& rect);
// Paints the window and its controls now, without handling other events
// (progress shown during a long action on the GUI thread).
void win_repaint(Window win);
void win_show(Window win, bool visible);
bool win_visible(Window win);
void win_raise(Window win);
void win_set_focus(Window win);
// The active desktop window or dialog; the task window when there is none.
Window focus_topwin();
bool win_minimized(Window win);
void win_minimize(Window win);
// Restores a minimised window without activating it.
void win_restore_no_activate(Window win);

enum class Cursor { Arrow, Wait };
void win_set_cursor(Window win, Cursor cursor);
// Writes what the window shows (frame and all) as a PNG; false on failure.
bool win_save_image(Window win, const std::string& path);

void* win_data(Window win);
void win_set_data(Window win, void* data);
void win_set_event_mask(Window win, unsigned mask);
unsigned win_event_mask(Window win);

// Events the program makes: sent at once (nested delivery) or posted to be
// delivered from the event loop.
void send_event(Window win, const Event& event);
void post_event(Window win, const Event& event);
void send_user_event(Window win, long id, void* ptr = nullptr);
void post_user_event(Window win, long id, void* ptr = nullptr);

// All mouse events go to the window until released.
void trap_pointer(Window win);
void release_pointer();

// ------------------------------------------------------------ scroll bars

// Scroll bars: a window's own (kVScroll, kHScroll) or a scroll-bar control
// (its id). The range is min..max of the thumb's position; the proportion
// is the thumb's size.
constexpr int kVScroll = -1, kHScroll = -2;
void sbar_set_range(Window win, int bar, int min, int max);
void sbar_range(Window win, int bar, int* min, int* max);
void sbar_set_pos(Window win, int bar, int pos);
int sbar_pos(Window win, int bar);
void sbar_set_proportion(Window win, int bar, int proportion);
int sbar_proportion(Window win, int bar);

// --------------------------------------------------------------- controls

// Any control, by its window and id.
void ctl_enable(Window win, int id, bool enabled);
bool ctl_enabled(Window win, int id);
void ctl_show(Window win, int id, bool visible);
void ctl_move(Window win, int id, const Rect& rect);  // pixels, client coordinates
Rect ctl_rect(Window win, int id);
// Caption of buttons and texts, the text of edits and combo boxes.
void ctl_set_text(Window win, int id, const std::string& text);
std::string ctl_text(Window win, int id);
void ctl_set_focus(Window win, int id);
bool ctl_exists(Window win, int id);

// Check boxes and radio buttons (a click only sends E_CONTROL; the handler
// checks). ctl_check_radio checks `id` and clears the others of `group`.
void ctl_check(Window win, int id, bool checked);
bool ctl_checked(Window win, int id);
void ctl_check_radio(Window win, int id, const std::vector<int>& group);

// One- and multi-line edits.
void edit_set_limit(Window win, int id, int chars);
void edit_select(Window win, int id, int start, int end);  // end past the text: to its end
void edit_select_all(Window win, int id);
void edit_caret_to(Window win, int id, bool end);  // to the start or the end

// List boxes and the lists of combo boxes. Index -1 appends.
void list_add(Window win, int id, int index, const std::string& text);
void list_add_all(Window win, int id, const std::vector<std::string>& lines);
void list_remove(Window win, int id, int index);
void list_clear(Window win, int id);
int list_count(Window win, int id);
std::string list_text(Window win, int id, int index);
std::vector<std::string> list_items(Window win, int id);
void list_select(Window win, int id, int index, bool selected);  // -1: every line
std::vector<int> list_selected(Window win, int id);              // in order
int list_first_selected(Window win, int id);                     // -1 none
// Drawing of a list held back while it is refilled.
void list_suspend(Window win, int id);
void list_resume(Window win, int id);

// Copies the selection of the focused edit, text view or list box (its
// selected lines) to the clipboard: the Copy command.
void copy_selection();

// ------------------------------------------------------------ text views

// A text view is a control of kind TextView: paragraphs of text, shown from
// an origin (the first line shown). Lines are the view's display lines:
// one per paragraph unless a right margin wraps them.
void tx_append(Window win, int id, const std::string& paragraph);
void tx_remove_first(Window win, int id, int count = 1);
// Goes on with the last paragraph (a first one when there is none).
void tx_append_to_last(Window win, int id, const std::string& text);
int tx_count(Window win, int id);  // paragraphs
std::string tx_paragraph(Window win, int id, int index);
void tx_clear(Window win, int id);
void tx_set_readonly(Window win, int id, bool readonly);
void tx_suspend(Window win, int id);  // no repaint until tx_resume
void tx_resume(Window win, int id);
int tx_line_count(Window win, int id);
int tx_visible_lines(Window win, int id);  // whole lines that fit
int tx_origin(Window win, int id);
void tx_set_origin(Window win, int id, int line);
void tx_scroll_to_end(Window win, int id);  // the last line is the last shown
// Lines wrap `pixels` from the view's left edge; 0: no wrapping.
void tx_set_margin(Window win, int id, int pixels);
// Called when the origin or the number of lines changes.
using ScrollCallback = std::function<void(Window win, int id, bool origin_changed, bool range_changed)>;
void tx_set_scroll_callback(Window win, int id, ScrollCallback callback);

// ----------------------------------------------------------------- fonts

// Family "fixed" is DejaVu Sans Mono; other families are taken as named.
enum FontStyle : int { kPlain = 0, kBold = 1, kItalic = 2 };
struct Font {
  std::string family = "fixed";
  int style = kPlain;
  int size = 10;  // points
  bool operator==(const Font&) const = default;
};
struct FontMetrics {
  int leading = 0, ascent = 0, descent = 0;
};
// A window's drawing font (and its metrics); controls have their own.
void win_set_font(Window win, const Font& font);
Font win_font(Window win);
void ctl_set_font(Window win, int id, const Font& font);
FontMetrics font_metrics(Window win);
int text_width(Window win, const std::string& text);
std::string font_real_family(const Font& font);  // the family Qt resolved

// --------------------------------------------------------------- drawing

enum class PenPattern { Solid, Dotted, Hollow };
enum class BrushPattern { Solid, Hollow, CrossHatch };
enum class DrawMode { Copy, Xor };  // Xor with black inverts
struct Pen {
  int width = 1;
  PenPattern pattern = PenPattern::Solid;
  Colour colour = kBlack;
};
struct Brush {
  BrushPattern pattern = BrushPattern::Solid;
  Colour colour = kWhite;
};
struct Tools {
  Pen pen;
  Brush brush;
  DrawMode mode = DrawMode::Copy;
  Colour fore = kBlack, back = kWhite;  // text
  bool opaque_text = false;             // fill the text's box with back
};
Tools default_tools();
void set_tools(Window win, const Tools& tools);
Tools tools(Window win);
void set_clip(Window win, const Rect* rect);  // nullptr: the client area

void draw_rect(Window win, const Rect& rect);  // filled with the brush, framed with the pen
void draw_line(Window win, Point from, Point to);
void draw_text(Window win, int x, int baseline, const std::string& text);
void draw_icon(Window win, int x, int y, int icon);
// Moves the pixels of the rectangle by (dx, dy) and sends E_UPDATE for the
// part of the rectangle it uncovers.
void scroll_rect(Window win, const Rect& rect, int dx, int dy);

// ----------------------------------------------------------------- menus

// Puts the menu bar and accelerator table of these resource numbers on the
// task window in place of the ones it had (0: none), every item enabled,
// with the help command of AppConfig.
void app_set_menu_bar(int menu_bar, int accel_table, int help_command = 0);

// The task window's menu bar; a menu item or accelerator goes as E_COMMAND
// to the active desktop window, else to the task window. A disabled item
// takes no key.
void menu_set_item_enabled(int id, bool enabled);
bool menu_item_enabled(int id);
void menu_set_item_checked(int id, bool checked);
bool menu_item_checked(int id);

// ---------------------------------------------------------------- timers

// A timer ticks (E_TIMER with its id) every `ms` until destroyed, never
// after; a window's timers go with it. Ids are never reused; 0 is none.
int timer_create(Window win, int ms);
void timer_destroy(int id);

// ----------------------------------------------------------------- boxes

void post_note(const std::string& text);
void post_error(const std::string& text);
// The answer is the number of the button pressed (1, 2 or 3); the first is
// the default. An empty third button is not shown.
int post_ask(const std::string& button1, const std::string& button2, const std::string& text,
             const std::string& button3 = "");
// Shows the fatal box and ends the program with status 1.
[[noreturn]] void post_fatal(const std::string& text);
void beep();

enum class FileResult { Ok, Cancel, Failed };
struct FileSpec {
  std::string dir;   // start directory in, chosen directory out
  std::string name;  // chosen name out
  std::string type;  // extension without the dot ("abs"); empty: any
};
FileResult post_file_open(FileSpec& spec, const std::string& title);
FileResult post_file_save(FileSpec& spec, const std::string& title);
std::string default_dir();

// The help viewer: an HTML file at an anchor, in one reused window.
void show_help(const std::string& file, const std::string& anchor);

}  // namespace kit
