#include "kernel/host.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cfenv>
#include <csignal>
#include <cstring>

#include "kernel/error.h"
#include "kernel/executor.h"
#include "kernel/filename.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "program/process.h"
#include "ui/ui.h"

namespace {

std::string startup_dir;
std::string program_path;
std::string program_title;

constexpr std::array<const char*, 27> kSocketErrors = {
    "Operation would block",
    "Operation now in progress",
    "Operation already in progress",
    "Socket operation on non-socket",
    "Destination address required",
    "Message too long",
    "Protocol wrong type for socket",
    "Protocol not available",
    "Protocol not supported",
    "Socket type not supported",
    "Operation not supported on socket",
    "Protocol family not supported",
    "Address family not supported by protocol family",
    "Address already in use",
    "Can't assign requested address",
    "Network is down",
    "Network is unreachable",
    "Network dropped connection on reset",
    "Software caused connection abort",
    "Connection reset by peer",
    "No buffer space available",
    "Socket is already connected",
    "Socket is not connected",
    "Can't send after socket shutdown",
    "Too many references: can't splice",
    "Connection timed out",
    "Connection refused",
};
constexpr int kFirstSocketError = 35;
// The run time's own texts cover the numbers below the socket range.
constexpr int kRunTimeErrors = 35;

void IgnoreSignal(int) {}

bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

SigHandler interrupt_slot = nullptr;
bool interrupt_pending = false;

}  // namespace

const SigHandler kSigDefault = nullptr;
const SigHandler kSigIgnore = IgnoreSignal;

std::string StartupDir() {
  if (startup_dir.empty()) SetStartupDir(GetCurDir());
  return startup_dir;
}

void SetStartupDir(const std::string& dir) {
  startup_dir = dir;
  if (startup_dir.empty() || startup_dir.back() != '/') startup_dir += '/';
}

std::string GetCurDir() {
  std::string dir = platform::current_dir();
  return dir.empty() ? "." : dir;
}

void SetCurDir(const std::string& path) {
  if (!platform::change_dir(path)) ReportError("Can not change directory to %s", path.c_str());
}

DirKeeper::DirKeeper(const std::string& dir) : saved_(GetCurDir()) { moved_ = platform::change_dir(dir); }

// When the old directory has gone meanwhile we stay where we are.
DirKeeper::~DirKeeper() {
  if (moved_) platform::change_dir(saved_);
}

const char* ErrnoText(int number) {
  static char unknown[40];
  if (number >= kFirstSocketError && number < kFirstSocketError + static_cast<int>(kSocketErrors.size()))
    return kSocketErrors[number - kFirstSocketError];
  if (number >= 1 && number < kRunTimeErrors) return std::strerror(number);
  std::snprintf(unknown, sizeof unknown, "unknown errno = %d", number);
  return unknown;
}

SigHandler SetSigHandler(int signal, SigHandler handler) {
  if (signal == kSigInt) {
    SigHandler previous = interrupt_slot;
    interrupt_slot = handler;
    return previous;
  }
  if (signal == kSigFpe) {
    auto previous = std::signal(SIGFPE, handler ? handler : SIG_DFL);
    return previous == SIG_DFL || previous == SIG_ERR ? nullptr : previous;
  }
  return reinterpret_cast<SigHandler>(static_cast<intptr_t>(signal));
}

void OnFpError(int) { std::feclearexcept(FE_ALL_EXCEPT); }

void InstallSignals() {
  SetSigHandler(kSigInt, OnInterrupt);
  SetSigHandler(kSigFpe, OnFpError);
}

void RequestInterrupt() { interrupt_pending = true; }
// An interrupt noted while no line ran is dropped too, as a halt while
// idle is.
void ClearInterrupt() {
  interrupt_pending = false;
  platform::take_interrupt();
}
bool InterruptPending() { return interrupt_pending; }

int DeliverInterrupt() {
  if (!interrupt_pending) return 0;
  interrupt_pending = false;
  if (!GetBusy()) return 0;
  SigHandler handler = SetSigHandler(kSigInt, kSigIgnore);
  SetSigHandler(kSigInt, handler);
  if (handler && handler != kSigIgnore) handler(kSigInt);
  return 0;
}

int ShellCommand(const char* line) {
  std::fflush(stdout);
  if (vfWindowMode) SuspendWns();
  int status = ui_shell_command(line ? line : "");
  if (vfWindowMode) ResumeWns(1);
  return status;
}

std::string GetEtcDir() { return GetRes("pvnstartup_etc_dir"); }

std::string SupportFileDir() {
  std::string dir = GetEtcDir();
  return dir.empty() ? platform::support_dir() : dir;
}

FILE* OpenEtcFile(const char* name, const char* mode) {
  if (FILE* f = std::fopen(name, mode)) return f;
  std::string path = SupportFileDir();
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return std::fopen(path.c_str(), mode);
}

bool IsAbsName(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot && EqualNoCase(dot + 1, "abs");
}

FILE* OpenLoadFile(const char* name) { return std::fopen(name, IsAbsName(name) ? "rb" : "r"); }

FILE* OpenLoadFileEtc(const char* name) { return OpenEtcFile(name, IsAbsName(name) ? "rb" : "r"); }

void OpenAbsFile(Process* record) {
  std::string name = Buildfn(record->program_name, kFtAbs);
  record->abs_file = OpenLoadFile(name.c_str());
  if (!record->abs_file) ReportError("Can't open absolute file \"%s\".", name.c_str());
  record->abs_name = name;
  record->program_name = name;
  if (auto t = platform::file_time(name)) record->abs_time = *t;
}

void SetProgramPath(const std::string& path) {
  program_path = path;
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  if (name.size() >= 4 && EqualNoCase(name.c_str() + name.size() - 4, ".exe"))
    name.resize(name.size() - 4);
  program_title = name.substr(0, name.find(';'));
}

const std::string& ProgramPath() { return program_path; }

const std::string& ProgramTitle() {
  if (program_title.empty()) program_title = "tarnwin";
  return program_title;
}
