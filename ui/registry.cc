#include "ui/registry.h"

#include <cstdint>

#include "kernel/error.h"
#include "kernel/executor.h"
#include "kernel/host.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "program/ctrace.h"
#include "program/process.h"
#include "sim/cpumode.h"
#include "sim/ee.h"
#include "ui/app.h"
#include "ui/cmdwin.h"
#include "ui/dialogs/about.h"
#include "ui/dialogs/assert_dlg.h"
#include "ui/dialogs/assign_reg.h"
#include "ui/dialogs/sio_input.h"
#include "ui/dialogs/buffer_setup.h"
#include "ui/dialogs/connect_check.h"
#include "ui/dialogs/em_comm.h"
#include "ui/dialogs/emu_startup.h"
#include "ui/dialogs/edit.h"
#include "ui/dialogs/load_app.h"
#include "ui/dialogs/log.h"
#include "ui/dialogs/macros.h"
#include "ui/dialogs/playback.h"
#include "ui/dialogs/regwin_setup.h"
#include "ui/dialogs/sio_setup.h"
#include "ui/dialogs/srcwin_setup.h"
#include "ui/dialogs/startup_opts.h"
#include "ui/dialogs/toolbox.h"
#include "ui/dialogs/toolbox_setup.h"
#include "ui/dialogs/breaks.h"
#include "ui/dialogs/find.h"
#include "ui/dialogs/funcs.h"
#include "ui/dialogs/monitor.h"
#include "ui/helpers.h"
#include "ui/textwin.h"
#include "ui/windows/colour.h"
#include "ui/windows/listwin.h"
#include "ui/windows/register.h"
#include "ui/windows/sio.h"
#include "ui/windows/source.h"
#include "ui/windows/trace.h"

namespace gui {

namespace {

struct Slot {
  int resource;
  const char* key;
  bool open = false;
  kit::Window win = kit::kNoWindow;
};

Slot slots[kSlots] = {
    {W_SOURCE, "window_source"},     {W_TRACE, "window_trace"}, {W_STACK, "window_stack"},
    {W_REGISTER, "window_register"}, {W_DATA, "window_data"},   {W_NCOMMAND, "window_command"},
    {700, "window_sio_0"},           {701, "window_sio_1"},     {702, "window_sio_2"},
    {703, "window_sio_3"},           {704, "window_sio_4"},     {705, "window_sio_5"},
    {706, "window_sio_6"},           {707, "window_sio_7"},
};

// The create function of every module built so far.
constexpr struct {
  int resource;
  long (*create)(void* argument);
} kModules[] = {
    {101, load_app_dialog_create},
    {103, playback_dialog_create},
    {106, log_dialog_create},
    {107, macro_dialog_create},
    {108, edit_dialog_create},
    {109, toolbox_setup_dialog_create},
    {110, toolbox_dialog_create},
    {113, emu_startup_dialog_create},
    {114, em_comm_dialog_create},
    {115, connect_check_dialog_create},
    {127, assert_dialog_create},
    {147, buffer_setup_dialog_create},
    {D_VL_ABOUT, about_dialog_create},
    {149, startup_opts_dialog_create},
    {150, sio_setup_dialog_create},
    {514, regwin_setup_dialog_create},
    {519, srcwin_setup_dialog_create},
    {W_NCOMMAND, command_window_create},
    {W_DESKTOP_SETUP, colour_setup_create},
    {W_TRACE, trace_window_create},
    {700, sio_window_create}, {701, sio_window_create}, {702, sio_window_create}, {703, sio_window_create},
    {704, sio_window_create}, {705, sio_window_create}, {706, sio_window_create}, {707, sio_window_create},
    {518, sio_input_dialog_create},
    {W_STACK, stack_window_create},
    {W_REGISTER, register_window_create},
    {W_DATA, data_window_create},
    {516, assign_reg_dialog_create},
    {W_SOURCE, source_window_create},
    {1195, source_run_to_cursor_command},
    {1253, source_toggle_command},
    {1005, source_breakpoint_dialog_command},
    {1011, source_edit_command},
    {117, exec_function_create}, {118, function_lists_create}, {119, inspect_variable_create},
    {120, variable_lists_create}, {132, find_function_create}, {133, find_line_create},
    {134, find_address_create}, {135, search_string_create}, {522, module_list_create},
    {142, monitor_setup_create}, {143, expr_setup_create},
    {128, break_dialog_create}, {130, code_break_dialog_create}, {146, data_break_dialog_create},
};

bool animate = false;
int trace_view = 0;
kit::Window last_menu_window = kit::kNoWindow;

void* as_argument(kit::Window win) { return window_argument(win); }

bool idle() { return !GetBusy() && !command_sequence_running(); }
bool loaded() { return ProgramLoaded(); }
bool cursor() { return source_cursor_valid(); }

void open(int resource, kit::Window win) { invoke(resource, as_argument(win)); }

void run(kit::Window win, const char* text) { run_command_line(win, text); }

void step(kit::Window win, bool over) {
  bool machine = vStepMode == 2;
  run(win, over ? (machine ? "Si" : "S") : (machine ? "si" : "s"));
}

int animate_timer = 0;

void stop_animate() {
  animate = false;
  if (animate_timer) kit::timer_destroy(animate_timer);
  animate_timer = 0;
}

// One step of the current step mode; a failing step ends Animate.
void animate_step(kit::Window win) {
  if (!animate) return;
  if (!run_command_line(win, vStepMode == 2 ? "si" : "s")) stop_animate();
}

// Animate steps once a second on a timer of the window that asked for it,
// until Halt or a failing step.
void animate_steps(kit::Window win) {
  show_window(win, W_SOURCE);
  stop_animate();
  animate = true;
  animate_step(win);
  if (animate) animate_timer = kit::timer_create(win, 1000);
}

void stack_breakpoint(kit::Window win, char letter) {
  show_window(win, W_STACK);
  kit::Window stack = window_of_resource(W_STACK);
  int index = stack ? kit::list_first_selected(stack, 1) : -1;
  if (index < 0) {
    kit::post_error("A stack item must be selected from the Stack-Window");
    return;
  }
  run_command_line(win, (std::to_string(index) + " b" + letter).c_str());
}

void view_command(kit::Window win, int command) {
  if (command != 1245 && !vfTargetInitialised) {
    InitTarget();
    vfTargetInitialised = 1;
  }
  request_source_view(command);
  if (command == 1006) trace_view = kCtraceHll;
  if (command == 1007) trace_view = kCtraceAsm;
  if (command == 1009) trace_view = kCtraceRaw;
  int slot = window_slot_of_command(command);
  show_window(win, slots[slot].resource);
  update_menus(win);
  if (command == 1245) SetCmdMode(0);
  if (command == 1246) SetCmdMode(1);
}

}  // namespace

void* window_argument(kit::Window win) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(win)); }

