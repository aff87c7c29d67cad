// The command-line executor: every action of the debugger, typed, played
// back, made by a window or a macro, arrives as one line here. It installs
// the line's recovery point (a user error anywhere below abandons the rest
// of the line), handles the repeat key and comment lines, records the line
// in the history, expands macros, sets up the target once, echoes the line
// and hands it to the dispatcher.
#pragma once

#include <string>

// Runs one line; a null line is the repeat key (the last command ten
// times), an empty line repeats it once. Returns 1 when the line ran (also
// a comment line), 0 when a user error or an interrupt abandoned it.
int ExecUserLine(const char* line);

// True when the last line that ExecUserLine abandoned was stopped by an
// interrupt rather than an error.
bool LastLineInterrupted();

// The result of the last DoCommandLine that ExecUserLine ran (1 after a
// quit).
int LastDispatchResult();

// The busy flag: set by the user interface around every line it runs; the
// calls nest (ClearBusy ends the innermost SetBusy). The user interface
// shows the wait cursor while it is set.
void SetBusy();
void ClearBusy();
int GetBusy();

// The target-initialised flag: InitTarget has run.
extern int vfTargetInitialised;

// "> %s" to the command window; the line to the record file (while command
// recording is on) and the log file (while logging), unless it begins with
// '>' or '<'.
void EchoLine(const char* line);

// True when the line holds only "/* ... */" comments (after blanks and
// tabs). A comment cut off by the end of the line prints the warning and is
// closed in place.
bool IsCommentLine(std::string& line);
