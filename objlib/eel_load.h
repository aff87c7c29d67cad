// Loading a memory description file into the model of eel_model.h: the
// file search (as named, then "../etc/" beside the program, then the search
// directory), the parse, the resolution passes that flatten every map down
// to the chips, and the report routines through which the library's
// messages reach the caller's hook. One description is loaded at a time;
// eel_free_model discards it.
#pragma once

#include <cstdio>

// Message levels of the hook.
enum { EEL_VERBOSE = 0, EEL_WARNING = 1, EEL_ERROR = 2, EEL_FATAL = 3 };

// Called with the level, the context (the file being read, or null) and the
// finished text without a newline.
using eel_message_hook = void (*)(int level, const char* context, const char* text);

// Writes "<Level> <context>:<text>\n" to standard error.
void eel_default_message(int level, const char* context, const char* text);

// Loads file ("-" reads standard input; a name without '.' is tried with
// ".dsc" too). hook null means eel_default_message; search_dir may be null.
// Returns 0 success, 1 errors or warnings reported, 2 the file or an
// include file cannot be opened, 3 out of memory. What was built stays
// until eel_free_model.
int eel_load_description(const char* file, eel_message_hook hook, const char* search_dir);

// Opens name for reading by the description search, reporting a find
// beside the program or in the search directory at level 0. Null when not
// found.
FILE* eel_find_file(const char* name);

// The path of the description actually opened ("-" for standard input), or
// after result 2 the name that could not be opened.
const char* eel_dsc_file_name();
// The name given after "regsfr", or null.
const char* eel_reg_file_name();

// printf-style reports at level 2 and 1 with the current context; both add
// to the message count, so a warning also makes a load return 1.
void eel_report_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void eel_report_warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
