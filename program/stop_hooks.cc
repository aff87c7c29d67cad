#include "program/stop_hooks.h"

#include "program/location.h"
#include "sim/ee.h"

namespace {

void ShowStop(int flags) { ShowCurLoc(flags); }

}  // namespace

void InstallStopHooks() {
  EeStopHooks h{};
  h.set_location = SetCurLoc;
  h.show_location = ShowStop;
  ee_set_stop_hooks(h);
}
