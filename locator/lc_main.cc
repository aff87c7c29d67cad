// main of tarnloc: one locate job from start to end.
#include "locator/lc_main.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "kernel/path.h"
#include "locator/formats/lc_format.h"
#include "locator/lc_alloc.h"
#include "locator/lc_arg.h"
#include "locator/lc_err.h"
#include "locator/lc_gram.h"
#include "locator/lc_job.h"
#include "locator/lc_hash2.h"
#include "locator/lc_mufom.h"
#include "locator/lc_objact.h"
#include "locator/lc_locat.h"
#include "locator/lc_map.h"
#include "locator/lc_prep.h"
#include "locator/lc_scan.h"
#include "locator/lc_sect.h"
#include "locator/lc_types.h"
#include "objlib/eel_model.h"
#include "locator/lc_util.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_dbg.h"
#include "objlib/i3e_expr.h"
#include "objlib/i3e_lib.h"
#include "platform/signals.h"

// Runs a whole locate job inside one call, so that it can be repeated in the same process. lc_main
// resets the shared state of the modules, calls run and releases everything again, whichever way
// the run ended. run settles the program name, answers -V and -?, sets up the library and then
// goes through arguments, description and the two passes. Its normal end is also exit_locator,
// whose LcExit carries the exit code back to lc_main.
void (*lc_format_hook)() = nullptr;

namespace {

// Callback for lc_scan_hooks; it takes its file from lc.current_file, which must be the file being
// read.
int current_processes() { return static_cast<int>(lc_process_count(lc.current_file)); }

// A null path, or one that leaves no name, gives "tarnloc".
std::string make_program_name(const char* path) {
  std::string name = strip_extension(base_name(std::string_view(path ? path : "")));
  if (name.empty()) name = "tarnloc";
  return to_lower(name.data());
}

void run(int argc, char** argv) {
  lc.program_path = argc > 0 && argv[0] ? argv[0] : "";
  relpath(lc.program_path, "tarnloc");
  lc.program_name = make_program_name(lc.program_path.c_str());
  // Joined with single blanks and no quoting, so an argument that contains a blank can't be told
  // from two.
  for (int i = 1; i < argc; ++i) lc.command_line += (i > 1 ? " " : "") + std::string(argv[i]);

  bool version = false, usage = false;
  // Looks at the raw arguments before they are parsed, so -V and -? work whatever else the line
  // holds. Only the exact argument counts, not one with more letters.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-V") == 0) version = true;
    if (std::strcmp(argv[i], "-?") == 0) usage = true;
  }
  const char* maker = std::getenv("COPYRIGHT");
  // -V shows the banner in any case; otherwise the environment variable can silence it, but only
  // with exactly this value.
  if (version || !maker || std::strcmp(maker, "VELMORA") != 0) lc_print_banner();
  if (usage) lc_print_usage(stdout);
  // Leaves before lc_init, so no signal handler is installed and no input file is opened.
  if (version || usage) exit_locator();

  lc_init();
  parse_arguments(argc, argv);
  check_output_name();
  read_description();
  run_pass1();
  // Errors from the first pass end the job here, before the second pass starts.
  if (lc.error_count != 0) exit_locator();
  run_pass2();
  exit_locator();
}

}  // namespace

void lc_init() {
  // From here on a signal is only noted; lc_check_abort turns it into an orderly end.
  platform::catch_abort_signals();
  // The library's symbol records must have room for the locator's own fields, because
  // lc_map_symbol casts a MUFOM to LcSymbol.
  i3e_set_mufom_size(sizeof(LcSymbol), lc_report_hook, lcm::F411);
  i3e_set_range_hook(lc_range_message);
  lc_action_hook = lc_object_action;
  lc_range_address = lc_item_address;
  lc_scan_hooks = {current_processes, lc_next_process};
  // Paired with lc_alloc_release at the end of lc_main.
  lc_alloc_init();
  lc_objact_reset();
  i3e_dbg_init(0, lc_report_hook, lcm::F411, nullptr);
}

