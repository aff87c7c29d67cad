// The execution environment's commands: continue (C), machine single step
// (si) and reset (rst) at machine level, and the simulated I/O streams
// (sio) before their module exists.
#include "sim/commands.h"

#include <cstring>

#include "kernel/error.h"
#include "kernel/startup.h"
#include "program/process.h"
#include "sim/ee.h"

void SioCommand(const CmdArg&) { NoSymbolsLoaded("sio"); }

void TargetCommand(const char* word, const CmdArg& arg) {
  const EeStopHooks& hooks = ee_stop_hooks();
  if (std::strcmp(word, "rst") == 0) {
    ee_reset();
    return;
  }
  if (std::strcmp(word, "C") == 0) {
    PlaySnd("snd_pvn_run");
    hooks.set_current_hit(nullptr);
    ee_run(16, 0, 0xFFFFFFFF, 0);
    ee_handle_stop(0, 0);
    return;
  }
  // si: n machine steps; a completed step is shown here, any other stop
  // has been shown by the stop handling. The pump between the steps lets
  // an interrupt end a long count as it ends a run.
  long count = arg.given ? arg.number : 1;
  PlaySnd("snd_pvn_step");
  for (long i = 0; i < count; ++i) {
    if (i > 0) PumpEvents();
    hooks.set_current_hit(nullptr);
    ee_run(17, 0, 0xFFFFFFFF, 0);
    bool stepped = ee_stop_flags & 4;
    int broke = ee_handle_stop(0, 0);
    if (stepped && !hooks.current_hit()) {
      hooks.set_location(CurProcess()->pc);
      hooks.show_location(94);
    }
    if (!stepped || broke) break;
  }
}
