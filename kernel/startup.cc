/*
 * Turns the settings file and the command line into one set of settings, starts the debugger from
 * them, loads programs, polls for events and takes everything down at exit. InitDebugger reads the
 * file first, lays the switches over it, then has the values corrected and cached, and the later
 * steps rely on that order. AutoLoadApp works through command lines rather than calling the
 * loader. The step mode, the window mode, the automatic-load flag and the pump timer carry state
 * between the functions. User errors are exceptions: start-up makes them fatal, and the interrupt
 * handler throws one to abandon a command.
 */
#include "kernel/startup.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "kernel/cmdfiles.h"
#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "kernel/executor.h"
#include "kernel/filename.h"
#include "kernel/host.h"
#include "kernel/lexer.h"
#include "kernel/macros.h"
#include "kernel/output.h"
#include "kernel/path.h"
#include "kernel/playback.h"
#include "kernel/settings.h"
#include "kernel/value.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "platform/sound.h"
#include "program/assert.h"
#include "program/commands.h"
#include "program/process.h"
#include "program/scope.h"
#include "program/specials.h"
#include "program/symtab.h"
#include "sim/cpumode.h"
#include "sim/ee.h"
#include "sim/regfile.h"
#include "ui/ui.h"

// A row's position is its field number, so inserting or moving a row shifts the meaning of the
// Field constants and of the help table below. A row too few would leave a null text for strcmp to
// read. The flags stand for: takes a value, the value is required, several values allowed.
const SwitchDesc vrgSwitch[kSwitchCount] = {
    {"-V", true, false, true},   {"", true, true, true},      {"-a", true, true, false},
    {"-b", true, true, false},   {"-bi", false, false, false}, {"-c", true, true, false},
    {"-C", true, true, false},   {"-cf", true, true, false},  {"-cp", true, true, false},
    {"-cs", true, true, false},  {"-d", true, true, true},    {"-db", true, true, false},
    {"-ex", true, true, false},  {"-E", true, true, false},   {"-h", false, false, false},
    {"-i", false, false, false}, {"-ie", false, false, false}, {"-io", true, true, false},
    {"-iv", true, true, false},  {"-I", true, true, false},   {"-l", true, true, false},
    {"-L", true, true, false},   {"-n", true, true, false},   {"-nw", false, false, false},
    {"-o", false, false, false}, {"-or", true, true, false},  {"-p", true, true, false},
    {"-P", true, true, false},   {"-r", true, true, false},   {"-R", true, true, false},
    {"-s", true, true, false},   {"-S", true, true, false},   {"-T", true, false, false},
    {"-tsr", true, true, false}, {"-X", false, false, false}, {"-1", false, false, false},
    {"-?", true, false, true},
};

const char* vszStartProc = "main";
int vDefaultLanguage = 1;
// Zero until CacheOptions copies the checked setting into it.
int vCtraceMax = 0;
bool vfSymbolicAsm = true;
bool vfAutoSwitch = true;
int vStepMode = 1;
// Covers a single load: AutoLoadApp sets it, and LoadProgram clears it as soon as its question has
// been passed.
bool vfAutoLoad = false;
extern int vTraceDepth;
int vTraceDepth = 0;

