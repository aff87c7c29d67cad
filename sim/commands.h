// The commands of the execution environment as the dispatcher hands them
// over, with the lexer positioned after the command word.
#pragma once

#include "kernel/cmdarg.h"

// Simulated I/O streams: sio.
void SioCommand(const CmdArg& arg);
// The address print format: f ["format"].
void AddrFormatCommand(const CmdArg& arg);
