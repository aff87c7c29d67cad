// The debugger's resource table: every window and dialog definition, menu
// bar, accelerator table and icon of tarnwin. Each window's or dialog's
// table file adds its entries here.
#include "ui/res/debugger.h"
#include "ui/res/srcwin.h"

namespace res {

// The statics are built on the first call and live until the program ends; later calls return the
// same table, so callers may keep the reference.
const Table& debugger_table() {
  // Copies the definitions, but their control spans still refer to the arrays in the files that
  // define them.
  static const WinDef windows[] = {
      kCommandWindow,
      kAboutBox,
      kSourceWindow,
      kColourWindow,
      kLoadAppDialog,
      kPlaybackDialog,
      kLogDialog,
      kMacroDialog,
      kEditDialog,
      kToolboxSetupDialog,
      kToolboxDialog,
      kEmuStartupDialog,
      kEmCommDialog,
      kConnectCheckDialog,
      kAssertDialog,
      kBufferSetupDialog,
      kStartupDialog,
      kSioSetupDialog,
      kRegwinSetupDialog,
      kSrcSetupDialog,
      kDownloadDialog,
      kRegisterWindow,
      kAssignRegDialog,
      kTraceWindow,
      kSioWindow,
      kSioInputDialog,
      kStackWindow,
      kDataWindow,
      kFindDialogs[0],
      kFindDialogs[1],
      kFindDialogs[2],
      kFindDialogs[3],
      kFindDialogs[4],
      kMonitorDialogs[0],
      kMonitorDialogs[1],
      kFunctionDialogs[0],
      kFunctionDialogs[1],
      kFunctionDialogs[2],
      kFunctionDialogs[3],
      kBreakDialogs[0],
      kBreakDialogs[1],
      kBreakDialogs[2],
  };
  static const MenuBar menus[] = {kDebuggerMenu};
  static const AccelTable accels[] = {kDebuggerAccels};
  static const std::vector<Icon> icons = [] {
    std::vector<Icon> all;
    // Joins the sets into one vector because `Table` takes a single span of icons. The copied
    // icons still share the pixel rows owned by `source_icons`.
    for (std::span<const Icon> set : {kAboutIcons, source_icons()})
      all.insert(all.end(), set.begin(), set.end());
    return all;
  }();
  // Holds spans over the four lists above, so it has to be defined after them.
  static const Table table{windows, menus, accels, icons};
  return table;
}

}  // namespace res