namespace {

// Row numbers of vrgSwitch, for the switches this module acts on. For example, kFieldDir is 10
// because "-d" is the eleventh row, counted from 0.
enum Field {
  kFieldApp = 1, kFieldAssert = 2, kFieldBreak = 3, kFieldBi = 4, kFieldCtrace = 5, kFieldCpu = 6,
  kFieldDir = 10, kFieldIoPort = 13, kFieldDownload = 15, kFieldTimeout = 19, kFieldRawLog = 21,
  kFieldBias = 22, kFieldNoWindow = 23, kFieldO = 24, kFieldPlay = 26, kFieldPlayStep = 27,
  kFieldRecord = 28, kFieldCmdLog = 29, kFieldSpecial = 30, kFieldBaud = 31, kFieldTransp = 32,
  kFieldTrace = 34,
};

// Defaults of the settings whose readers give none.
constexpr struct {
  const char* name;
  const char* value;
} kSettingDefaults[] = {
    {"cpu_type", "251"},
    {"macro_autoload", "FALSE"},
    {"macro_autosave", "FALSE"},
    {"sound_effects", "FALSE"},
    {"load_application_autostart", "FALSE"},
    {"load_application_download", "FALSE"},
    {"pvnpback_autostart", "FALSE"},
    {"pvnpback_continuous", "TRUE"},
    {"record_autostart", "FALSE"},
    {"cmdio_log_autostart", "FALSE"},
    {"rawio_log_autostart", "FALSE"},
};

// The language of the build's sources: C.
constexpr char kTargetLanguage = 'c';

// What desktop_options_save said at start-up, kept because the setting itself may change during
// the run; SaveOnExit compares against this.
bool startup_options_save = false;
bool switch_bi = false, switch_o = false;

// Limits how often PumpEvents does its work. While on is false the deadline is not looked at and
// each call polls.
struct PumpTimer {
  bool on = false;
  long interval_ms = 0;
  std::chrono::steady_clock::time_point deadline;
} pump;

// The default for b lets a format with one %d share this function: printf ignores surplus
// arguments. The prefix length n moves the second write behind the prefix and shrinks its limit by
// the same amount.
void InternalError(const char* format, int a, int b = 0) {
  char text[160];
  int n = std::snprintf(text, sizeof text, "Internal Error (cmdstr): ");
  std::snprintf(text + n, sizeof text - static_cast<size_t>(n), format, a, b);
  ui_post_error(text);
}

// A default for a setting that is undefined or empty.
void Default(const char* name, const char* value) {
  if (!HasRes(name)) DefineRes(name, value);
}

// A colour that does not read as a number takes its default.
void DefaultColour(const char* name, long value) {
  const char* text = GetRes(name);
  char* end = nullptr;
  // Only text without a leading number fails here: "12abc" reads as 12 and is kept, while "red" or
  // an empty setting leaves end at the start and takes the default.
  std::strtol(text, &end, 10);
  if (end == text) DefineRes(name, std::to_string(value).c_str());
}

// Brings a table size into 1..max. Zero or less takes the fallback silently, and too large a value
// is cut with a message: for init_breakpt_max, 0 becomes 16 and 20000 becomes 10912.
void LimitTable(const char* name, int fallback, int max, const char* message) {
  int v = GetResInt(name);
  if (v <= 0) {
    DefineResInt(name, fallback);
  } else if (v > max) {
    CmdPrintf(message, static_cast<unsigned>(max));
    DefineResInt(name, max);
  }
}

// What each row of the switch table takes and does, for the list that -?
// prints; in the table's order.
constexpr struct {
  const char* value;
  const char* meaning;
} kSwitchHelp[kSwitchCount] = {
    {"[text]", "accepted, no effect"},
    {"", ""},  // the application file: the usage line
    {"n", "assertion table size (init_assert_max)"},
    {"n", "breakpoint table size (init_breakpt_max)"},
    {"", "accepted, no effect"},
    {"n", "C-level trace size (init_ctrace_max)"},
    {"name", "description file name.dsc (cpu_type)"},
    {"value", "accepted, no effect"},
    {"value", "accepted, no effect"},
    {"value", "accepted, no effect"},
    {"dir...", "source directories"},
    {"value", "accepted, no effect"},
    {"value", "accepted, no effect"},
    {"port", "emulator serial port (em_comm_ioport)"},
    {"", "this list"},
    {"", "download the application when it loads (load_application_download)"},
    {"", "accepted, no effect"},
    {"value", "accepted, no effect"},
    {"value", "accepted, no effect"},
    {"seconds", "emulator time-out (em_comm_timeout)"},
    {"value", "accepted, no effect"},
    {"file", "target communication log for this run (rawio_log_file)"},
    {"bias", "code bias of the application's load (load_application_bias)"},
    {"", "line mode: commands on standard input and output"},
    {"", "accepted, no effect"},
    {"value", "accepted, no effect"},
    {"file", "play the file back at start, continuously, for this run (pvnpback_file)"},
    {"file", "play the file back at start, a line at a time, for this run (pvnpback_file)"},
    {"file", "record the command lines in the file for this run (record_file)"},
    {"file", "copy the output to the file for this run (cmdio_log_file)"},
    {"n", "special variable table size (init_special_max)"},
    {"baud", "emulator serial speed (em_comm_baud)"},
    {"[file]", "start in emulator transparency mode, playing the file back (emupback_file)"},
    {"value", "accepted, no effect"},
    {"", "internal trace on (XX toggles it)"},
    {"", "accepted, no effect"},
    {"", "this list"},
};

}  // namespace

