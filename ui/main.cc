// tarnwin: the debugger. With -nw it runs in line mode on standard input
// and output; without it, the graphical interface.
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/error.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "ui/app.h"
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
  bool line_mode = false;
  for (int i = 1; i < count; ++i)
    if (std::strcmp(args[i], "-nw") == 0) line_mode = true;
  if (!line_mode) return gui::gui_main(count, args.data());
  InitDebugger(count, args.data());
  PlaySnd("snd_pvn_start");
  RunStartupAutomation();
  RunCommandLoop();
  SaveOnExit(GetResBool("desktop_options_save"));
  ExitDebugger(0);
}