void lc_print_banner() {
  // Standard error keeps the banner out of standard output, where messages and the proposal go by
  // default.
  std::fprintf(stderr, "MCS251 locator  version 025\n");
  std::fflush(stderr);
}

void lc_print_usage(FILE* out) {
  std::fprintf(out, "Usage:\n       %s [option]... [file]...\n", lc.program_name.c_str());
  std::fputs("\nSummary of options:\n", out);
  // H and ? are two letters of the option table but share one line of help.
  bool help_done = false;
  // Follows the option table, so the help comes in the table's order and an option taken out of it
  // drops out of the help.
  for (const char* p = kLcOptions; *p; ++p) {
    switch (*p) {
      case 'H':
      case '?':
        if (!help_done) std::fputs("       -H or ?    display options\n", out);
        help_done = true;
        break;
      case 'M': std::fputs("       -M         produce a locate map file (.map)\n", out); break;
      case 'N': std::fputs("       -N         Generate external part \n", out); break;
      case 'V': std::fputs("       -V         display version information\n", out); break;
      case 'd': std::fputs("       -d<file>   name of descriptor file, '-' means stdin\n", out); break;
      case 'e':
        std::fputs("       -e         clean up if erroneous result\n", out);
        std::fputs("       -err       redirect errors to a file with extension .elc\n", out);
        break;
      case 'f':
        std::fputs("       -f<file>   name of invocation file, '-' means stdin\n", out);
        std::fputs("       -f<n>      output format:\n", out);
        for (int n = 0; n < LC_FORMAT_SLOTS; ++n) {
          // Slots without a format are skipped, so the numbers shown can have gaps.
          if (!format_exists(n)) continue;
          std::fprintf(out, "                  %d - %s", n, format_name(n));
          // Marks the current setting. When run prints the usage no option has been parsed yet, so
          // this is the default.
          if (n == lc.format_index) std::fputs("  (Default)", out);
          std::fputc('\n', out);
        }
        break;
      case 'g': std::fputs("       -g         pass debuginfo to the output\n", out); break;
      case 'o': std::fputs("       -o<name>   name of the resulting .abs file\n", out); break;
      case 'p': std::fputs("       -p         make a proposal for a v_layout on stdout\n", out); break;
      case 's': std::fputs("       -s         strip debuginfo from the input\n", out); break;
      case 'v': std::fputs("       -v         print filename when processed\n", out); break;
      case 'w':
        std::fputs("       -w<n>      suppress messages above warning level 'n'\n", out);
        break;
      default: break;  // D, t and y print nothing
    }
  }
  std::fputs("       file       any file with .out or .dsc extension\n\n", out);
  std::fputs("       Options and files may appear in any order. \n", out);
  std::fflush(out);
}

int lc_main(int argc, char** argv) {
  // A run starts by clearing what an earlier one, or a test, may have left in the same process.
  lc_reset_symbols();
  lc_var_release();
  i3e_reset();
  eel_free_model();
  lc_gram_reset();
  lc_range_label = nullptr;
  lc_reset_job();
  lc_reset_messages();
  lc_reset_formats();
  // Must follow lc_reset_formats, which would otherwise wipe the format that the hook installs.
  if (lc_format_hook) lc_format_hook();
  lc_reset_arguments();
  lc_sect_reset();
  lc_locat_reset();
  lc_map_reset();
  type_reset();
  int code = 0;
  // Two levels, because a catch clause does not cover its neighbours: an LcExit thrown while the
  // inner handler reports the lack of memory still reaches the outer one.
  try {
    try {
      run(argc, argv);
    } catch (const std::bad_alloc&) {
      report(lcm::F411);
    }
  } catch (const LcExit& exit) {
    code = exit.code;
  }
  lc_release_binding();
  lc_sect_reset();
  lc_locat_reset();
  lc_map_reset();
  type_reset();
  lc_var_release();
  lc_reset_symbols();
  eel_free_model();
  i3e_reset();
  lc_alloc_release();
  // Cleared last, after the symbols and sections that can point to these texts have been released.
  lc.texts.clear();
  return code;
}