// Looks at each argument whatever its position, so one standing where a value is expected counts
// as well.
bool HelpRequested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-?") == 0 || std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
      return true;
  return false;
}

void PrintSwitches() {
  std::printf("Usage: tarnwin [application] [switch [value...]]...\n");
  for (int field = 0; field < kSwitchCount; ++field) {
    if (field == kFieldApp) continue;
    std::printf("  %-5s %-8s %s\n", vrgSwitch[field].text, kSwitchHelp[field].value, kSwitchHelp[field].meaning);
  }
}

void ReportUnknownSwitches(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') continue;
    bool known = false;
    // The whole argument must match, so a value glued to its switch, as in "-b20", is reported as
    // unknown.
    for (const SwitchDesc& row : vrgSwitch) known = known || (row.text[0] && std::strcmp(argv[i], row.text) == 0);
    if (!known) std::fprintf(stderr, "Unknown switch %s ignored\n", argv[i]);
  }
}

// Counts values across all occurrences of the switch. With "-d src lib -b 20 -d inc" and n = 3,
// the first "-d" brings seen to 2, "-b" ends its values, and the second "-d" reaches 3 and gives
// "inc". The result points into argv or at a literal, so the caller must not free it. Wrong use of
// the table is reported as an internal error and gives null.
const char* CmdSwitchValue(int field, int n, int argc, char** argv) {
  if (field < 0 || field >= kSwitchCount) {
    InternalError("Command switch field %d unknown", field);
    return nullptr;
  }
  const SwitchDesc& row = vrgSwitch[field];
  if (!row.takes_value) {
    InternalError("Command switch field %d never has a string", field);
    return nullptr;
  }
  if (n < 1) {
    InternalError("Subfield %d in command switch field %d is <= 0", n, field);
    return nullptr;
  }
  if (n > 1 && !row.several_values) {
    InternalError("Command switch field %d only takes 1 string", field);
    return nullptr;
  }
  if (field == kFieldApp) {
    if (n >= argc) return nullptr;
    // One switch among the first n arguments is enough to refuse: after it, a bare word belongs to
    // that switch and is no application name.
    for (int i = 1; i <= n; ++i)
      if (!argv[i] || argv[i][0] == '-') return nullptr;
    // An argument beginning with '+' gives an empty string, which callers can tell from the null
    // of a missing argument.
    return argv[n][0] == '+' ? "" : argv[n];
  }
  int seen = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], row.text) != 0) continue;
    int values = 0;
    // A leading '-' ends the values, so a negative number can't be passed as one: "-n -5" leaves
    // "-n" without a value.
    for (int j = i + 1; j < argc && argv[j][0] != '-'; ++j, ++values)
      if (++seen == n) return argv[j];
    // Reached by an occurrence with nothing after it. Only a request for the first value, with
    // none seen so far, answers here; otherwise the search goes on to the next occurrence. Where
    // the value is optional the answer is an empty string, meaning present but bare.
    if (values == 0 && n == 1 && seen == 0) {
      if (!row.value_required) return "";
      char note[120];
      std::snprintf(note, sizeof note, "Command line switch %s ignored; value required", row.text);
      ui_post_note(note);
      return nullptr;
    }
  }
  return nullptr;
}

// Ignores whether the switch has a value, so it also serves the switches for which CmdSwitchValue
// would report an internal error.
bool CmdSwitchPresent(int field, int argc, char** argv) {
  if (field < 0 || field >= kSwitchCount) {
    InternalError("Command switch field %d unknown for this program", field);
    return false;
  }
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], vrgSwitch[field].text) == 0) return true;
  return false;
}

