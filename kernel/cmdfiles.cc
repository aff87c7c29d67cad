#include "kernel/cmdfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "kernel/error.h"
#include "kernel/lexer.h"
#include "kernel/output.h"
#include "platform/files.h"
#include "platform/lineedit.h"
#include "program/assert.h"
#include "program/process.h"
#include "sim/ee.h"
#include "ui/ui.h"

CopyFile vOutputFile;
CopyFile vRecordFile;
CopyFile vLogFile;

namespace {

constexpr size_t kNameKept = 49;

const char* What(const CopyFile& f) {
  return &f == &vOutputFile ? "output" : &f == &vRecordFile ? "record" : "log";
}

// Closes the file; a failed write or close loses what it held, so it is
// reported (after the file is gone, so the report is not copied into it).
void CloseCopyFile(CopyFile& f) {
  f.recording = false;
  bool written = platform::close_written(f.stream);
  int error = errno;
  f.stream = nullptr;
  if (!written) CmdPrintf("Can't write %s file \"%s\": %s\n", What(f), f.name.c_str(), std::strerror(error));
}

FILE* OpenCopyFile(CopyFile& f, const char* what, const char* name) {
  bool closed = false;
  if (f.stream) {
    // The flag goes first, so the closing line is not copied into the
    // output file it announces.
    f.recording = false;
    if (!IsQuiet()) CmdPrintf("Closing %s file: \"%s\"\n", what, f.name.c_str());
    CloseCopyFile(f);
    closed = true;
  }
  if (!name || !*name) return nullptr;
  FILE* stream = std::fopen(name, "w");
  if (!stream) ReportError("Can't open %s as %s file", name, what);
  if (closed && !IsQuiet()) CmdPrintf("Opening %s file: \"%s\"\n", what, name);
  f.stream = stream;
  f.name = std::string(name).substr(0, kNameKept);
  f.recording = true;
  return stream;
}

// Reads one physical line, newline removed, keeping at most max
// characters and dropping the rest. False at end of input with nothing read.
bool ReadPhysicalLine(FILE* stream, std::string& out, size_t max) {
  out.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(stream)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (out.size() < max) out.push_back(static_cast<char>(c));
  }
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return any;
}

}  // namespace

void CopyText(CopyFile& f, const char* text, bool newline) {
  if (!f.recording || !f.stream) return;
  std::fputs(text, f.stream);
  if (newline) std::fputc('\n', f.stream);
  if (std::ferror(f.stream)) {
    int error = errno;
    f.recording = false;
    std::fclose(f.stream);
    f.stream = nullptr;
    CmdPrintf("Can't write %s file \"%s\": %s\n", What(f), f.name.c_str(), std::strerror(error));
  }
}

void CloseCopyFiles() {
  for (CopyFile* f : {&vOutputFile, &vRecordFile, &vLogFile})
    if (f->stream) CloseCopyFile(*f);
}

FILE* OpenOutputFile(const char* name) { return OpenCopyFile(vOutputFile, "output", name); }
FILE* OpenRecordFile(const char* name) { return OpenCopyFile(vRecordFile, "record", name); }
FILE* OpenLogFile(const char* name) { return OpenCopyFile(vLogFile, "log", name); }

void ShowRecording() {
  if (vOutputFile.stream) CmdPrintf("Sending OUTPUT to \"%s\"\n", vOutputFile.name.c_str());
  if (vRecordFile.stream) CmdPrintf("Sending COMMANDS to \"%s\"\n", vRecordFile.name.c_str());
  if (vLogFile.stream) CmdPrintf("Sending TARGET COMMUNICATIONS to \"%s\"\n", vLogFile.name.c_str());
  CmdPrintf("Output recording is %s\n", vOutputFile.recording ? "ON" : "OFF");
  CmdPrintf("Command recording is %s\n", vRecordFile.recording ? "ON" : "OFF");
  CmdPrintf("Target communication recording is %s\n", vLogFile.recording ? "ON" : "OFF");
}

void ShowInformation() {
  CmdPrintf("Execution environment: ");
  ee_show_map();
  Process* p = CurProcess();
  if (ProgramLoaded()) {
    if (p->file_count == 1)
      CmdPrintf("Debugging %s, 1 file %ld procedures\n", p->program_name.c_str(), p->procedure_count);
    else
      CmdPrintf("Debugging %s, %ld files %ld procedures\n", p->program_name.c_str(), p->file_count,
                p->procedure_count);
  } else {
    CmdPrintf("No symbols loaded\n");
  }
  int count = AssertCount();
  if (count == 0)
    CmdPrintf("No assertions\n");
  else if (!AssertionsActive())
    CmdPrintf("Assertions are suspended\n");
  else if (AssertActiveCount() == 1)
    CmdPrintf("one assertion is active\n");
  else
    CmdPrintf("%d assertions are active\n", AssertActiveCount());
  ShowRecording();
  CmdPrintf("Searches are %scase sensitive\n", vfCaseSensitive ? "" : "NOT ");
}

bool ReadCommandLine(const char* prompt, char* buffer, int size, FILE* stream) {
  if (size < 1) return false;
  SetQuiet(false);
  size_t room = static_cast<size_t>(size - 1);
  size_t used = 0;
  buffer[0] = '\0';
  std::string line;
  bool first = true;
  for (;;) {
    FILE* in = stream ? stream : stdin;
    bool edited = !stream && prompt && *prompt && platform::line_editing_active();
    if (edited) {
      if (!platform::read_edited_line(prompt, line)) return !first;
      line.resize(std::min(line.size(), room - used));
    } else {
      if (!stream && prompt && *prompt) {
        std::fputs(prompt, stdout);
        std::fflush(stdout);
      }
      if (!ReadPhysicalLine(in, line, room - used)) return !first;
    }
    first = false;
    std::memcpy(buffer + used, line.data(), line.size());
    used += line.size();
    buffer[used] = '\0';
    // A final backslash continues the line; a doubled one stands for one.
    if (used == 0 || buffer[used - 1] != '\\') return true;
    if (used >= 2 && buffer[used - 2] == '\\') {
      buffer[--used] = '\0';
      return true;
    }
    buffer[--used] = '\0';
  }
}
