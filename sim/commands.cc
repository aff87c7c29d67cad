// The execution environment's commands: the simulated I/O streams (sio)
// before their module exists.
#include "sim/commands.h"

#include "kernel/dispatch.h"

void SioCommand(const CmdArg&) { NoSymbolsLoaded("sio"); }
