// The installer's screen and keyboard: full-screen pages that start with
// the banner, questions answered by one line of input, verbose progress
// lines, and the abort that ends the run with one of the fixed texts.
#pragma once

#include <string>

// Ends the installation: caught by the driver, which prints the text for
// `code` (with `detail` where the text has a number) and exits with 1.
struct InstallAbort {
  int code;
  int detail = 0;
};

enum AbortCode {
  kAbortOperator = 1, kAbortSystem = 2, kAbortRead = 3, kAbortWrite = 4, kAbortDirectory = 6,
  kAbortPath = 7, kAbortDrive = 8, kAbortVolume = 9, kAbortMemory = 10, kAbortExplode = 11,
  kAbortExtract = 12, kAbortEnvironment = 13,
};

// The text Abort prints for `code`.
std::string abort_text(int code, int detail);

// Verbose progress lines are printed only when this is set.
extern bool g_verbose;

void say(const std::string& text);
void verbose(const std::string& text);

// Clears the screen and prints the banner.
void banner();

// Prints `prompt` and reads one line (without its newline). False at end
// of input.
bool ask(const std::string& prompt, std::string& answer);

// A path answer: at most 500 characters, else an invalid path. End of
// input is the operator's "no".
std::string ask_path(const std::string& prompt);

// True when the answer starts with Y or y; end of input is no.
bool ask_yes(const std::string& prompt);

// Asks "Continue? [y|n]" and aborts for the operator unless yes.
void confirm();
