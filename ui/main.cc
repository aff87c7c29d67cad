// tarnwin: the debugger. With -nw it runs in line mode on standard input
// and output; the graphical interface is not built yet.
#include <cstdio>
#include <vector>

#include "kernel/error.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "ui/linemode.h"

int main(int argc, char** argv) {
  // Empty arguments are dropped; the rest keep their order.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i)
    if (argv[i] && (i == 0 || argv[i][0])) args.push_back(argv[i]);
  args.push_back(nullptr);
  int count = static_cast<int>(args.size()) - 1;
  if (HelpRequested(count, args.data())) {
    PrintSwitches();
    return 0;
  }
  ReportUnknownSwitches(count, args.data());
  InitDebugger(count, args.data());
  PlaySnd("snd_pvn_start");
  RunStartupAutomation();
  RunCommandLoop();
  SaveOnExit(GetResBool("desktop_options_save"));
  ExitDebugger(0);
}