// Must run after the settings file is read, so that the command line overrides it, and before
// CheckOptions, which corrects values from both sources alike.
void ApplySwitches(int argc, char** argv) {
  SetProgramPath(argc > 0 && argv[0] ? argv[0] : "tarnwin");
  auto value = [&](int field) { return CmdSwitchValue(field, 1, argc, argv); };
  DefineRes("em_comm_timeout", value(kFieldTimeout));
  DefineRes("init_assert_max", value(kFieldAssert));
  DefineRes("init_breakpt_max", value(kFieldBreak));
  DefineRes("init_ctrace_max", value(kFieldCtrace));
  DefineRes("init_special_max", value(kFieldSpecial));
  DefineRes("load_application_bias", value(kFieldBias));
  if (CmdSwitchPresent(kFieldDownload, argc, argv)) DefineResBool("load_application_download", true);
  bool transp = CmdSwitchPresent(kFieldTransp, argc, argv);
  if (transp) DefineResBool("emustartup_enter_xparen_mode", true);
  DefineRes("load_application_file", value(kFieldApp));
  DefineRes("em_comm_baud", value(kFieldBaud));
  // Settings of a switch that starts something at every start (a record or
  // log file truncated, a playback file run) hold for this run only: the
  // settings file keeps what it had.
  if (transp) {
    const char* file = value(kFieldTransp);
    // A bare "-T" gives an empty string, not null, so both are tested before a playback file is
    // set.
    if (file && *file) {
      DefineResForRun("emupback_file", file);
      DefineResForRun("emupback_autostart", "TRUE");
      DefineResForRun("emupback_continuous", "TRUE");
    } else {
      DefineResBool("emustartup_enter_xparen_mode", true);
    }
  }
  if (const char* file = value(kFieldPlay)) {
    DefineResForRun("pvnpback_file", file);
    DefineResForRun("pvnpback_autostart", "TRUE");
    DefineResForRun("pvnpback_continuous", "TRUE");
  }
  // Comes after "-p" and writes the same three settings, so with both switches given the file of
  // "-P" is the one played, a line at a time.
  if (const char* file = value(kFieldPlayStep)) {
    DefineResForRun("pvnpback_file", file);
    DefineResForRun("pvnpback_autostart", "TRUE");
    DefineResForRun("pvnpback_continuous", "FALSE");
  }
  if (const char* file = value(kFieldRecord)) {
    DefineResForRun("record_file", file);
    DefineResForRun("record_autostart", "TRUE");
  }
  if (const char* file = value(kFieldCmdLog)) {
    DefineResForRun("cmdio_log_file", file);
    DefineResForRun("cmdio_log_autostart", "TRUE");
  }
  if (const char* file = value(kFieldRawLog)) {
    DefineResForRun("rawio_log_file", file);
    DefineResForRun("rawio_log_autostart", "TRUE");
  }
  DefineRes("em_comm_ioport", value(kFieldIoPort));
  // The description is saved as cpu_type once it has loaded (the target's set-up).
  DefineResForRun("cpu_type", value(kFieldCpu));
  switch_bi = CmdSwitchPresent(kFieldBi, argc, argv);
  switch_o = CmdSwitchPresent(kFieldO, argc, argv);
  if (CmdSwitchPresent(kFieldTrace, argc, argv)) vfInternalTrace = 1;
  // Asks for value 1, 2, 3 and so on until null, which gathers the directories of repeated "-d"
  // switches in command-line order.
  for (int n = 1; const char* dir = CmdSwitchValue(kFieldDir, n, argc, argv); ++n) AddSourceDir(dir);
  // Added after the switches' directories, so those come first in the order of adding.
  AddSourceDirectoryList(GetRes("pvnstartup_source_dirs"));
}

