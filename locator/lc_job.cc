// The job's state and the one way out of a run.
#include "locator/lc_job.h"

#include <cstdio>

#include <sys/stat.h>

#include "locator/lc_err.h"
#include "platform/signals.h"

LcJob lc;

void lc_reset_job() {
  lc = LcJob{};
  lc.messages = stdout;
  lc.proposal_stream = stdout;
}

char* lc_keep_text(std::string text) {
  lc.texts.push_back(std::move(text));
  return lc.texts.back().data();
}

namespace {

void close_stream(FILE*& f) {
  if (f && f != stdout && f != stdin) std::fclose(f);
  f = nullptr;
}

// Only a plain file is the run's own to remove: an output named
// /dev/full or a link stays as it was.
void remove_file(const std::string& name) {
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  report(lcm::V005, name.c_str());
  std::remove(name.c_str());
}

}  // namespace

void exit_locator() {
  platform::ignore_abort_signals();
  close_stream(lc.spool_stream);
  close_stream(lc.object_stream);
  bool output_open = lc.output_stream != nullptr;
  bool map_open = lc.map_stream != nullptr;
  close_stream(lc.output_stream);
  close_stream(lc.map_stream);
  if (lc.proposal_stream != stdout) close_stream(lc.proposal_stream);

  if (!lc.temp_name.empty()) {
    remove_file(lc.temp_name);
    lc.temp_name.clear();
  }
  if (lc.clean_up && lc.exit_code != 0) {
    if (map_open) remove_file(lc.map_name);
    if (output_open) remove_file(lc.output_name);
  } else if (lc.exit_code == 2 && output_open) {
    // A fatal error cut the output short: it must not pass for a whole one.
    remove_file(lc.output_name);
  }
  if (lc.error_file && lc.messages && lc.messages != stdout) {
    bool empty = std::ftell(lc.messages) == 0;
    std::fclose(lc.messages);
    lc.messages = stdout;
    if (empty) std::remove(lc.error_file_name.c_str());
  }
  std::fflush(stdout);
  throw LcExit{lc.exit_code};
}

void lc_check_abort() {
  if (!platform::take_interrupt()) return;
  std::fputc('\n', stdout);
  report(lcm::V003);
  lc.exit_code = 3;
  exit_locator();
}
