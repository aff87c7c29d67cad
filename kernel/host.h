// Host services of the debugger: the current and start-up directories, the
// texts of system error numbers, the interrupt-signal slot with its polled
// (deferred) interrupt, the shell escape, the support-file directory and
// the openers that fall back to it, and the opener of a program's absolute
// file. Everything runs on the one thread.
#pragma once

#include <cstdio>
#include <string>

struct Process;

// The directory current when the debugger started, with a trailing '/'.
std::string StartupDir();
void SetStartupDir(const std::string& dir);

// The current directory; SetCurDir failure is the user error "Can not
// change directory to %s".
std::string GetCurDir();
void SetCurDir(const std::string& path);

// Makes a directory current for its lifetime, then restores the previous
// one (nothing happens when the directory cannot be entered).
class DirKeeper {
 public:
  explicit DirKeeper(const std::string& dir);
  ~DirKeeper();
  DirKeeper(const DirKeeper&) = delete;
  DirKeeper& operator=(const DirKeeper&) = delete;

 private:
  std::string saved_;
  bool moved_ = false;
};

// 35..61: the socket error texts; 1 up to the run time's count: its text;
// anything else "unknown errno = %d" (in a static buffer).
const char* ErrnoText(int number);

// The interrupt-signal slot. Signal 2 stores the handler and returns the
// previous one; signal 8 goes to the run time; any other signal installs
// nothing and returns the number itself (as a handler value).
using SigHandler = void (*)(int);
constexpr int kSigInt = 2;
constexpr int kSigFpe = 8;
extern const SigHandler kSigDefault;  // null
extern const SigHandler kSigIgnore;
SigHandler SetSigHandler(int signal, SigHandler handler);
// Installs OnInterrupt for the interrupt and OnFpError for signal 8.
void InstallSignals();
void OnFpError(int signal);

// The deferred interrupt: set by Halt (or Ctrl-C), cleared at the start of
// every command line; the dispatcher stops a line before its next command
// while it is set.
void RequestInterrupt();
void ClearInterrupt();
bool InterruptPending();
// Hands a pending interrupt to the installed handler while a command line
// is busy; drops it otherwise. Result 0.
int DeliverInterrupt();

// Runs a command line through the command interpreter, through the user
// interface: line mode waits for it (an empty line starts the interpreter
// interactively) and gives its status; the GUI starts it and goes on.
int ShellCommand(const char* line);

// pvnstartup_etc_dir, or "" when undefined or empty.
std::string GetEtcDir();
// Opens the name as given, else in the support-file directory.
FILE* OpenEtcFile(const char* name, const char* mode);
// True when the text after the last '.' is "abs" in any case.
bool IsAbsName(const char* name);
FILE* OpenLoadFile(const char* name);
FILE* OpenLoadFileEtc(const char* name);
// Opens the record's absolute file (the program name with type "abs");
// failure is the user error "Can't open absolute file \"%s\".".
void OpenAbsFile(Process* record);

// The program's own path (argv[0]) and title, set at start-up.
void SetProgramPath(const std::string& path);
const std::string& ProgramPath();
const std::string& ProgramTitle();
// The support-file directory: GetEtcDir, else "../etc/" beside the program.
std::string SupportFileDir();
