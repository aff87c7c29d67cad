/*
 * Runs a command line one command at a time: DoCommandLine points the lexer at the text and calls
 * DoCommand until the line ends, an interrupt is pending or a command returns non-zero. DoCommand
 * evaluates an expression in front of the command word, finds the word in vrgCmd and passes the
 * value to its handler. Handlers read what follows either as tokens or as raw text from the lexer
 * cursor, and must stop just before the next command, because DoCommand then reads one token on.
 * vRepeatState is shared by them all and tells '~' what to repeat.
 */
#include "kernel/dispatch.h"

#include <cstring>

#include "kernel/arith.h"
#include "kernel/cmdfiles.h"
#include "kernel/display.h"
#include "kernel/error.h"
#include "kernel/expr.h"
#include "kernel/host.h"
#include "kernel/lexer.h"
#include "kernel/macros.h"
#include "kernel/output.h"
#include "kernel/playback.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "program/assert.h"
#include "program/commands.h"
#include "program/process.h"
#include "program/source.h"
#include "sim/commands.h"
#include "sim/ee.h"
#include "ui/ui.h"

int vRepeatState = kRepeatNone;
int vfInternalTrace = 0;
int vCtraceSize = 0;
char vCtraceKind = 'i';
int vPauseSeconds = 0;