// Opens the files asked for at start, then makes each checked setting usable: missing ones get
// defaults and numbers are brought into range. CacheOptions and the table set-ups rely on having
// run after it.
void CheckOptions() {
  // A file is opened only when its autostart is on and a name is set; an autostart without a name
  // is passed over.
  if (GetResBool("record_autostart") && HasRes("record_file")) OpenRecordFile(GetRes("record_file"));
  if (GetResBool("cmdio_log_autostart") && HasRes("cmdio_log_file")) OpenOutputFile(GetRes("cmdio_log_file"));
  if (GetResBool("rawio_log_autostart") && HasRes("rawio_log_file")) OpenLogFile(GetRes("rawio_log_file"));
  Default("desktop_options_save", "TRUE");
  // Ends up in 1..100: -3 gives the message and becomes 1, 0 becomes 1 without one, and 250
  // becomes 100.
  int timeout = GetResInt("em_comm_timeout");
  if (timeout < 0) CmdPrintf("Negative timeout interval (-I) value ignored.\n");
  if (timeout <= 0)
    DefineResInt("em_comm_timeout", 1);
  else if (timeout > 100)
    DefineResInt("em_comm_timeout", 100);
  Default("em_comm_serial_hshake", ee_has_transparency() ? "xon" : "none");
  Default("em_comm_excl_access", "TRUE");
  Default("srcwin_symbolic_asm", "TRUE");
  Default("srcwin_autoswitch", "TRUE");
  int stepmode = GetResInt("srcwin_stepmode");
  // Only 1 (source) and 2 (machine) are modes, so anything else falls back to source stepping.
  if (stepmode != 1 && stepmode != 2) DefineResInt("srcwin_stepmode", 1);
  if (GetResInt("desktop_fontsize") <= 0) DefineResInt("desktop_fontsize", 10);
  DefaultColour("desktop_color_exe_foregr", 201326591);
  DefaultColour("desktop_color_brp_foregr", 201326591);
  DefaultColour("desktop_color_exe_backgr", 50331903);
  DefaultColour("desktop_color_brp_backgr", 33488896);
  LimitTable("init_breakpt_max", 16, 10912, "number of breakpoints is too large - set to %u\n");
  LimitTable("init_assert_max", 16, 10912, "number of assertions is too large - set to %u\n");
  LimitTable("init_special_max", 26, 1169, "number of specials is too large - set to %u\n");
  LimitTable("init_ctrace_max", 32, 16368, "trace buffer size is too large - set to %u\n");
  // Sizes up to and including 16 are replaced, not raised to a minimum: 16 becomes 100, while 17
  // stays 17.
  for (const char* name : {"init_history_max", "init_command_max", "init_emul_max", "init_trace_out_max",
                           "init_sio_max"})
    if (GetResInt(name) <= 16) DefineResInt(name, 100);
  if (!HasRes("pvnstartup_etc_dir")) DefineRes("pvnstartup_etc_dir", catpath(platform::program_dir(), "../etc/").c_str());
  Default("rwe_0", "-1");
  // Fills gaps only, so values from the settings file or the switches are left as they are.
  for (const auto& d : kSettingDefaults) Default(d.name, d.value);
}

// Copies, not links: a setting changed later reaches these variables only when this runs again.
void CacheOptions() {
  vCtraceMax = GetResInt("init_ctrace_max");
  vfSymbolicAsm = GetResBool("srcwin_symbolic_asm");
  vfAutoSwitch = GetResBool("srcwin_autoswitch");
  vStepMode = GetResInt("srcwin_stepmode");
}

// Each step builds on the one before it. The settings come first, because the language choice, the
// tables and the window mode follow.
void InitDebugger(int argc, char** argv) {
  try {
    SetStartupDir(GetCurDir());
    InitResStore();
    ReadResFile();
    ApplySwitches(argc, argv);
    // Taken before CheckOptions fills in TRUE for a missing setting, so it shows what was really
    // set and not the default.
    startup_options_save = GetResBool("desktop_options_save");
    CheckOptions();
    CacheOptions();
    // The constant is 'c', so the default case applies: the start procedure is "main" and the
    // language 1.
    switch (kTargetLanguage) {
      case 'f': vszStartProc = "main"; vDefaultLanguage = 3; break;
      case 'p': vszStartProc = "program"; vDefaultLanguage = 2; break;
      default: vszStartProc = "main"; vDefaultLanguage = 1; break;
    }
    vLanguage = vDefaultLanguage;
    vTraceDepth = 0;
    InitBasicTypes();
    SetTargetTypes();
    InitProcessTable(1);
    InstallSignals();
    platform::catch_interrupts();
    InitMacros();
    InitSpecials();
    InstallProgramScope();
    // Line mode ends here, with everything but the windows already set up.
    if (CmdSwitchPresent(kFieldNoWindow, argc, argv)) {
      vfWindowMode = 0;
      return;
    }
    vfWindowMode = 1;
    // An interrupt during the layout would meet half-built windows, so it is ignored until the
    // previous handler is put back.
    SigHandler previous = SetSigHandler(kSigInt, kSigIgnore);
    int laid_out = InitWindowMode();
    SetSigHandler(kSigInt, previous);
    if (laid_out < 0) {
      // Cleared first, so that the exit sequence does not try to free windows that were never laid
      // out.
      vfWindowMode = 0;
      CmdPrintf("Not enough memory available to start up windows.\n");
      CmdPrintf("Either use the -nw (no window) option or remove\n");
      CmdPrintf("resident programs from memory.\n");
      ExitDebugger(2);
    }
  } catch (const UserError&) {
    FatalError("Incomplete initialization");
  }
}