long invoke(int resource, void* argument) {
  if (resource == 523) return ee_trace_setup_dialog(0, 0);
  for (const auto& m : kModules)
    if (m.resource == resource) return m.create(argument);
  kit::post_note("invoke: Unknown dialog or window");
  return 0;
}

int window_slot_of(int resource) {
  for (int i = 0; i < kSlots; ++i)
    if (slots[i].resource == resource) return i;
  return kNoSlot;
}

int window_slot_of_command(int command) {
  switch (command) {
    case 1006: case 1007: case 1009: return 1;
    case 1164: case 1247: case 1248: case 1249: return 0;
    case 1241: return 2;
    case 1242: return 3;
    case 1243: return 4;
    case 1245: case 1246: return 5;
    case 1220: return 6;
    case 1221: return 7;
    case 1222: return 8;
    case 1223: return 9;
    case 1226: return 10;
    case 1232: return 11;
    case 1235: return 12;
    case 1250: return 13;
    default: return -1;
  }
}

kit::Window window_of_resource(int resource) {
  int slot = window_slot_of(resource);
  return slot == kNoSlot ? kit::kNoWindow : slots[slot].win;
}

void register_window(kit::Window win, int resource, int view, bool open) {
  int slot = window_slot_of(resource);
  if (slot == kNoSlot) return;
  slots[slot].open = open;
  slots[slot].win = open ? win : kit::kNoWindow;
  // The window's text window: the command window is 0, the others come
  // from the text-window mode's binding table. Unbinding drops its lines.
  int wn = resource == W_NCOMMAND ? 0 : text_window_of_resource(resource);
  if (wn < 0) return;
  TextWindow& tw = text_window(wn);
  tw.win = open ? win : kit::kNoWindow;
  tw.view = open ? view : 0;
  if (!open && wn != 0) renew_line_list(tw);
}

int window_slot_info(int slot, std::string* key, kit::Window* win, bool* open) {
  if (slot < 0 || slot >= kSlots) {
    if (open) *open = false;
    return -1;
  }
  if (key) *key = slots[slot].key;
  if (win) *win = slots[slot].win;
  if (open) *open = slots[slot].open;
  return 0;
}

bool is_debugger_window(kit::Window win) {
  if (!win) return false;
  for (const Slot& s : slots)
    if (s.win == win) return true;
  return false;
}

