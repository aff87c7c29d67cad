// The window registry, the invoker and the menu dispatcher. Every dialog
// and desktop window is opened through invoke(); the desktop windows that
// exist once each sit in 14 slots; every menu command and accelerator of
// every window goes to do_MB_COMMAND, which runs a command line, opens a
// dialog, shows a window or toggles a setting; update_menus recomputes the
// enabled and checked items after every command line.
#pragma once

#include <string>

#include "ui/kit/kit.h"

namespace gui {

constexpr int kSlots = 14;
constexpr int kNoSlot = 255;

// Resource numbers of the desktop windows and of the About box.
enum : int {
  W_SOURCE = 503, W_DESKTOP_SETUP = 505, W_TRACE = 509, W_STACK = 510, W_REGISTER = 511, W_DATA = 512,
  W_NCOMMAND = 513, W_SIO_FIRST = 700, W_SIO_LAST = 707, D_VL_ABOUT = 148,
};

// Menu 1052 and the accelerators of table 9001.
constexpr int kMenuBar = 1052, kAccelTable = 9001;
constexpr int kHelpCommand = 32451, kCopyCommand = 32028, kWindowHelpCommand = 1002;

// Creates dialog or window `resource` through its module's create function
// with one argument (a window handle or a dialog's request record) and
// gives that function's result. The modules are listed in registry.cc; a
// number without one gives the note "invoke: Unknown dialog or window".
// The source window's operations (1011, 1195, 1253, 1005) are reached the
// same way, by their command numbers.
long invoke(int resource, void* argument);

// The argument of the dialogs opened for one of several menu commands
// (Playback, Log): the window the command came from and its number.
struct CommandRecord {
  kit::Window win = kit::kNoWindow;
  int command = 0;
};
void* window_argument(kit::Window win);

// The request records of the dialogs that hand something back; the dialog
// sets the flag (last) on OK and the opener reads the record.
// Simulated I/O Setup (150).
struct SioSetupRequest {
  kit::Window win = kit::kNoWindow;
  int zero = 0;
};
int window_slot_of(int resource);            // 0..13, kNoSlot
int window_slot_of_command(int command);     // the slot a View command shows, -1
kit::Window window_of_resource(int resource);  // kNoWindow when closed
// A window's creation (open) and destruction (!open) bind and unbind its
// slot, and text window `wn` (-1 none) with its view.
void register_window(kit::Window win, int resource, int view, bool open);
// The slot's geometry key, handle and open flag; -1 past slot 13.
int window_slot_info(int slot, std::string* key, kit::Window* win, bool* open);
bool is_debugger_window(kit::Window win);
// Shows the slot's window (restored unactivated when minimised, then
// raised), or creates it when closed.
void show_window(kit::Window win, int resource);
// A title holding "Command" gives 513, else "Source" 503, "Trace" 509,
// "Stack" 510, "Register" 511, "Data" 512, anything else 513.
int window_resource_of_name(const std::string& title);

void do_MB_COMMAND(kit::Window win, int command, bool shift, bool control);
void update_menus(kit::Window win);
void update_step_mode_marks();

// Halt: a deferred interrupt for the running command, the end of Animate
// and a stop request to the command window's sequence.
void halt();
bool animating();
// Every window's handler hands its E_TIMER here first; true when the tick
// was Animate's.
bool animate_tick(kit::Window win, int timer_id);

// The views the source and trace windows are asked to show (the trace's
// 4 high level, 2 assembly, 1 raw; 0 before any).
int requested_source_view();
int requested_trace_view();

// Help of a window: its resource number (700 for every stream window, 513
// for any other window).
int help_context_of(kit::Window win);

}  // namespace gui
