#include "kernel/output.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "kernel/cmdfiles.h"
#include "program/process.h"
#include "ui/ui.h"

int vfWindowOutput = 0;
int vwnOutput = 0;
int vfMonitorDisplay = 0;
int vfBoxSuppress = 0;
int vfPartialLine = 0;
int vfOpenLine = 0;

namespace {

constexpr int kOutputBuffer = 502;

// The text of one print, cut to the output buffer; a text that ends a line
// still ends it when cut, so the next output starts a line of its own.
void Format(char (&buffer)[kOutputBuffer], const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n >= int(sizeof buffer)) {
    std::string whole(size_t(n) + 1, '\0');
    std::vsnprintf(whole.data(), whole.size(), format, copy);
    if (whole[size_t(n) - 1] == '\n') buffer[sizeof buffer - 2] = '\n';
  }
  va_end(copy);
}

void CopyToOutputFile(const char* text) {
  if (!vfWindowOutput) CopyText(vOutputFile, text, false);
}

}  // namespace

void CmdVPrintf(const char* format, va_list args) {
  char buffer[kOutputBuffer];
  Format(buffer, format, args);
  if (vfWindowMode) {
    if (!vfWindowOutput) FlushPartialLine();
    WriteWnText(vfWindowOutput ? vwnOutput : 0, buffer, 1);
  } else {
    FlushPartialLine();
    std::fputs(buffer, stdout);
  }
  CopyToOutputFile(buffer);
}

void CmdPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  CmdVPrintf(format, args);
  va_end(args);
}

void MsgPrintf(const char* format, ...) {
  FlushPartialLine();
  char buffer[kOutputBuffer];
  va_list args;
  va_start(args, format);
  Format(buffer, format, args);
  va_end(args);
  if (vfWindowMode)
    WriteWnText(0, buffer, 1);
  else
    std::fputs(buffer, stdout);
  CopyToOutputFile(buffer);
}

int FlushPartialLine() {
  if (vfOpenLine && !vfWindowMode) {
    vfOpenLine = 0;
    std::fputc('\n', stdout);
  }
  if (vfPartialLine) {
    vfPartialLine = 0;
    if (vfWindowMode)
      ReadWnLine(0, "");
    else
      MsgPrintf("\\\n");
  }
  return 0;
}

char* ShowPrompt(const char* prompt, const char* background_prompt, const char* text, int flags,
                 int repeat) {
  // The simulator never runs in the background, so neither the background
  // prompt nor the polling of step 3 comes into play.
  static char buffer[286];
  std::snprintf(buffer, sizeof buffer, "%s%s", prompt ? prompt : "", text ? text : "");
  if (flags & 2) {
    if (vfWindowMode) {
      ReadWnLine(0, buffer);
    } else {
      if (!vfPartialLine) {
        MsgPrintf("%s", buffer);
        std::fflush(stdout);
      }
      buffer[0] = '\0';
    }
    vfPartialLine = 1;
  }
  vfPartialLine = 0;
  return buffer;
}

bool IsQuiet() { return CurProcess()->flags & kProcQuiet; }

void SetQuiet(bool quiet) {
  Process* p = CurProcess();
  p->flags = quiet ? (p->flags | kProcQuiet) : (p->flags & ~kProcQuiet);
}

bool AskYesNo(const char* question) {
  FlushPartialLine();
  bool yes = ui_ask_yes_no(question);
  append_command_output(yes ? "> Yes" : "> No");
  return yes;
}