namespace {

bool quit_requested = false;

// Accepts "0" and "120" but not "", "012", "0x10" or "12L", so a number in another notation is
// evaluated and printed instead of moving the listing.
bool IsDecimal(const char* text) {
  if (!*text || (text[0] == '0' && text[1])) return false;
  for (const char* c = text; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

// A '}' ends a command too, so the last one in a group needs no ';'.
bool AtCommandEnd(int token) { return token == TK_EOL || token == TK_SEMI || token == TK_RBRACE; }

// No arguments may follow the command word.
bool HasArguments() { return !AtCommandEnd(PeekToken()); }

// A number written after the command word ("Yp 2", "ct 40 i"), else the
// argument before it.
long NumberAfterWord(const CmdArg& arg, bool* given) {
  // Only peeks, so a token that is not a number stays unread for the handler. A number after the
  // word wins over one before it, and a signed number is not recognised here.
  if (PeekToken() != TK_NUMBER) {
    *given = arg.given;
    return arg.number;
  }
  NextToken();
  *given = true;
  return CurConstant().value;
}

// '/', '?', '@' and '^' with an expression before them show it in a format
// (its contents, its items' addresses for '?'); '@' and '^' alone show the
// items after and before the last display. '/' and '?' alone search.
int CmdDisplay(const char* word, const CmdArg& arg) {
  bool addresses = word[0] == '?';
  if (!arg.given && (word[0] == '/' || addresses)) {
    SourceCommand(word, arg);
    return 0;
  }
  // Must be asked before ParseFormat reads the format away. The answer decides below whether
  // ContinueDisplay gets a new format or null.
  bool format_given = HasArguments();
  vRepeatState = kRepeatNone;  // until the display has been shown
  // The format goes into the shared vCurFormat, which DoCommand also uses to show an expression
  // that stands alone.
  ParseFormat(vCurFormat);
  if (arg.given) {
    ShowDisplay(arg.value, vCurFormat, !addresses);
    vRepeatState = kRepeatDisplay;
    return 0;
  }
  int direction = word[0] == '^' ? -1 : 1;
  vRepeatState = direction < 0 ? kRepeatDisplayBack : kRepeatDisplay;
  if (!ContinueDisplay(direction, format_given ? &vCurFormat : nullptr))
    CmdPrintf("Nothing displayed yet\n");
  return 0;
}

// DoCommand asks this to leave the value before such a token unconverted, since it is to be shown
// and need not be a number.
bool IsDisplayToken(int token) {
  return token == TK_SLASH || token == TK_QUEST || token == TK_AT || token == TK_CARET;
}

// The end of the text of a command or group: the first '}' that closes no
// inner group, or (when at_semicolon) the first ';' outside braces; quotes
// are skipped and a backslash escapes the next character.
const char* ScanCommandText(const char* p, bool at_semicolon) {
  // Stops on the ending character, not after it. In "a;b"; c the first ';' is inside quotes and is
  // passed over, the second ends the scan. A quote that is never closed runs to the end of the
  // line.
  int depth = 0;
  char quote = 0;
  for (; *p; ++p) {
    // Tested first, so an escaped quote neither opens nor closes a string. The look at p[1] keeps
    // a final backslash from stepping past the terminator.
    if (*p == '\\' && p[1]) {
      ++p;
    } else if (quote) {
      if (*p == quote) quote = 0;
    } else if (*p == '"' || *p == '\'') {
      quote = *p;
    } else if (*p == '{') {
      ++depth;
    } else if (*p == '}') {
      if (depth == 0) break;
      --depth;
    } else if (*p == ';' && depth == 0 && at_semicolon) {
      break;
    }
  }
  return p;
}

// Skips from the cursor to just after the '}' that closes a group whose
// '{' has been read (to the end of the line when none does).
void SkipGroup() {
  const char* p = LexCursor();
  if (!p) return;
  p = ScanCommandText(p, false);
  SetLexCursor(*p == '}' ? p + 1 : p);
}

// Serves the separators and braces, which need no action of their own, and the words with flags 6,
// which LookupCommand refuses for the GUI before a handler could run.
int CmdNothing(const char*, const CmdArg&) { return 0; }

// The commands whose work lies elsewhere and that never end a line.
template <void (*F)(const char*, const CmdArg&)>
int Hand(const char* word, const CmdArg& arg) {
  // Adapts a void function to the handler type; the result 0 lets the rest of the line run.
  F(word, arg);
  return 0;
}

template <void (*F)(const CmdArg&)>
int HandArg(const char*, const CmdArg& arg) {
  F(arg);
  return 0;
}

constexpr CmdHandler CmdAssert = HandArg<AssertCommand>;
constexpr CmdHandler CmdBreak = Hand<BreakCommand>;
constexpr CmdHandler CmdRun = Hand<RunCommand>;
constexpr CmdHandler CmdSource = Hand<SourceCommand>;
constexpr CmdHandler CmdFrame = Hand<FrameCommand>;
constexpr CmdHandler CmdMonitor = Hand<MonitorCommand>;
constexpr CmdHandler CmdList = HandArg<ListCommand>;
constexpr CmdHandler CmdBias = HandArg<BiasCommand>;
constexpr CmdHandler CmdSio = HandArg<SioCommand>;
constexpr CmdHandler CmdAddrFormat = HandArg<AddrFormatCommand>;

int CmdPlayback(const char* word, const CmdArg&) {
  std::string file = FileArgument();
  start_window_playback(0, file.c_str(), std::strcmp(word, "<") == 0);
  return 0;
}

int CmdCopyFile(const char* word, const CmdArg&) {
  // The second character selects the file: none for the record file, '>' for the output file, and
  // otherwise, for ">&", the log file.
  CopyFile& f = word[1] == '\0' ? vRecordFile : word[1] == '>' ? vOutputFile : vLogFile;
  FILE* (*open)(const char*) = word[1] == '\0' ? OpenRecordFile : word[1] == '>' ? OpenOutputFile : OpenLogFile;
  // The letters c (close), t and f (recording on, off) stand alone; a
  // quoted "c" is a file of that name.
  const char* start = LexCursor();
  // FileArgument removes the quotes and moves the cursor, so the start is saved first. A quote
  // counts only when it lies before the new cursor, that is, inside this argument and not in a
  // later command.
  std::string arg = FileArgument();
  bool quoted = std::strchr(start, '"') != nullptr && std::strchr(start, '"') < LexCursor();
  if (arg.empty() && !quoted)
    ShowRecording();
  else if (arg == "c" && !quoted)
    open(nullptr);
  else if ((arg == "t" || arg == "f") && !quoted)
    f.recording = f.stream && arg == "t";
  else
    open(arg.c_str());
  return 0;
}

int CmdShell(const char*, const CmdArg&) {
  // The text ends at the first ';' outside quotes and braces, so !ls; q runs ls and then the
  // debugger's own q.
  std::string line = CommandArgument();
  ShellCommand(line.c_str());
  if (ProgramLoaded())
    CmdPrintf("\nBack in %s, debugging %s.\n", ProgramTitle().c_str(), CurProcess()->program_name.c_str());
  else
    CmdPrintf("\nBack in %s, no symbols loaded.\n", ProgramTitle().c_str());
  return 0;
}

int CmdAssertMode(const char*, const CmdArg&) {
  // Without an argument the state is toggled. With one, "1" or "a" activates and anything else
  // suspends.
  bool active = !AssertionsActive();
  if (HasArguments()) {
    NextToken();
    active = std::strcmp(CurToken().text, "1") == 0 || std::strcmp(CurToken().text, "a") == 0;
  }
  SetAssertionsActive(active);
  if (!active || !IsQuiet()) CmdPrintf("Assertions are %s\n", active ? "ACTIVE" : "SUSPENDED");
  return 0;
}

int CmdTraceSize(const char*, const CmdArg& arg) {
  if (ee_trace_kinds() == 0) ReportError("Target does not support trace facilities");
  bool given = false;
  // Both "ct 40 i" and "40 ct i" arrive here with 40; what is left is read as the kind. Nothing is
  // stored until the checks have passed, so a refused command keeps the old size and kind.
  long size = NumberAfterWord(arg, &given);
  if (!given) ReportError("Trace size is required");
  if (size > GetResInt("init_ctrace_max")) ReportError("Maximum trace size is: %d", GetResInt("init_ctrace_max"));
  std::string kind = CommandArgument();
  if (!kind.empty() && kind != "i" && kind != "r") ReportError("Illegal argument to ct: '%s'", kind.c_str());
  vCtraceSize = static_cast<int>(size);
  vCtraceKind = kind.empty() ? 'i' : kind[0];
  return 0;
}

// The progress of dn: in window mode the download dialog opens at the
// first text and closes after the last.
void DownloadProgress(const char* text) {
  // Opening and closing depend on these exact texts, so the function passed to ee_download must
  // see "0%" and "100%" in just this form.
  if (vfWindowMode && std::strcmp(text, "0%") == 0) open_download_dialog();
  set_download_progress(text);
  if (std::strcmp(text, "100%") == 0) close_download_dialog();
}

int CmdDownload(const char*, const CmdArg&) {
  std::string file = FileArgument();
  if (file.empty()) {
    // The table entry for dn does not demand a loaded program, because a given file name needs
    // none; only the default name does.
    if (!ProgramLoaded()) ReportError("Filename required when no symbols loaded");
    file = CurProcess()->abs_name;
  }
  CmdPrintf("Downloading %s\n", file.c_str());
  PlaySnd("snd_pvn_download");
  ee_download(file.c_str(), DownloadProgress, 0, 0);
  return 0;
}

int CmdEcho(const char*, const CmdArg&) {
  // The text is passed as an argument, not as the format, so a '%' in it prints as it is. Quotes
  // are kept, outer blanks dropped.
  CmdPrintf("%s\n", CommandArgument().c_str());
  return 0;
}

// A true condition leaves the '{' as the current token, so DoCommand goes on with the first
// command inside and the closing '}' later runs as an empty command. A false one moves the cursor
// past the group, so the next token is the one after it.
int CmdIf(const char*, const CmdArg&) {
  NextToken();
  Se condition = seNil;
  EvalExpression(condition);
  if (CurToken().token != TK_LBRACE) ReportError("Missing { after if command");
  // True as in C: non-zero in the value's own type, so 0.5 holds.
  if (IsBlankValue(condition) || !SeTruth(condition)) SkipGroup();
  return 0;
}

int CmdInformation(const char*, const CmdArg&) {
  ShowInformation();
  return 0;
}

int CmdLoad(const char*, const CmdArg&) {
  LoadProgram(FileArgument().c_str());
  return 0;
}

int CmdEmulator(const char*, const CmdArg&) {
  ee_emulator_command(CommandArgument().c_str());
  return 0;
}

int CmdQuit(const char*, const CmdArg&) {
  RequestQuit();
  return 1;
}

int CmdQuiet(const char*, const CmdArg&) {
  SetQuiet(true);
  return 0;
}

int CmdSave(const char*, const CmdArg&) {
  SaveMacros(FileArgument().c_str());
  return 0;
}

int CmdSet(const char*, const CmdArg&) {
  if (!HasArguments()) {
    ListMacros();
    return 0;
  }
  // The name is read as raw text, not as a token, so it may hold characters the lexer would split.
  std::string name = MacroNameArgument();
  if (!HasArguments()) {
    ShowMacro(name.c_str());
    return 0;
  }
  // The value has to be a quoted string; it is copied by its length and not by a terminator.
  NextToken();
  if (CurToken().token != TK_STRING) ReportError("Illegal third arg to set: '%s'", CurToken().text);
  DefineMacro(name.c_str(), std::string(CurToken().text, CurToken().length).c_str());
  return 0;
}

int CmdUnset(const char*, const CmdArg&) {
  if (!HasArguments()) {
    if (AskYesNo("Do you want to delete all macros? ")) ClearMacros();
    return 0;
  }
  std::string name = MacroNameArgument();
  if (HasArguments()) ReportError("Too many args to unset: '%s'", CommandArgument().c_str());
  UndefMacro(name.c_str());
  return 0;
}

int CmdV(const char*, const CmdArg&) {
  CmdPrintf("Sorry, the \"v\" command is not supported on this host\n");
  return 0;
}

// The 2 ends DoCommandLine at once, so commands after 'x' on the line do not run.
int CmdEndList(const char*, const CmdArg&) { return 2; }

int CmdInternalTrace(const char*, const CmdArg&) {
  vfInternalTrace = !vfInternalTrace;
  return 0;
}

int CmdPause(const char* word, const CmdArg& arg) {
  if (std::strcmp(word, "Yn") == 0) {
    vPauseSeconds = 0;
    return 0;
  }
  // Yp with no number, or with zero or less, turns the pause off just as Yn does.
  bool given = false;
  long seconds = NumberAfterWord(arg, &given);
  vPauseSeconds = given && seconds > 0 ? static_cast<int>(seconds) : 0;
  return 0;
}

int CmdCase(const char*, const CmdArg&) {
  if (HasArguments()) ReportError("The 'Z' command accepts no args");
  vfCaseSensitive = !vfCaseSensitive;
  CmdPrintf("Searches will %sbe case sensitive\n", vfCaseSensitive ? "" : "not ");
  return 0;
}

// Declared early because the table names it, while its body searches the table.
int CmdRepeat(const char*, const CmdArg&);

}  // namespace

// The flags are sums of the kCmd bits: 9 is background plus program, 6 is GUI plus file. Words are
// compared whole, so "e" does not hide "echo" and the order has no effect on a search. The empty
// word at the end stops FindCommand.
const CmdEntry vrgCmd[] = {
    {"\n", 0, CmdNothing},
    {"<", 0, CmdPlayback},
    {"<<", 0, CmdPlayback},
    {">", 4, CmdCopyFile},
    {">>", 4, CmdCopyFile},
    {">&", 4, CmdCopyFile},
    {"-", 6, CmdNothing},
    {"+", 6, CmdNothing},
    {"@", 0, CmdDisplay},
    {"?", 8, CmdDisplay},
    {"/", 8, CmdDisplay},
    {"^", 0, CmdDisplay},
    {"!", 0, CmdShell},
    {"~", 0, CmdRepeat},
    {";", 0, CmdNothing},
    {"{", 0, CmdNothing},
    {"}", 0, CmdNothing},
    {"a", 5, CmdAssert},
    {"A", 5, CmdAssertMode},
    {"b", 8, CmdBreak},
    {"bb", 9, CmdBreak},
    {"bB", 9, CmdBreak},
    {"bc", 0, CmdBreak},
    {"bd", 0, CmdBreak},
    {"bD", 0, CmdBreak},
    {"bi", 0, CmdBreak},
    {"bI", 0, CmdBreak},
    {"bu", 9, CmdBreak},
    {"bU", 9, CmdBreak},
    {"bt", 9, CmdBreak},
    {"bT", 9, CmdBreak},
    {"bx", 9, CmdBreak},
    {"bX", 9, CmdBreak},
    {"B", 0, CmdBreak},
    {"co", 6, CmdNothing},
    {"ct", 1, CmdTraceSize},
    {"C", 1, CmdRun},
    {"CB", 1, CmdRun},
    {"d", 0, CmdBreak},
    {"dn", 1, CmdDownload},
    {"D", 1, CmdBreak},
    {"e", 8, CmdSource},
    {"echo", 0, CmdEcho},
    {"ei", 0, CmdSource},
    {"f", 0, CmdAddrFormat},
    {"g", 9, CmdRun},
    {"h", 6, CmdNothing},
    {"help", 6, CmdNothing},
    {"if", 0, CmdIf},
    {"I", 0, CmdInformation},
    {"l", 0, CmdList},
    {"L", 1, CmdSource},
    {"m", 0, CmdMonitor},
    {"M", 0, CmdMonitor},
    {"n", 0, CmdBias},
    {"N", 0, CmdLoad},
    {"o", 0, CmdEmulator},
    {"p", 8, CmdSource},
    {"P", 8, CmdSource},
    {"q", 2, CmdQuit},
    {"qy", 2, CmdQuit},
    {"Q", 0, CmdQuiet},
    {"rst", 1, CmdRun},
    {"R", 1, CmdRun},
    {"s", 9, CmdRun},
    {"save", 0, CmdSave},
    {"set", 0, CmdSet},
    {"si", 1, CmdRun},
    {"sio", 8, CmdSio},
    {"st", 0, CmdRun},
    {"S", 9, CmdRun},
    {"Si", 1, CmdRun},
    {"t", 9, CmdFrame},
    {"T", 9, CmdFrame},
    {"u", 0, CmdFrame},
    {"unset", 0, CmdUnset},
    {"v", 8, CmdV},
    {"w", 6, CmdNothing},
    {"wt", 0, CmdRun},
    {"ww", 6, CmdNothing},
    {"W", 6, CmdNothing},
    {"WW", 6, CmdNothing},
    {"x", 4, CmdEndList},
    {"XX", 0, CmdInternalTrace},
    {"Yp", 0, CmdPause},
    {"Yn", 0, CmdPause},
    {"z", 6, CmdNothing},
    {"Z", 0, CmdCase},
    {"", 0, nullptr},
};

// A word added to the table needs kCommandCount raised with it; the extra one is the end entry.
static_assert(sizeof vrgCmd / sizeof vrgCmd[0] == kCommandCount + 1);

namespace {

// Gives null for an unknown word and for an empty text, since the end entry itself is never
// compared.
const CmdEntry* FindCommand(const char* text) {
  for (const CmdEntry* e = vrgCmd; *e->word; ++e)
    if (std::strcmp(e->word, text) == 0) return e;
  return nullptr;
}

// The repeat state a command leaves behind.
int RepeatStateOf(const char* word) {
  // '/' and '?' stand for a search here; with an expression before them CmdDisplay replaces the
  // state by its own.
  static constexpr struct {
    const char* word;
    int state;
  } kStates[] = {{"s", kRepeatStep}, {"si", kRepeatStepInstr}, {"S", kRepeatStepOver},
                 {"Si", kRepeatStepInstrOver}, {"p", kRepeatList}, {"P", kRepeatList}, {"/", kRepeatSearch},
                 {"?", kRepeatSearch}};
  for (const auto& s : kStates)
    if (std::strcmp(s.word, word) == 0) return s.state;
  return kRepeatNone;
}

int CmdRepeat(const char*, const CmdArg&) {
  static constexpr const char* kStepWords[] = {"s", "si", "S", "Si"};
  switch (vRepeatState) {
    case kRepeatList:
      ListNextLine();
      break;
    case kRepeatStep:
    case kRepeatStepInstr:
    case kRepeatStepOver:
    case kRepeatStepInstrOver: {
      // Relies on the four step states being consecutive and in the order of kStepWords:
      // kRepeatStepOver is 6, 6 - 4 = 2, which is "S". The empty CmdArg repeats a single command
      // without its earlier argument.
      const char* word = kStepWords[vRepeatState - kRepeatStep];
      CmdPrintf("%s: ", word);
      FindCommand(word)->handler(word, CmdArg{});
      break;
    }
    case kRepeatDisplay:
    case kRepeatDisplayBack:
      ContinueDisplay(vRepeatState == kRepeatDisplay ? 1 : -1, nullptr);
      break;
    case kRepeatSearch:
      RepeatSearch();
      break;
    default:  // the window actions belong to the GUI
      break;
  }
  return 0;
}

// Without this exception the ';' in "s;" would wipe out the step state that s has just left, and
// '~' could not repeat its own command twice.
bool KeepsRepeatState(const char* word) {
  return std::strcmp(word, "~") == 0 || std::strcmp(word, ";") == 0 || std::strcmp(word, "{") == 0 ||
         std::strcmp(word, "}") == 0;
}

// Runs the command that starts at the current token; afterwards the
// current token is the first one after it.
int DoCommand() {
  const TokenSlot& t = CurToken();
  if (t.token == TK_STRING) {
    std::string text(t.text, t.length);
    bool newline = !text.empty() && text.back() == '\n';
    // No newline is added when the string ends in one or while the output file is recording.
    CmdPrintf(newline || vOutputFile.recording ? "%s" : "%s\n", text.c_str());
    NextToken();
    return 0;
  }
  CmdArg arg;
  // Taken while the current token is still the first of the command, before an expression is read.
  arg.text = TokenStart();
  int found = LookupCommand();
  if (found == 0) {
    // A decimal line number alone moves the listing position.
    bool line = ProgramLoaded() && t.token == TK_NUMBER && IsDecimal(t.text) && AtCommandEnd(PeekToken());
    // Evaluation reads past the number, so the test for a plain line number has to come before it.
    // "12" moves the listing, while "12+1" or "012" is shown as a value.
    EvalExpression(arg.value);
    if (line && AtCommandEnd(CurToken().token)) {
      SetListingLine(SeToLong(arg.value));
      vRepeatState = kRepeatNone;
      return 0;
    }
    if (AtCommandEnd(CurToken().token)) {
      ShowDisplay(arg.value, vCurFormat, true);
      vRepeatState = kRepeatDisplay;
      return 0;
    }
    arg.given = !IsBlankValue(arg.value);
    // The display commands show the value itself.
    if (arg.given && !IsDisplayToken(CurToken().token)) arg.number = SeToLong(arg.value);
    // The expression stopped at a token it could not use, which must now be a command word: in "3
    // s" the value 3 becomes the argument of s.
    found = LookupCommand();
    if (found == 0) ReportError("Unknown name '%s'", CurToken().text);
  }
  // Cannot be null here: a non-zero lookup means the word is in the table, and the end of the line
  // has been dealt with earlier.
  const CmdEntry* e = FindCommand(CurToken().text);
  // Line mode has no GUI to point to for quitting.
  if (found == 3 && !vfWindowMode && e->handler == CmdQuit) found = 1;
  // The refusals come before the pause, the repeat state and the handler, so a refused command
  // does not alter what '~' repeats.
  if (found == 2) ReportError("Command '%s' not allowed while emulator running in background", e->word);
  if (found == 5) NoSymbolsLoaded(e->word);
  if (found == 3) ReportError("Please use the Graphical User Interface equivalent of the '%s' command", e->word);
  // The Y commands are exempt, so changing or ending the pause does not itself wait.
  if (vPauseSeconds > 0 && e->word[0] != 'Y') Delay(vPauseSeconds);
  if (!e->handler) ReportError("Unknown command `%c' (0x%X)", e->word[0], static_cast<unsigned char>(e->word[0]));
  // Set before the handler runs, so that a handler such as CmdDisplay can put its own state in its
  // place.
  if (!KeepsRepeatState(e->word)) vRepeatState = RepeatStateOf(e->word);
  int result = e->handler(e->word, arg);
  NextToken();
  return result;
}

}  // namespace

void NoSymbolsLoaded(const char* word) { ReportError("Command '%s' not allowed while no symbols loaded", word); }

bool IsCommandWord(const char* text) { return FindCommand(text) != nullptr; }

int LookupCommand() {
  const TokenSlot& t = CurToken();
  if (t.token == TK_EOL) return 1;
  // A quoted text is data even when it spells a command word.
  if (t.token == TK_STRING || t.token == TK_CHAR) return 0;
  const CmdEntry* e = FindCommand(t.text);
  if (!e) return 0;
  // A command word written directly against an operator is an expression.
  const char* after = LexCursor();
  // "s=3" is an assignment to s, while "s 3", "s;" and "s}" are the command. Only names are
  // tested, so a word made of operator characters, as in ">file", may touch its argument.
  if (t.token == TK_NAME && after && *after && *after != ' ' && *after != '\t') {
    int next = PeekToken();
    if (next != TK_SEMI && next != TK_RBRACE && next != TK_EOL) return 0;
  }
  // The first matching refusal wins: background, then missing program, then GUI.
  if ((e->flags & kCmdBackground) && ee_running_background()) return 2;
  if ((e->flags & kCmdProgram) && !ProgramLoaded()) return 5;
  if (e->flags & kCmdGui) return 3;
  return 1;
}

int DoCommandLine(const char* line) {
  LexStateKeeper keep;
  // The lexer is shared, so its state is kept for the whole call while it reads this line.
  SetLexCursor(line);
  NextToken();
  while (CurToken().token != TK_EOL) {
    PumpEvents();
    // Checked between commands, so an interrupt drops the rest of the line; the result is then 0,
    // as for a line that ran to its end.
    if (InterruptPending()) break;
    int result = DoCommand();
    if (result) return result;
  }
  return 0;
}

bool QuitRequested() { return quit_requested; }
void RequestQuit() { quit_requested = true; }

std::string CommandArgument() {
  const char* p = LexCursor();
  if (!p) return "";
  while (*p == ' ' || *p == '\t') ++p;
  const char* start = p;
  p = ScanCommandText(p, true);
  // The cursor stays on the ';' or '}', which DoCommand then reads as the next token.
  SetLexCursor(p);
  const char* end = p;
  while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
  return std::string(start, end);
}

std::string GroupArgument() {
  const char* p = LexCursor();
  if (!p) return "";
  // When the '{' is already the current token, the cursor is inside the group. Otherwise it must
  // come next, and if it does not, the cursor is left where it was.
  if (CurToken().token != TK_LBRACE) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != '{') return "";
    ++p;
  }
  // Semicolons belong to the group here: from {a;{b}} x the result is a;{b} and the cursor moves
  // to just before the blank.
  const char* end = ScanCommandText(p, false);
  SetLexCursor(*end == '}' ? end + 1 : end);
  return std::string(p, end);
}

std::string MacroNameArgument() {
  const char* p = LexCursor();
  if (!p) return "";
  while (*p == ' ' || *p == '\t') ++p;
  const char* start = p;
  while (*p && *p != ' ' && *p != '\t' && *p != ';' && *p != '"' && *p != '}') ++p;
  SetLexCursor(p);
  return std::string(start, p);
}

std::string FileArgument() {
  std::string arg = CommandArgument();
  // Quotes count only as the first and last characters; an argument such as "a" b is returned
  // unchanged, and "" gives an empty name.
  if (arg.size() < 2 || arg.front() != '"' || arg.back() != '"') return arg;
  std::string name;
  for (size_t i = 1; i + 1 < arg.size(); ++i) {
    // The backslash is dropped before any character, so a\\b between quotes gives a\b, but a\b
    // gives ab. The bound keeps the closing quote from being taken as an escaped character.
    if (arg[i] == '\\' && i + 2 < arg.size()) ++i;
    name.push_back(arg[i]);
  }
  return name;
}

std::string QuoteFileName(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    // Escapes just the two characters FileArgument would otherwise misread: a\b becomes "a\\b",
    // which reads back as a\b.
    if (c == '"' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\"";
}