void InitTarget() {
  try {
    ReadRegFile();
    CpuInit();
    ee_init();
  } catch (const UserError&) {
    FatalError("Incomplete initialization");
  }
}

namespace {

// The processor types of this build: the description files in etc/.
constexpr const char* kCpuTypes[] = {"251", nullptr};

}  // namespace

// Appends without clearing the list, and the result counts only the names added. The null entry
// ends the loop, so it must stay last in kCpuTypes.
int FillCpuTypeList(std::vector<std::string>& list) {
  int count = 0;
  for (const char* const* t = kCpuTypes; *t; ++t, ++count) list.push_back(*t);
  return count;
}

void AutoLoadApp() {
  vfAutoLoad = true;
  std::string load = "N " + QuoteFileName(GetRes("load_application_file"));
  // When the load line fails, neither the bias nor the download is tried, since both need a loaded
  // program.
  if (!ExecUserLine(load.c_str())) return;
  std::string bias = GetRes("load_application_bias");
  // The bias is an expression; command separators in it would smuggle
  // further commands into the line.
  if (!bias.empty() && bias.find_first_of(";{}\"") == std::string::npos) ExecUserLine(("n " + bias).c_str());
  // Does not depend on the bias line: that line's result is not looked at, and a bias with a
  // separator in it is simply left out.
  if (GetResBool("load_application_download")) ExecUserLine("dn");
}

// Without a name it loads the current program again. The new program is built in its own
// directory, and a user error during the load puts the old directory back, releases the process
// and falls back to machine stepping. After a good load the current directory remains the
// program's.
void LoadProgram(const char* name) {
  std::string file = name ? name : "";
  if (file.empty()) {
    if (!ProgramLoaded()) {
      CmdPrintf("No name of symbol file specified\n");
      return;
    }
    file = CurProcess()->program_name;
  }
  // A refusal returns before anything is changed, so the loaded program stays as it was.
  if (ProgramLoaded() && !vfAutoLoad && !AskYesNo("Load new symbol table [y/n]:")) return;
  vfAutoLoad = false;
  std::string full = abspath(file);
  std::string dir = Decomppn(1, full);
  if (dir.empty()) ReportError("Can not create path to symbol file from %s", file.c_str());
  std::string saved = GetCurDir();
  SetCurDir(dir);
  // Kept because the load may change vStepMode; afterwards the user's mode is put back, with a
  // message if it was source stepping.
  int step_mode = vStepMode;
  try {
    // The load runs in the file's directory, under the file's own name.
    create_process(Decomppn(2, full).c_str());
    if (vStepMode != step_mode && step_mode == 1) CmdPrintf("Updating step mode to source step\n");
    vStepMode = step_mode;
  } catch (const UserError&) {
    SetCurDir(saved);
    ReleaseProcess(CurProcess());
    if (vStepMode == 1) CmdPrintf("Updating step mode to machine step\n");
    vStepMode = 2;
    ReportError("Program not completely loaded");
  }
  ee_load_context();
  ReportLoadedLocation();
}

