// The locator's numbered messages: one table of severity, number, level and
// text. report() prints the header and the text, filters V and W messages
// by the verbose and warning levels, wraps a long line once, counts E
// messages and ends the run on F messages. The helpers print indented lines
// under a header message; the callbacks turn library reports into messages.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

// Message indexes: the position in the table, counting from 1.
namespace lcm {
enum : int {
  E200 = 1, E201, E202, E203, E204, E205, E206, E207, E208, E210, E211, E212, E213, E214,
  E215, E217, E218, E219, E220, E221, E223, E224, E225, E227, E228, E230, E232, E233, E235,
  E236, E238, E239, E240, E241, E242, E243, E244, E245, E246, E247, E249, E250, E251, E255,
  E258, E261, E262, E264, E265, E266,
  F400, F401, F402, F403, F404, F405, F406, F407, F410, F411, F412, F413, F415, F416, F417,
  F418, F419,
  V000, V001, V002, V003, V004, V005, V006, V007,
  W100, W101, W102, W104, W105, W107, W108, W110, W111, W112, W113, W114, W116, W119, W120,
  W121, W122, W123, W124, W125, W126, W127, W130, W136, W137, W138, W139, W140,
  COUNT = W140
};
}  // namespace lcm

struct LcMessage {
  char severity;  // 'V', 'W', 'E' or 'F'
  int number;
  int level;
  const char* text;
};

// The entry of a message index (1 to lcm::COUNT).
const LcMessage& lc_message(int index);

// Prints message `index` with printf-style arguments. An F message ends
// the run (it does not return).
void report(int index, ...);

// The same with the arguments already collected.
void vreport(int index, va_list args);

// The pool and library out-of-memory hook: reports the message `index`.
void lc_report_hook(intptr_t index);

// One line of the list of unresolved externals of the current input file,
// under an E238 header that is printed when needed.
void report_unresolved(const char* name);

// One line of the list of files in progress (only under -v).
void report_progress(const char* name);

// The description reader's message callback: level 0 V007, 1 W139,
// 2 E264, 3 F419, with the description's name in the header.
void lc_description_message(int level, const char* context, const char* text);

// The library's range callback: E242 with the label whose value is being
// written (lc_range_label, else the first public or external the
// evaluation met, else "??") and, when lc_range_address gives one, the
// current address of the section being written.
void lc_range_message(const char* text);
struct MUFOM;
extern MUFOM* lc_range_label;
extern bool (*lc_range_address)(uint64_t* address);

// Forgets the once-flags and the indent (a new run).
void lc_reset_messages();

// printf into a text of any length (message lines, map lines).
std::string lc_vformat(const char* format, va_list args);

// The line as printed: header, text, padding and wrapping (for tests).
std::string lc_format_line(const std::string& header, const std::string& text);
