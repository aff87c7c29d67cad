// The command dispatcher: runs every command of one command line. Commands
// are separated by ';'; an expression before a command word is its numeric
// argument, an expression alone prints its value, a string prints itself;
// braces group commands for 'if' and command lists; an empty command
// repeats the last one by the repeat state.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/cmdarg.h"

enum : uint16_t {
  kCmdBackground = 1,  // refused while the target runs in the background
  kCmdGui = 2,         // refused: the GUI has its equivalent
  kCmdFile = 4,        // carried, never tested
  kCmdProgram = 8,     // needs a loaded program
};

// Runs one command; the lexer stands after the command word. Result 0,
// 1 after a quit, 2 at the end of a command list ('x').
using CmdHandler = int (*)(const char* word, const CmdArg& arg);

struct CmdEntry {
  const char* word;
  uint16_t flags;
  CmdHandler handler;
};

// The 88 command words in table order, ended by an entry with an empty word.
extern const CmdEntry vrgCmd[];
constexpr int kCommandCount = 88;

// On the current token: 0 not a command, 1 a command (also at end of
// line), 2 refused while in the background, 5 refused without a program,
// 3 refused in favour of the GUI.
int LookupCommand();
// Whether the text is a word of the command table.
bool IsCommandWord(const char* text);

// Runs all commands of the line. Result 1 after 'q', 2 after 'x', else 0.
int DoCommandLine(const char* line);

// The kind of the last command, which an empty command repeats.
enum RepeatState {
  kRepeatNone = 0,
  kRepeatList = 1,
  kRepeatDisplay = 2,
  kRepeatDisplayBack = 3,
  kRepeatStep = 4,
  kRepeatStepInstr = 5,
  kRepeatStepOver = 6,
  kRepeatStepInstrOver = 7,
  kRepeatScroll = 8,
  kRepeatZoom = 9,
  kRepeatPageNext = 10,
  kRepeatPagePrev = 11,
  kRepeatSearch = 12,
};
extern int vRepeatState;

// The trace display's size and kind ('i' instructions, 'r' raw), set by
// 'ct'.
extern int vCtraceSize;
extern char vCtraceKind;

extern int vfInternalTrace;  // 'XX' and the -X switch
extern int vPauseSeconds;    // 'Yp': pause before every command but 'Y'

// Set by 'q' and 'qy' in line mode; the front end then ends the debugger.
bool QuitRequested();
void RequestQuit();

// The rest of the command as text: from the cursor (blanks skipped) to the
// first ';' outside braces and quotes, or an unmatched '}'; a backslash
// escapes the next character. The cursor moves to the end of it.
std::string CommandArgument();

// A command list as a command's last argument: when the next character
// after blanks is '{' (or the current token is the '{'), the text up to
// its matching '}', and the cursor moves past it. Empty when none.
std::string GroupArgument();

// A macro name as set and unset read it: from the cursor (blanks skipped)
// a run of anything but blanks, ';', '}' and double quotes. The cursor
// moves to its end.
std::string MacroNameArgument();

// A file-name argument: CommandArgument, and when that is a double-quoted
// string its text with \" and \\ unescaped.
std::string FileArgument();
// The reverse: a file name as a command argument that no blank, ';',
// brace, quote or macro name in it can change.
std::string QuoteFileName(const std::string& name);
