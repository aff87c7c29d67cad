// The commands of the program model, as the dispatcher hands them over:
// the command word, its numeric argument, and the lexer positioned after
// the word for the rest of the command's arguments.
#pragma once

#include <string>
#include <vector>

#include "kernel/cmdarg.h"

// Breakpoints: b bb bB bc bd bD bi bI bu bU, B (list), d, D.
void BreakCommand(const char* word, const CmdArg& arg);
// Run control (program/run.cc): C CB g R s si S Si st wt rst.
void RunCommand(const char* word, const CmdArg& arg);
// Source files and locations: e ei p P L, the searches / and ?.
void SourceCommand(const char* word, const CmdArg& arg);
void RepeatSearch();
// Symbol listings: l, and the next line after an empty command.
void ListCommand(const CmdArg& arg);
void ListNextLine();
// Data monitors: m (define), M (list).
void MonitorCommand(const char* word, const CmdArg& arg);
// Assertions: a (define, or with a number a/d/s maintenance).
void AssertCommand(const CmdArg& arg);
// Stack frames: t and T (trace), u.
void FrameCommand(const char* word, const CmdArg& arg);
// The code-address bias of the current program: n.
void BiasCommand(const CmdArg& arg);

// The source-directory search list: one directory, or a list of them.
void AddSourceDir(const char* dir);
void AddSourceDirectoryList(const char* dirs);
const std::vector<std::string>& SourceDirectories();
// After a load: where the program stands (its location, its start
// address, or its pc).
void ReportLoadedLocation();