void show_window(kit::Window win, int resource) {
  int slot = window_slot_of(resource);
  if (slot == kNoSlot) return;
  if (slots[slot].open) {
    kit::Window w = slots[slot].win;
    if (resource == W_SOURCE) switch_source_view();
    if (resource == W_TRACE) show_trace(w);
    if (kit::win_minimized(w)) kit::win_restore_no_activate(w);
    kit::win_show(w, true);
    kit::win_raise(w);
    return;
  }
  if (resource >= W_SIO_FIRST && resource <= W_SIO_LAST)
    invoke(resource, reinterpret_cast<void*>(static_cast<std::intptr_t>(resource - W_SIO_FIRST)));
  else
    invoke(resource, as_argument(win));
}

int window_resource_of_name(const std::string& title) {
  for (auto [word, resource] : {std::pair{"Command", W_NCOMMAND}, {"Source", W_SOURCE}, {"Trace", W_TRACE},
                                {"Stack", W_STACK}, {"Register", W_REGISTER}, {"Data", W_DATA}})
    if (title.find(word) != std::string::npos) return resource;
  return W_NCOMMAND;
}

int help_context_of(kit::Window win) {
  int resource = kit::win_resource(win);
  switch (resource) {
    case W_SOURCE: case W_TRACE: case W_STACK: case W_REGISTER: case W_DATA: return resource;
    default: return resource >= W_SIO_FIRST && resource <= W_SIO_LAST ? W_SIO_FIRST : W_NCOMMAND;
  }
}

int requested_source_view() { return requested_view(); }
int requested_trace_view() { return trace_view; }
bool animating() { return animate; }

bool animate_tick(kit::Window win, int timer_id) {
  if (!timer_id || timer_id != animate_timer) return false;
  if (!GetBusy()) animate_step(win);
  return true;
}

void halt() {
  PlaySnd("snd_pvn_stop");
  RequestInterrupt();
  stop_animate();
  stop_command_sequence();
}

void update_step_mode_marks() {
  kit::menu_set_item_checked(1255, vStepMode != 2);
  kit::menu_set_item_checked(1256, vStepMode == 2);
}

void do_MB_COMMAND(kit::Window win, int command, bool shift, bool control) {
  switch (command) {
    case 1161: open(101, win); break;
    case 1162: run(win, "dn"); break;
    case 1164: {
      ModuleRequest request{win, "", true};
      invoke(522, &request);
      if (request.chosen) run_in_source(win, "e " + request.name.substr(0, 255));
      break;
    }
    case 1166: kit::post_note("Selected menu item \"Print ...\""); break;
    case 1167: kit::post_note("Selected menu item \"Printer Setup ...\""); break;
    case 1168: open(114, win); break;
    case 1171:
      if (confirm_exit()) ExitDebugger(0);
      break;
    case 1173: open(D_VL_ABOUT, win); break;
    case 1175: case 1176: case 1177: case 1178: break;
    case 1011: case 1195: case 1253: case 1005: invoke(command, as_argument(win)); break;
    case 1184: open(132, win); break;
    case 1185: open(133, win); break;
    case 1186: open(134, win); break;
    case 1183: {
      // The source window's selected text.
      SearchRequest request{source_selection().substr(0, 199), 0};
      search_string(win, &request, true);
      break;
    }
    case 1189: show_window(win, W_SOURCE); search_string(win, nullptr, false); break;
    case 1191: halt(); break;
    case 1192: run(win, "rst"); break;
    case 1193: run(win, "C"); break;
    case 1196: run(win, "bU; C"); break;
    case 1255:
    case 1256:
      vStepMode = command == 1255 ? 1 : 2;
      update_step_mode_marks();
      break;
    case 1197: step(win, false); break;
    case 1198: step(win, true); break;
    case 1199: animate_steps(win); break;
    case 1206: show_window(win, W_SOURCE); run(win, "L"); break;
    case 1207: open(117, win); break;
    case 1210: open(128, win); break;
    case 1257: stack_breakpoint(win, 'B'); break;
    case 1258: stack_breakpoint(win, 'U'); break;
    case 1211: open(127, win); break;
    case 1209: open(142, win); break;
    case 1212: open(119, win); break;
    case 1213: {
      ExprRequest request{win, source_selection().substr(0, 127)};
      invoke(143, &request);
      if (request.result) run_command_line(win, request.text);
      break;
    }
    case 1194: {
      SioSetupRequest request;
      request.win = win;
      invoke(150, &request);
      break;
    }
    case 1008: open(519, win); break;
    case 1251:
      if (!vfTargetInitialised) {
        InitTarget();
        vfTargetInitialised = 1;
      }
      open(514, win);
      break;
    case 1001: open(523, win); break;
    case 1215: case 1217: case 1004: {
      CommandRecord request{win, command};
      invoke(106, &request);
      break;
    }
    case 1204: case 1205: {
      CommandRecord request{win, command};
      invoke(103, &request);
      break;
    }
    case 1227: open(109, win); break;
    case 1228: open(107, win); break;
    case 1094: open(149, win); break;
    case 1073: open(113, win); break;
    case 1230: open(147, win); break;
    case 1231: open(W_DESKTOP_SETUP, win); break;
    case 1234: {
      bool save = !GetResBool("desktop_options_save");
      DefineResBool("desktop_options_save", save);
      kit::menu_set_item_checked(1234, save);
      break;
    }
    case 1237: open(110, win); break;
    case 1245: case 1246: case 1247: case 1248: case 1249: case 1006: case 1007: case 1009: case 1241: case 1242:
    case 1243: case 1220: case 1221: case 1222: case 1223: case 1226: case 1232: case 1235: case 1250:
      view_command(win, command);
      break;
    case kWindowHelpCommand: show_help(help_context_of(win)); break;
    // Ctrl+C copies in the focused control; F1 comes as E_HELP.
    case kCopyCommand: kit::copy_selection(); break;
    case kHelpCommand: show_help(help_context_of(win)); break;
    default: kit::post_error("do_MB_COMMAND(): unsupported case"); break;
  }
}

