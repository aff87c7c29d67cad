// @(#)install_console.cc	0.2
#include "installer/install_console.h"

#include <cstdio>

#include "installer/product_list.h"

// Talks to the operator over standard input and output and turns abort codes into their closing
// texts. The questions build on one another: ask reads a raw line, ask_path and ask_yes judge it,
// and confirm turns anything but a yes into an InstallAbort. Nothing here catches that exception,
// so it unwinds to the caller. g_verbose is read at each verbose call, so it has to be set before
// the first progress line.
bool g_verbose = false;

namespace {

constexpr size_t kMaxPath = 500;

struct AbortRow {
  int code;
  const char* text;
};
constexpr AbortRow kAbortTexts[] = {
    {kAbortOperator, "\nInstallation aborted due to operator\n"},
    {kAbortSystem, "\nInstallation aborted due to system\n"},
    {kAbortRead, "\nInstallation aborted due to file read error\n"},
    {kAbortWrite, "\nInstallation aborted due to file write error\n"},
    {kAbortDirectory, "\nInstallation aborted due to directory error\n"},
    {kAbortPath, "\nInstallation aborted due to invalid path\n"},
    {kAbortDrive, "\nInstallation aborted due to invalid drive id\n"},
    {kAbortVolume, "\nInstallation aborted due to volume ID read error\n"},
    {kAbortMemory, "Not enough memory\n"},
    {kAbortExplode, "File to be exploded has wrong format (error: %d)\n"},
    {kAbortExtract, "Error while extracting car files (error: %d)\n"},
    {kAbortEnvironment, "Error while setting environment variable.\n"},
};

}  // namespace

std::string abort_text(int code, int detail) {
  for (const auto& row : kAbortTexts)
    if (row.code == code) {
      char buf[128];
      // The row's text is itself the format: an entry may hold at most one %d, and a literal
      // percent sign would need doubling. Rows without %d ignore detail.
      std::snprintf(buf, sizeof buf, row.text, detail);
      return buf;
    }
  return "\nInstallation aborted due to unknown cause\n";
}

void say(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void verbose(const std::string& text) {
  if (g_verbose) say(text);
}

void banner() {
  const std::string rule(78, '=');
  std::printf("%c[2J\n%s\n\t\t\tQEL/VELMORA\n", 27, rule.c_str());
  std::printf("   Installation program for %.*s: %.*s\n\t\t\t\trelease %.*s\n", int(kOrderCode.size()),
              kOrderCode.data(), int(kProductTitle.size()), kProductTitle.data(), int(kRelease.size()),
              kRelease.data());
  std::printf("%s\n", rule.c_str());
}

bool ask(const std::string& prompt, std::string& answer) {
  say(prompt);
  // The prompt has no newline, so without the flush it could stay in the buffer while the program
  // waits.
  std::fflush(stdout);
  answer.clear();
  // What is kept of a longer line is enough to refuse it as a path, and a
  // line without end cannot take all memory.
  int c;
  // Keeps at most 501 characters but reads on to the newline. A 600-character line is stored as
  // 501, which ask_path refuses, and its tail cannot answer the next question.
  while ((c = std::getchar()) != EOF && c != '\n')
    if (answer.size() <= kMaxPath) answer += static_cast<char>(c);
  // A last line without a newline still counts as an answer.
  if (c == EOF && answer.empty()) return false;
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return true;
}

std::string ask_path(const std::string& prompt) {
  std::string answer;
  if (!ask(prompt, answer)) throw InstallAbort{kAbortOperator};
  if (answer.size() > kMaxPath) throw InstallAbort{kAbortPath};
  return answer;
}

bool ask_yes(const std::string& prompt) {
  std::string answer;
  return ask(prompt, answer) && !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
}

void confirm() {
  if (!ask_yes("Continue? [y|n]         : ")) throw InstallAbort{kAbortOperator};
}
