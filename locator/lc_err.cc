// The message table and the message printer of the locator.
#include "locator/lc_err.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "locator/lc_alloc.h"
#include "locator/lc_job.h"
#include "locator/lc_util.h"
#include "objlib/i3e_expr.h"
#include "objlib/i3e_var.h"

namespace {

constexpr LcMessage kMessages[] = {
    {'E', 200, 0, "Absolute address 0x%lx occupied"},
    {'E', 201, 0, "No physical memory available for section %s"},
    {'E', 202, 0, "Section <%s> with mau size %d cannot be located in an addressing mode with mau size %d"},
    {'E', 203, 0, "Illegal object, assignment of non existing var %c%lx"},
    {'E', 204, 0, "Cannot duplicate section '%s' due to hardware limitations"},
    {'E', 205, 0, "Cannot find section for %s"},
    {'E', 206, 0, "Size limit for the section group containing section %s exceeded by 0x%lx bytes "},
    {'E', 207, 0, "Cannot open %s"},
    {'E', 208, 0, "Cannot find a cluster for section %s"},
    {'E', 210, 0, "Unrecognized keyword <%s> at line %d"},
    {'E', 211, 0, "Cannot find 0x%lx bytes for section %s (fixed mapping) "},
    {'E', 212, 0, "Page size cannot be specified for space '%s' at line %d"},
    {'E', 213, 0, "The physical memory of %s cannot be addressed in space %s"},
    {'E', 214, 0, "Cannot map section %s, virtual memory address occupied"},
    {'E', 215, 0, "Available space within %s exceeded by %ld bytes for section %s"},
    {'E', 217, 0, "No room for section %s in cluster %s"},
    {'E', 218, 0, "Missing %s at line %d"},
    {'E', 219, 0, "Missing ')' at line %d"},
    {'E', 220, 0, "Symbol '%s' already defined in <%s>"},
    {'E', 221, 0, "Illegal object, multi assignment on %c%lx"},
    {'E', 223, 0, "No software description found"},
    {'E', 224, 0, "Missing <length> keyword in block '%s' at line %d"},
    {'E', 225, 0, "Missing <%s> keyword in space '%s' at line %d"},
    {'E', 227, 0, "Missing <start> keyword in block '%s' at line %d"},
    {'E', 228, 0, "No table section declared"},
    {'E', 230, 0, "Cannot locate section %s, requested address occupied"},
    {'E', 232, 0, "Found file %s not defined in the description file"},
    {'E', 233, 0, "Environment variable too long in line %d"},
    {'E', 235, 0, "Unknown section size for section %s"},
    {'E', 236, 0, "Unrecoverable specification at line %d"},
    {'E', 238, 0, "Found unresolved external(s):"},
    {'E', 239, 0, "Absolute address %s.%s not found"},
    {'E', 240, 0, "Virtual memory space %s not found"},
    {'E', 241, 0, "Object for different processor characteristics"},
    {'E', 242, 0, "%s"},
    {'E', 243, 0, "Cannot find global symbol %s"},
    {'E', 244, 0, "Missing %s part"},
    {'E', 245, 0, "Illegal %svalue at line %d"},
    {'E', 246, 0, "Identifier cannot be a number at line %d"},
    {'E', 247, 0, "Incomplete type specification, type index = T%x"},
    {'E', 249, 0, "Cannot duplicate absolute section '%s' "},
    {'E', 250, 0, "Address conflict between block %s and %s (memory part)"},
    {'E', 251, 0, "Cannot find 0x%lx bytes for section %s in block %s"},
    {'E', 255, 0, "Section '%s' defined more than once at line %d"},
    {'E', 258, 0, "Cannot allocate reserved space for process %ld "},
    {'E', 261, 0, "User assert: %s"},
    {'E', 262, 0, "Label '%s' defined more than once in the software part"},
    {'E', 264, 0, "%s"},
    {'E', 265, 0, "Unknown section address for absolute section %s"},
    {'E', 266, 0, "%s %s not (yet) supported"},
    {'F', 400, 0, "Cannot create file %s"},
    {'F', 401, 0, "Cannot open %s"},
    {'F', 402, 0, "Illegal object: Unknown command at offset 0x%lx"},
    {'F', 403, 0, "Illegal filename (%s) detected "},
    {'F', 404, 0, "Illegal object: Corrupted hex number at offset 0x%lx"},
    {'F', 405, 0, "Illegal section index"},
    {'F', 406, 0, "Illegal object: Unknown hex value at offset 0x%lx"},
    {'F', 407, 0, "No description file found"},
    {'F', 410, 0, "Only one description file allowed"},
    {'F', 411, 0, "Out of memory."},
    {'F', 412, 0, "Illegal object, offset 0x%lx"},
    {'F', 413, 0, "Illegal object"},
    {'F', 415, 0, "Only %s .out files can be located"},
    {'F', 416, 0, "Unrecoverable error at line %d, %s"},
    {'F', 417, 0, "Overlaying not yet done"},
    {'F', 418, 0, "No layout found, or layout not consistent"},
    {'F', 419, 0, "%s"},
    {'V', 0, 1, "File currently in progress:"},
    {'V', 1, 1, "Output format: %s"},
    {'V', 2, 1, "Starting pass %d"},
    {'V', 3, 0, "Abort !"},
    {'V', 4, 1, "Warning level %d"},
    {'V', 5, 1, "Removing file %s"},
    {'V', 6, 1, "Found file <%s> via path %s"},
    {'V', 7, 1, "%s"},
    {'W', 100, 2, "Maximum buffer size for %s is %d (Adjusted)"},
    {'W', 101, 2, "Cannot create map file %s, turned off -M option"},
    {'W', 102, 3, "Only one -g switch allowed, ignored -g before %s"},
    {'W', 104, 2, "Found a negative length for section %s, made it positive"},
    {'W', 105, 2, "Illegal page size, rounded up to %d"},
    {'W', 107, 2, "Inserted '%s' keyword at line %d"},
    {'W', 108, 6, "Object name (%s) differs from filename"},
    {'W', 110, 2, "Redefinition of system start point"},
    {'W', 111, 6, "Two -o options, output name will be %s"},
    {'W', 112, 3, "Copy table not referenced, initial data is not copied"},
    {'W', 113, 1, "No .out files found to locate"},
    {'W', 114, 1, "Cannot find start label %s"},
    {'W', 116, 2, "Redefinition of %s at line %d"},
    {'W', 119, 1, "File %s not found in the argument list"},
    {'W', 120, 1, "unrecognized %s option <%s> at line %d (inserted '%s')"},
    {'W', 121, 2, "Ignored illegal sub-option '%s' for %s"},
    {'W', 122, 2, "Illegal option: %s (-H or -? for help)"},
    {'W', 123, 4, "Inserted %c at line %d"},
    {'W', 124, 2, "Attribute %c at line %d unknown"},
    {'W', 125, 8, "Copy table not referenced, blank sections are not cleared"},
    {'W', 126, 1, "Turned on attribute share for absolute section '%s'"},
    {'W', 127, 4, "Layout %s not found"},
    {'W', 130, 1, "Physical block %s assigned for the second time to a layout "},
    {'W', 136, 5, "Removed %c at line %d"},
    {'W', 137, 2, "Cluster %s declared twice (layout part)"},
    {'W', 138, 2, "Absolute section %s at non-existing memory address 0x%x "},
    {'W', 139, 2, "%s"},
    {'W', 140, 3, "File %s not found as a parameter"},
};

static_assert(std::size(kMessages) == lcm::COUNT, "one entry per message index");

constexpr int number_at(int index) { return kMessages[index - 1].number; }
static_assert(number_at(lcm::E266) == 266 && number_at(lcm::F411) == 411 && lcm::F411 == 60 &&
                  number_at(lcm::F419) == 419 && number_at(lcm::V007) == 7 &&
                  number_at(lcm::W140) == 140,
              "message indexes follow the table");

constexpr size_t kColumns = 74;

// Once-flags that every report clears.
bool progress_header = false;
bool unresolved_header = false;
const LcInputFile* unresolved_file = nullptr;
bool unresolved_file_set = false;

size_t indent() { return lc.program_name.size() + 7; }

FILE* out() { return lc.messages ? lc.messages : stdout; }

}  // namespace

