#include "ui/helpers.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kernel/error.h"
#include "kernel/executor.h"
#include "kernel/macros.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "platform/process.h"
#include "sim/ee.h"
#include "sim/ee_state.h"
#include "ui/cmdwin.h"
#include "ui/registry.h"
#include "ui/textwin.h"
#include "ui/windows/listwin.h"
#include "ui/windows/register.h"
#include "ui/windows/source.h"
#include "ui/windows/trace.h"

extern char** environ;

namespace gui {

namespace {

std::function<void(const std::string&)> tracer;

bool capturing = false;
std::vector<std::string> captured;
int lines_until_pump = 3;

std::vector<pid_t> children;

}  // namespace

void set_trace(std::function<void(const std::string&)> t) { tracer = std::move(t); }
void trace(const std::string& line) {
  if (tracer) tracer(line);
}

int run_command_line(kit::Window win, const std::string& text) {
  if (GetBusy()) {
    kit::beep();
    return 0;
  }
  // Longer texts are refused whole: cutting one would run another command.
  if (text.size() > static_cast<size_t>(kCommandLineMax)) {
    kit::post_error("Command line too long");
    return 0;
  }
  trace("run: " + text);
  SetBusy();
  update_menus(win);
  uint64_t states = EeStates64();
  int result = ExecUserLine(text.c_str());
  ClearBusy();
  // A line that ran, stepped or reset the target is a stop for the windows
  // that show its state.
  bool ran = EeStates64() != states;
  register_window_after_command(ran);
  list_windows_after_command();
  source_after_command();
  trace_window_after_command(ran);
  update_menus(win);
  return result;
}

std::string help_file_name() {
  std::string dir = GetRes("pvnstartup_etc_dir");
  if (!dir.empty() && dir.back() != '/') dir += '/';
  const char* program = nullptr;
  ee_product_names(&program, nullptr, nullptr, nullptr);
  return dir + program + ".html";
}

void show_help(int context) {
  std::string file = help_file_name();
  if (!is_readable_file(file)) {
    kit::post_error("Cannot open help file '" + file + "'");
    return;
  }
  kit::show_help(file, "ctx" + std::to_string(context));
}

void reap_programs() {
  for (auto it = children.begin(); it != children.end();) {
    int status;
    pid_t r = ::waitpid(*it, &status, WNOHANG);
    it = r == 0 ? it + 1 : children.erase(it);
  }
}

int exec_program(const std::string& line) {
  reap_programs();
  std::string shell = platform::shell_interpreter();
  std::string path = platform::find_on_path(shell);
  if (path.empty()) return -1;
  std::vector<char*> argv{shell.data(), const_cast<char*>("-c"), const_cast<char*>(line.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid;
  int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  children.push_back(pid);
  return 0;
}

void check_radio_group(kit::Window win, int id, const std::vector<int>& group) { kit::ctl_check_radio(win, id, group); }

int checked_of_group(kit::Window win, const std::vector<int>& group) {
  for (int id : group)
    if (kit::ctl_checked(win, id)) return id;
  return 0;
}

void toggle_check_box(kit::Window win, int id) { kit::ctl_check(win, id, !kit::ctl_checked(win, id)); }

void radio_group_to_setting(kit::Window win, const char* name, const std::vector<int>& ids,
                            const std::vector<std::string>& texts) {
  std::string value;
  for (size_t i = 0; i < ids.size() && i < texts.size(); ++i)
    if (kit::ctl_checked(win, ids[i])) {
      value = texts[i];
      break;
    }
  DefineRes(name, value.c_str());
}

int setting_to_choice(const char* name, const std::vector<std::string>& texts, const std::vector<int>& results,
                      int fallback) {
  std::string value = GetRes(name);
  for (size_t i = 0; i < texts.size() && i < results.size(); ++i)
    if (texts[i] == value) return results[i];
  return fallback;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  return text;
}

std::vector<MacroEdit> copy_macro_list() {
  std::vector<MacroEdit> list;
  for (const Macro* m = MacroListHead(); m; m = m->next) {
    MacroEdit e;
    e.name = m->name;
    e.body = m->body ? m->body : "";
    e.lines = split_lines(e.body);
    list.push_back(std::move(e));
  }
  return list;
}

std::string blank_controls(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return text;
}

bool is_readable_file(const std::string& name) {
  struct stat st;
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(name.c_str(), R_OK) == 0;
}

bool read_text_lines(const std::string& name, std::vector<std::string>& lines) {
  FILE* f = std::fopen(name.c_str(), "r");
  if (!f) return false;
  lines.clear();
  std::string line;
  bool cut = false;
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      cut = false;
    } else if (line.size() < 512 && !cut) {
      line += static_cast<char>(c);
    } else {
      cut = true;
    }
  }
  if (!line.empty()) lines.push_back(line);
  std::fclose(f);
  return true;
}

void save_window_geometry(const char* key, const kit::Rect& rect) {
  std::string k = key;
  DefineResInt((k + ".top").c_str(), rect.top);
  DefineResInt((k + ".left").c_str(), rect.left);
  DefineResInt((k + ".bottom").c_str(), rect.bottom);
  DefineResInt((k + ".right").c_str(), rect.right);
}

int load_window_geometry(const char* key, kit::Rect& rect) {
  std::string k = key;
  for (auto [suffix, field] : {std::pair{".top", &rect.top}, {".left", &rect.left}, {".bottom", &rect.bottom},
                               {".right", &rect.right}}) {
    int value;
    if (std::sscanf(GetRes((k + suffix).c_str()), "%d", &value) != 1) return -1;
    *field = value;
  }
  return 0;
}

namespace {
void set_cursors(kit::Cursor cursor) {
  for (int slot = 0; slot < kSlots; ++slot) {
    kit::Window win;
    bool open;
    window_slot_info(slot, nullptr, &win, &open);
    if (open) kit::win_set_cursor(win, cursor);
  }
  kit::win_set_cursor(kit::task_window(), cursor);
}
}  // namespace

void show_busy_cursor() { set_cursors(kit::Cursor::Wait); }
void show_normal_cursor() { set_cursors(kit::Cursor::Arrow); }

void fill_background(kit::Window win, const kit::Rect& rect) {
  kit::Tools t = kit::default_tools();
  t.pen.pattern = kit::PenPattern::Hollow;
  kit::set_tools(win, t);
  kit::draw_rect(win, rect);
}

void give_control_font(kit::Window win, int id) { kit::ctl_set_font(win, id, kit::win_font(win)); }

std::string control_text(kit::Window win, int id) {
  std::string text = kit::ctl_text(win, id).substr(0, 1024);
  size_t start = text.find_first_not_of(" \t\r\n");
  return start == std::string::npos ? "" : text.substr(start);
}

int view_line_count(kit::Window win, int view) { return kit::tx_visible_lines(win, view); }

void sync_view_scroll_bar(kit::Window win, int view, int bar) {
  int lines = kit::tx_line_count(win, view);
  int fit = kit::tx_visible_lines(win, view);
  int origin = kit::tx_origin(win, view);
  int max = std::max(lines - fit, 0);
  if (lines <= fit) max = origin;
  kit::sbar_set_range(win, bar, 0, max);
  kit::sbar_set_proportion(win, bar, std::max(fit, 1));
  kit::sbar_set_pos(win, bar, origin > max ? 0 : origin);
}

void scroll_view(kit::Window win, int view, const kit::ScrollData& scroll) {
  int origin = kit::tx_origin(win, view);
  int fit = std::max(kit::tx_visible_lines(win, view), 1);
  switch (scroll.what) {
    case kit::SC_LINE_UP: origin -= 1; break;
    case kit::SC_LINE_DOWN: origin += 1; break;
    case kit::SC_PAGE_UP: origin -= fit; break;
    case kit::SC_PAGE_DOWN: origin += fit; break;
    case kit::SC_THUMB:
    case kit::SC_THUMB_TRACK: origin = scroll.pos; break;
  }
  int max = std::max(kit::tx_line_count(win, view) - fit, 0);
  kit::tx_set_origin(win, view, std::clamp(origin, 0, max));
}

void scroll_text_to_end(kit::Window win, int view) { kit::tx_scroll_to_end(win, view); }

TextWindow& text_window(int wn) {
  // The text-window mode's records, and a spare that takes the writes to a
  // number outside them.
  static TextWindow windows[kTextWindows + 1];
  return windows[wn >= 0 && wn < kTextWindows ? wn : kTextWindows];
}

void renew_line_list(TextWindow& tw) { tw.lines.clear(); }

void begin_output_capture() {
  capturing = true;
  captured.clear();
}

std::vector<std::string> end_output_capture() {
  capturing = false;
  return std::move(captured);
}

void write_text_line(TextWindow& tw, const std::string& text, bool to_command) {
  if (to_command && capturing) {
    captured.push_back(text);
    return;
  }
  tw.buffer += text;
  size_t nl;
  while ((nl = tw.buffer.find('\n')) != std::string::npos) {
    std::string line = tw.buffer.substr(0, nl);
    tw.buffer.erase(0, nl + 1);
    if (to_command)
      append_command_output(line);
    else
      tw.lines.push_back(line);
    if (--lines_until_pump <= 0) {
      lines_until_pump = 3;
      PumpEvents();
    }
  }
}

void sync_list_box(kit::Window win, int id, const std::vector<std::string>& lines) {
  std::vector<std::string> shown = kit::list_items(win, id);
  kit::list_suspend(win, id);
  size_t i = 0;
  for (; i < lines.size() && i < shown.size(); ++i)
    if (shown[i] != lines[i]) {
      kit::list_remove(win, id, static_cast<int>(i));
      kit::list_add(win, id, static_cast<int>(i), lines[i]);
    }
  for (size_t j = shown.size(); j > lines.size(); --j) kit::list_remove(win, id, static_cast<int>(j - 1));
  for (; i < lines.size(); ++i) kit::list_add(win, id, -1, lines[i]);
  kit::list_resume(win, id);
}

}  // namespace gui
