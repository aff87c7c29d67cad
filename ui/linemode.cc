#include "ui/linemode.h"

#include <cstdio>
#include <string>

#include "kernel/cmdfiles.h"
#include "kernel/dispatch.h"
#include "kernel/executor.h"
#include "kernel/host.h"
#include "kernel/error.h"
#include "kernel/lexer.h"
#include "kernel/macros.h"
#include "kernel/output.h"
#include "kernel/playback.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "platform/lineedit.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "ui/ui.h"

namespace {

constexpr int kLineSize = 512;

void Note(const char* format, const char* name = "") {
  char text[600];
  std::snprintf(text, sizeof text, format, name);
  ui_post_note(text);
}

// A macro file line is a definition `set NAME "BODY"` and nothing else:
// its body is data, so it is defined without being run.
bool DefineFromLine(const char* line) {
  LexStateKeeper keep;
  SetLexCursor(line);
  if (NextToken() == TK_EOL) return true;
  if (std::string(CurToken().text) != "set") return false;
  std::string name = MacroNameArgument();
  if (name.empty() || NextToken() != TK_STRING) return false;
  std::string body(CurToken().text, CurToken().length);
  if (NextToken() != TK_EOL) return false;
  DefineMacro(name.c_str(), body.c_str());
  return true;
}

void LoadMacroFile() {
  std::string file = GetRes("macro_file");
  if (file.empty()) {
    Note("Can't load macro definitions: empty file name.");
    return;
  }
  FILE* f = std::fopen(file.c_str(), "r");
  if (!f) {
    Note("Can't open macro definitions file: '%s'.", file.c_str());
    return;
  }
  char line[kLineSize + 1];
  while (ReadCommandLine(nullptr, line, sizeof line, f)) {
    std::string text = line;
    if (IsCommentLine(text)) continue;
    SetBusy();
    try {
      if (!DefineFromLine(line)) Note("Macro file line is no definition, not run: %s", line);
    } catch (const UserError&) {
    }
    ClearBusy();
  }
  std::fclose(f);
}

// An error ends the playback; an interrupt has turned it into single
// step already.
void RunLine(const char* line) {
  SetBusy();
  if (!ExecUserLine(line) && !LastLineInterrupted()) EndPlayback();
  ClearBusy();
}

}  // namespace

void RunStartupAutomation() {
  if (GetResBool("load_application_autostart")) {
    if (HasRes("load_application_file")) {
      SetBusy();
      AutoLoadApp();
      ClearBusy();
    } else {
      Note("Can't load application: empty file name.");
    }
  }
  if (GetResBool("macro_autoload")) LoadMacroFile();
  if (GetResBool("pvnpback_autostart")) {
    std::string file = GetRes("pvnpback_file");
    if (file.empty()) {
      Note("Can't execute playbackfile: empty file name.");
    } else {
      std::string line = (GetResBool("pvnpback_continuous") ? "< " : "<< ") + QuoteFileName(file);
      RunLine(line.c_str());
    }
  }
}

void RunCommandLoop() {
  const char* prompt = platform::stdin_is_terminal() ? "> " : "";
  // At a terminal lines are edited and recalled as in a command window,
  // which keeps init_history_max lines; its file is written at exit.
  if (prompt[0]) platform::start_line_editing(StartupDir() + ".tarnwin_history", GetResInt("init_history_max"));
  char line[kLineSize];
  while (!QuitRequested()) {
    if (PlaybackActive()) {
      // Ctrl-C between two lines: the first one makes a continuous
      // playback single step, the next one ends it.
      if (platform::take_interrupt() && !SetPlaybackSingleStep()) {
        EndPlayback();
        continue;
      }
      if (NextPlaybackLine(line, sizeof line)) RunLine(line);
      continue;
    }
    // A line that a simulated I/O stream left open ends before the prompt.
    if (prompt[0]) FlushPartialLine();
    if (!ReadCommandLine(prompt, line, sizeof line, nullptr)) break;
    RunLine(line);
  }
  if (prompt[0] && !QuitRequested()) std::fputc('\n', stdout);
  platform::end_line_editing();
}