const LcMessage& lc_message(int index) { return kMessages[index - 1]; }

std::string lc_vformat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(n));
  return text;
}

std::string lc_format_line(const std::string& header, const std::string& text) {
  std::string line = header + text;
  if (line.size() > kColumns) {
    // Only a blank after the header breaks the line: the header stays whole.
    size_t cut = line.rfind(' ', kColumns);
    if (cut != std::string::npos && cut >= header.size()) {
      std::string first = line.substr(0, cut);
      first.resize(kColumns, ' ');
      return first + "\n" + std::string(indent(), ' ') + line.substr(cut + 1) + "\n";
    }
    return line + "\n";
  }
  line.resize(kColumns, ' ');
  return line + "\n";
}

void vreport(int index, va_list args) {
  if (index < 1 || index > lcm::COUNT) return;
  const LcMessage& m = kMessages[index - 1];
  if (m.severity == 'V' && m.level > lc.verbose) return;
  if (m.severity == 'W' && m.level > lc.warning_level) return;

  char number[16];
  std::snprintf(number, sizeof number, "%c%03d (%d)", m.severity, m.number, m.level);
  std::string header = lc.program_name + " " + number;
  const char* file = lc.current_file ? lc.current_file->name : nullptr;
  if (file && *file)
    header += " " + std::string(base_name(file)) + ": ";
  else
    header += ": ";
  std::string line = lc_format_line(header, lc_vformat(m.text, args));
  std::fwrite(line.data(), 1, line.size(), out());
  std::fflush(out());

  progress_header = false;
  unresolved_header = false;
  if (m.severity == 'E') {
    if (lc.exit_code == 0) lc.exit_code = 1;
    ++lc.error_count;
  } else if (m.severity == 'F') {
    if (lc.exit_code <= 2) lc.exit_code = 2;
    exit_locator();
  }
}