void update_menus(kit::Window win) {
  last_menu_window = win;
  if (!is_debugger_window(win)) return;
  kit::Window focus = kit::focus_topwin();
  if (is_debugger_window(focus)) win = focus;
  bool is_loaded = loaded(), busy = !idle(), has_cursor = cursor();
  bool is_command = win == command_window();
  if (is_command && !command_menu_state_changed(is_loaded, busy, has_cursor, command_playing_file())) return;
  bool is_idle = !busy;
  bool transp = ee_has_transparency();
  bool link = ee_comm_link_used();
  int kinds = ee_trace_kinds();
  struct Rule {
    int id;
    bool enabled;
  };
  const Rule rules[] = {
      {1161, is_idle}, {1162, is_loaded && is_idle}, {1164, is_loaded && is_idle}, {1166, false}, {1167, false},
      {1168, link != 0}, {1171, true}, {1173, true}, {1175, false}, {1176, false}, {1177, false}, {1178, false},
      {1011, false}, {1184, is_loaded && is_idle}, {1185, is_loaded && is_idle}, {1186, is_loaded && is_idle},
      {1183, is_loaded && is_idle}, {1189, is_loaded && is_idle}, {1191, true}, {1192, is_idle}, {1193, is_idle},
      {1195, is_idle && has_cursor}, {1196, is_loaded && is_idle}, {1255, true}, {1256, true}, {1197, is_idle},
      {1198, is_idle}, {1199, is_idle}, {1206, is_idle},
      {1207, is_loaded && is_idle && ee_call_supported() != 0}, {1210, is_idle},
      {1253, is_idle && has_cursor}, {1005, is_idle && has_cursor}, {1257, is_loaded && is_idle},
      {1258, is_loaded && is_idle}, {1211, is_idle}, {1209, is_idle}, {1212, is_idle}, {1213, is_idle},
      {1194, is_loaded && is_idle}, {1008, is_loaded && is_idle}, {1251, is_idle},
      {1001, is_idle && ee_trace_setup_supported() != 0}, {1215, is_idle}, {1204, is_idle},
      {1205, is_idle && transp}, {1217, is_idle}, {1004, is_idle && link != 0}, {1227, true}, {1228, is_idle},
      {1094, true}, {1073, is_idle && transp}, {1230, true}, {1231, true}, {1234, true}, {1237, true},
      {1245, is_idle}, {1246, is_idle && transp}, {1247, is_loaded && is_idle}, {1248, is_loaded && is_idle},
      {1249, is_idle}, {1006, is_loaded && is_idle && (kinds & 4)}, {1007, is_idle && (kinds & 2)},
      {1009, is_idle && (kinds & 1)}, {1241, is_idle}, {1242, is_idle}, {1243, is_idle},
      {1220, is_loaded && is_idle}, {1221, is_loaded && is_idle}, {1222, is_loaded && is_idle},
      {1223, is_loaded && is_idle}, {1226, is_loaded && is_idle}, {1232, is_loaded && is_idle},
      {1235, is_loaded && is_idle}, {1250, is_loaded && is_idle},
  };
  for (const Rule& r : rules) kit::menu_set_item_enabled(r.id, r.enabled);
  kit::menu_set_item_checked(1234, GetResBool("desktop_options_save"));
  update_step_mode_marks();
  kit::Window cmd = command_window();
  if (cmd) {
    kit::ctl_enable(cmd, kCmdInput, is_idle);
    kit::ctl_enable(cmd, kCmdExecute, is_idle);
    if (is_command && is_idle && win == last_menu_window) kit::edit_select_all(cmd, kCmdInput);
    kit::ctl_enable(cmd, kCmdHistory, is_idle && !command_playing_file());
  }
}

}  // namespace gui
