// The program model's part in the execution environment's stop handling:
// the current location and its display, with the data monitors after it.
#pragma once

// Installs the hooks (with the process table).
void InstallStopHooks();