void report(int index, ...) {
  va_list args;
  va_start(args, index);
  vreport(index, args);
  va_end(args);
}

void lc_report_hook(intptr_t index) { report(static_cast<int>(index)); }

static void indented_line(const char* name) {
  std::fprintf(out(), "%s%s\n", std::string(indent(), ' ').c_str(), name);
  std::fflush(out());
}

void report_unresolved(const char* name) {
  // A new header for another file, or when other messages came between.
  if (!unresolved_header || !unresolved_file_set || unresolved_file != lc.current_file) {
    report(lcm::E238);
    unresolved_header = true;
    unresolved_file = lc.current_file;
    unresolved_file_set = true;
  }
  indented_line(name);
}

void report_progress(const char* name) {
  if (!lc.verbose) return;
  if (!progress_header) {
    LcInputFile* current = lc.current_file;
    lc.current_file = nullptr;
    report(lcm::V000);
    lc.current_file = current;
    progress_header = true;
  }
  indented_line(name);
}

void lc_description_message(int level, const char* context, const char* text) {
  static constexpr int kByLevel[] = {lcm::V007, lcm::W139, lcm::E264, lcm::F419};
  if (level < 0 || level > 3) return;
  LcInputFile stand_in{};
  stand_in.name = const_cast<char*>(context ? context : "");
  LcInputFile* current = lc.current_file;
  lc.current_file = &stand_in;
  struct Restore {
    LcInputFile* file;
    ~Restore() { lc.current_file = file; }
  } restore{current};
  report(kByLevel[level], text ? text : "");
}

MUFOM* lc_range_label = nullptr;
static bool no_address(uint64_t*) { return false; }
bool (*lc_range_address)(uint64_t* address) = no_address;

void lc_range_message(const char* text) {
  const MUFOM* label = lc_range_label ? lc_range_label : i3e_eval_symbol();
  const char* name = label && label->name ? label->name : "??";
  char buffer[64];
  std::string message = std::string(text ? text : "") + " to label " + name;
  uint64_t address = 0;
  if (lc_range_address(&address)) {
    unsigned long high = static_cast<unsigned long>(address >> 32);
    unsigned long low = static_cast<unsigned long>(address & 0xFFFFFFFFu);
    if (high)
      std::snprintf(buffer, sizeof buffer, " at address 0x%lx%08lx", high, low);
    else
      std::snprintf(buffer, sizeof buffer, " at address 0x%lx", low);
    message += buffer;
  }
  report(lcm::E242, message.c_str());
}

void lc_reset_messages() {
  progress_header = false;
  unresolved_header = false;
  unresolved_file = nullptr;
  unresolved_file_set = false;
}
