// Bringing the debugger up and down: the command-line switches and the
// settings they become, the defaults and limits of the settings, the
// debugger's initialisation, the lazy set-up of the target, the automatic
// load of the application, the program-load command, the event pump, the
// interrupt handler and the exit sequence.
#pragma once

#include <string>
#include <vector>

struct SwitchDesc {
  const char* text;  // compared exactly; empty: the arguments that are no switch
  bool takes_value;
  bool value_required;
  bool several_values;
};

constexpr int kSwitchCount = 37;
extern const SwitchDesc vrgSwitch[kSwitchCount];

// The n-th value (from 1) of switch field `field`, or null. Field 1 is the
// application file: only when arguments 1..n are all no switches.
const char* CmdSwitchValue(int field, int n, int argc, char** argv);
// True when an argument after the first equals the switch's text.
bool CmdSwitchPresent(int field, int argc, char** argv);

// -?, -h or --help among the arguments.
bool HelpRequested(int argc, char** argv);
// The switch table on standard output, one switch a line with its value
// and meaning.
void PrintSwitches();
// Each argument that begins with '-' and is no switch of the table gets
// "Unknown switch %s ignored" on standard error.
void ReportUnknownSwitches(int argc, char** argv);

void ApplySwitches(int argc, char** argv);
void CheckOptions();
void CacheOptions();

// The whole initialisation; any error in it is fatal "Incomplete
// initialization". In line mode (-nw) no window layout is built.
void InitDebugger(int argc, char** argv);
// Sets up the target side once, before the first command line.
void InitTarget();
// Loads the application of load_application_file (then its bias and the
// download when asked) through command lines.
void AutoLoadApp();
// Adds the processor type names that cpu_type may take (the start-up
// module's table) and gives their number.
int FillCpuTypeList(std::vector<std::string>& list);
// The 'N' command.
void LoadProgram(const char* name);
// The names of the program's modules that hold procedures, in file order; none
// without a program.
std::vector<std::string> FillFileList();

// Processes pending events and hands a pending interrupt on. Result 0.
int PumpEvents();
void StartPumpTimer(long interval_ms);
void StopPumpTimer();

// The interrupt handler between runs: abandons the running command.
[[noreturn]] void OnInterrupt(int signal);

// Waits that many seconds of the run-time clock ("Yp").
void Delay(int seconds);

// Exit-time saving (1 when desktop_options_save is TRUE); result 0 when an
// error stopped it.
int SaveOnExit(int save);
// Drops the target link and frees the window-mode windows (with the
// interrupt held off), as the exit and the fatal errors do.
void DropTargetAndWindows();
// Ends the debugger with the exit code.
[[noreturn]] void ExitDebugger(int code);

// The start procedure and the language mode chosen at start-up.
extern const char* vszStartProc;
extern int vDefaultLanguage;
// The options cached for their readers.
extern int vCtraceMax;
extern bool vfSymbolicAsm;
extern bool vfAutoSwitch;
extern int vStepMode;  // 1 source, 2 machine
// Set by AutoLoadApp: the next 'N' replaces a loaded program unasked.
extern bool vfAutoLoad;
