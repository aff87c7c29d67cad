// The execution environment's commands before their modules exist.
#include "sim/commands.h"

void SioCommand(const CmdArg&) { NoSymbolsLoaded("sio"); }