int PumpEvents() {
  // While the timer is on, calls before the deadline cost only a clock reading, so busy loops can
  // call this freely.
  if (pump.on && std::chrono::steady_clock::now() < pump.deadline) return 0;
  // The only pending event of line mode is the terminal's interrupt.
  // The user interface's events first (Halt among them): the interrupt
  // they ask for is handed on only after they are processed.
  ui_pump_events();
  if (platform::take_interrupt()) RequestInterrupt();
  bool was_on = pump.on;
  // Off during the hand-over, so a nested PumpEvents call made from there polls at once instead of
  // being held back by the old deadline.
  pump.on = false;
  DeliverInterrupt();
  pump.on = was_on;
  // Counted from the end of the work, so slow event handling does not use up the next interval.
  pump.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(pump.interval_ms);
  return 0;
}

// The first poll comes one full interval after this call: with 200, calls in the first 200 ms
// return at once.
void StartPumpTimer(long interval_ms) {
  pump.on = true;
  pump.interval_ms = interval_ms;
  pump.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(interval_ms);
}

void StopPumpTimer() { pump.on = false; }

// Resets what a running command may have left on, namely trace depth, assertion run, continuous
// playback and window output, and then unwinds to whoever catches UserError. The handler is
// installed again first, because nothing after the throw runs.
void OnInterrupt(int) {
  SetSigHandler(kSigInt, OnInterrupt);
  vTraceDepth = 0;
  MarkAssertionRunInterrupted();
  SetPlaybackSingleStep();
  vfWindowOutput = 0;
  throw UserError(2);
}

// Uses the steady clock, so setting the system time does not change the wait. Zero or a negative
// number returns at once.
void Delay(int seconds) {
  std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::seconds(seconds));
}

// With save set, writes macros (if wanted), window geometry and settings. Without it, the file is
// touched only if saving was on at start-up. After an error the windows are left standing, because
// the return of 0 comes before they are freed.
int SaveOnExit(int save) {
  try {
    if (save) {
      if (GetResBool("macro_autosave")) {
        std::string file = GetRes("macro_file");
        if (file.empty()) file = "autosav.mac";
        file = abspath(file);
        // Stored as a full path before WriteResFile, so the saved setting still finds the file
        // from another directory.
        DefineRes("macro_file", file.c_str());
        // The file is the autosave's own: it is written without asking,
        // and a failure (reported) still lets the settings be saved.
        try {
          SaveMacros(file.c_str(), false);
        } catch (const UserError&) {
        }
      }
      ui_store_window_geometry();
      WriteResFile();
    } else if (startup_options_save) {
      // Throws away this run's settings and reads the file again, so that the only thing changed
      // in it is the saving option, now off.
      ClearRes();
      ReadResFile();
      DefineResBool("desktop_options_save", false);
      WriteResFile();
    }
  } catch (const UserError&) {
    return 0;
  }
  if (vfWindowMode) {
    FreeWindowMode();
    // DropTargetAndWindows tests this flag at exit; left set, it would free the windows a second
    // time.
    vfWindowMode = 0;
  }
  return 1;
}

void DropTargetAndWindows() {
  Process* p = CurProcess();
  if (p->link) {
    // Cleared before disconnecting, so that a failure which leads back here finds no link and does
    // not disconnect again.
    p->link = 0;
    ee_disconnect();
  }
  if (vfWindowMode) {
    SigHandler previous = SetSigHandler(kSigInt, kSigIgnore);
    FreeWindowMode();
    SetSigHandler(kSigInt, previous);
  }
}

void ExitDebugger(int code) {
  static bool once = false;
  if (!once) {
    // Set before the clean-up, so an error inside it that ends in this function again skips the
    // clean-up and goes on to exit.
    once = true;
    DropTargetAndWindows();
  }
  PlaySnd("snd_pvn_exit");
  EndPlayback();
  // The copy files are closed while the interface is still up; ui_end comes after them and
  // std::exit last.
  CloseCopyFiles();
  ui_end(code);
  std::fflush(stdout);
  std::exit(code);
}

std::vector<std::string> FillFileList() {
  std::vector<std::string> names;
  if (!ProgramLoaded()) return names;
  // Starts at 1, so entry 0 is never listed: with file_count 4, entries 1 to 3 are looked at. A
  // negative first_pd marks a module without procedures.
  for (long ifd = 1; ifd < CurProcess()->file_count; ++ifd)
    if (FdFIfd(ifd).first_pd >= 0) names.push_back(NameFIfd(ifd));
  return names;
}
