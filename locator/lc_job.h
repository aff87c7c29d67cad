// The state of one locate job: the settings that the options give, the
// message state, the open files and the input list. Every module of the
// locator reads and writes it by name through `lc`. The run ends only in
// exit_locator, which cleans up and throws LcExit to unwind to lc_main.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

struct LcInputFile;

// Thrown by exit_locator; lc_main catches it and returns the code.
struct LcExit {
  int code;
};

// Debug mark states of the option reader.
enum LcDebugMark : int {
  LC_MARK_NONE = 0,     // nothing seen
  LC_MARK_DONE = 1,     // a file has been marked
  LC_MARK_WAITING = 2,  // the next .out name gets the mark
  LC_MARK_STRIP = 3,    // -s seen
};

struct LcJob {
  std::string program_name = "tarnloc";
  std::string program_path;  // argv[0]
  std::string command_line;  // the arguments after argv[0], blank-separated
  int exit_code = 0;
  int error_count = 0;

  // Settings of the options.
  int format_index = 1;
  std::string start_label = "__START";
  int generate_external = 1;
  int numeric_setting = 100;
  bool map_file = false;
  bool clean_up = false;        // -e
  bool error_file = false;      // -err
  bool proposal = false;        // -p
  int verbose = 0;              // -v, -t
  int warning_level = 8;        // -w
  int debug_mark = LC_MARK_NONE;
  bool output_named = false;
  std::string output_name;
  bool description_named = false;
  std::string description_name;

  // Messages.
  FILE* messages = nullptr;      // standard output, or the .elc file
  FILE* proposal_stream = nullptr;
  LcInputFile* current_file = nullptr;

  // Files the job opened; exit_locator closes them.
  FILE* object_stream = nullptr;
  FILE* output_stream = nullptr;
  FILE* map_stream = nullptr;
  FILE* spool_stream = nullptr;
  std::string map_name;
  std::string error_file_name;
  std::string temp_name;

  // Input list, in command-line order.
  LcInputFile* first_input = nullptr;
  LcInputFile* last_input = nullptr;

  // Texts that records point to; they live as long as the job.
  std::deque<std::string> texts;
};

extern LcJob lc;

// Resets the job to its defaults (the start of a run, or a test).
void lc_reset_job();

// A copy of `text` owned by the job, stable until the next reset.
char* lc_keep_text(std::string text);

// Closes and removes files as the run's end requires (under -e the outputs
// of a run that failed; after a fatal error the output it was writing),
// then throws LcExit with the exit code. Never returns.
[[noreturn]] void exit_locator();

// When SIGINT or SIGTERM arrived: a newline on standard output, "Abort !",
// exit code 3 and exit_locator. Called at the readers' safe points.
void lc_check_abort();
