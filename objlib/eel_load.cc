// @(#)eel_load.cc	1.1
// The entry for reading a memory description: the file search, the parse
// and the resolution passes under one recovery point, the message hook with
// its default, and the report routines with the load's message count.
#include "objlib/eel_load.h"

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "kernel/path.h"
#include "objlib/eel_lex.h"
#include "objlib/eel_records.h"
#include "objlib/i3e_lib.h"
#include "platform/files.h"

// Counts the reports of the current load; a count above zero is what turns its result from 0 into
// 1.
int eel_msg_count = 0;

namespace {

// Stays set when a load returns, so a report made afterwards still goes to the hook of the last
// load.
eel_message_hook hook = eel_default_message;
std::string search_dir;
std::string opened;  // the description opened, or the name that could not be
bool have_opened = false;
std::string reg_file;
bool have_reg_file = false;

// The error_code form makes a missing or unreadable path answer false instead of throwing.
// Directories are refused too, although fopen may accept them.
bool regular_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The first name recorded in a load is kept, so files found later through eel_find_file do not
// replace the name of the description itself.
void record_opened(const std::string& path) {
  if (have_opened) return;
  opened = path;
  have_opened = true;
}

// Calls the hook directly and not through report, because a verbose find must not count as a
// message and change the load's result.
FILE* open_found(const std::string& name, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return nullptr;
  std::string text = "Found file <" + name + "> via path " + path;
  hook(EEL_VERBOSE, nullptr, text.c_str());
  record_opened(path);
  return f;
}

void report(int level, const char* context, const char* format, va_list args) {
  char text[1024];
  // Text beyond 1023 characters is cut, and the result is still terminated.
  std::vsnprintf(text, sizeof text, format, args);
  ++eel_msg_count;
  hook(level, context, text);
}

}  // namespace

void eel_default_message(int level, const char* context, const char* text) {
  static constexpr const char* kWords[] = {"Verbose", "Warning", "Error", "Fatal"};
  const char* word = level >= 0 && level <= 3 ? kWords[level] : "????";
  std::fprintf(stderr, "%s %s:%s\n", word, context ? context : "", text);
}

void eel_report_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report(EEL_ERROR, eel_dsc_context(), format, args);
  va_end(args);
}

void eel_report_warning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report(EEL_WARNING, eel_dsc_context(), format, args);
  va_end(args);
}

// An error reported with no context (the overlap check).
void eel_report_plain(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report(EEL_ERROR, nullptr, format, args);
  va_end(args);
}

// The first place holding a regular file decides. If that file cannot be opened the result is
// null, and the later places are not tried.
FILE* eel_find_file(const char* name) {
  std::string n = name;
  if (regular_file(n)) {
    FILE* f = std::fopen(name, "r");
    if (f) record_opened(n);
    return f;
  }
  // Beside the program: a program that told relpath its start-up name has
  // it cached; otherwise the running executable's directory serves.
  std::string beside = relpath(platform::program_dir(), "", "../etc/" + n);
  if (regular_file(beside)) return open_found(n, beside);
  if (!search_dir.empty()) {
    std::string path = search_dir;
    if (path.back() != '/') path += '/';
    path += n;
    if (regular_file(path)) return open_found(n, path);
  }
  return nullptr;
}

// The pointer refers to a static string, so a caller that needs the name past the next load must
// copy it.
const char* eel_dsc_file_name() { return have_opened ? opened.c_str() : nullptr; }
const char* eel_reg_file_name() { return have_reg_file ? reg_file.c_str() : nullptr; }

void eel_set_reg_file_name(char* name) {
  reg_file = name;
  have_reg_file = true;
}

// Unlike record_opened this replaces a name already held, since the name that failed is the one
// the caller has to see.
void eel_note_missing_file(const char* name) {
  opened = name;
  have_opened = true;
}

int eel_load_description(const char* file, eel_message_hook message, const char* dir) {
  I3E_ASSERT(file != nullptr, "dsc_file != NULL");
  // All state of the previous load is reset before anything can fail, so the name queries never
  // answer for an older description.
  have_opened = false;
  opened.clear();
  have_reg_file = false;
  reg_file.clear();
  hook = message ? message : eel_default_message;
  search_dir = dir ? dir : "";
  eel_msg_count = 0;
  eel_loading = true;
  try {
    FILE* f;
    const char* context;
    if (std::strcmp(file, "-") == 0) {
      f = stdin;
      context = "<stdin>";
      record_opened(file);
    } else {
      // The context is the name as given: with "board" the messages say board even when board.dsc
      // is what gets opened.
      context = eel_strdup(file);
      f = eel_find_file(file);
      if (!f && !std::strchr(file, '.')) f = eel_find_file((std::string(file) + ".dsc").c_str());
    }
    if (!f) {
      eel_note_missing_file(file);
      eel_loading = false;
      return 2;
    }
    // The order matters: the keyword table must be ready before the first token is read, and the
    // passes need the complete model, since a description may refer to records defined further
    // down.
    eel_dsc_keywords_init();
    eel_dsc_open(f, context);
    eel_dsc_parse();
    eel_dsc_close_all();
    eel_resolve_model();
    eel_free_cells();
  } catch (const eel_abandon& a) {
    // Reached from the parse or from the passes, so closing may run a second time here. The partly
    // built model is left for eel_free_model.
    eel_dsc_close_all();
    eel_loading = false;
    return a.code;
  } catch (const std::bad_alloc&) {
    eel_dsc_close_all();
    eel_loading = false;
    return 3;
  }
  eel_loading = false;
  return eel_msg_count != 0 ? 1 : 0;
}
