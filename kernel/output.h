// Command output: every text the debugger prints goes through CmdPrintf
// (output of commands) or MsgPrintf (messages of the execution environment
// and the loaders). Each formats into its own 502-character buffer (longer
// text is cut), first ends a pending prompt line, writes to the command
// window (window mode) or standard output (line mode), and copies the text
// to the output file while output recording is on.
#pragma once

#include <cstdarg>

void CmdVPrintf(const char* format, va_list args);
void CmdPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void MsgPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Ends a prompt that stands without its end of line ("\\\n" in line mode).
// Result 0.
int FlushPartialLine();

// Writes the single-step playback prompt "%s%s" (prompt, text) when flags
// bit 1 is set and marks the partial line; the result is the prompt buffer
// (emptied in line mode).
char* ShowPrompt(const char* prompt, const char* background_prompt, const char* text, int flags,
                 int repeat);

// While a window redraws itself, its output goes into window vwnOutput and
// no box is shown nor anything copied to the output file.
extern int vfWindowOutput;
extern int vwnOutput;
// Set while the data monitors are printed; a user error then keeps the
// output in the monitor window.
extern int vfMonitorDisplay;
// Set while no error box may be shown; a user error then prints nothing.
extern int vfBoxSuppress;
// Set while a prompt without its end of line stands in the output.
extern int vfPartialLine;
// Set while standard output holds a line that the simulated I/O's screen
// streams left open; the next print ends it first.
extern int vfOpenLine;

// Asks a yes/no question; echoes "> Yes" or "> No" into the command
// window. True for yes.
bool AskYesNo(const char* question);

// The quiet flag of the current program ('Q'): confirmations of routine
// actions are not printed while it is set. Cleared by the line reader and
// when the target stops.
bool IsQuiet();
void SetQuiet(bool quiet);
