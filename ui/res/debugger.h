// The pieces of the debugger's resource table, one table file each; the
// table (res::debugger_table) gathers them.
#pragma once

#include "ui/res/res.h"

namespace res {

// Menu bar 1052 of every desktop window and accelerator table 9001.
extern const MenuBar kDebuggerMenu;
extern const AccelTable kDebuggerAccels;
// The command window (513).
extern const WinDef kCommandWindow;
// The About box (148) and its icons 51-54.
extern const WinDef kAboutBox;
extern const std::span<const Icon> kAboutIcons;
// The dialogs.
extern const WinDef kLoadAppDialog;      // 101 D_LOAD_PROGRAM
extern const WinDef kPlaybackDialog;     // 103 D_PLAYBACK
extern const WinDef kLogDialog;          // 106 D_LOG
extern const WinDef kMacroDialog;        // 107 D_UDFS_DEF
extern const WinDef kEditDialog;         // 108 D_EDIT
extern const WinDef kToolboxSetupDialog;  // 109 D_TBOX_SETUP
extern const WinDef kToolboxDialog;       // 110 D_TBOX
extern const WinDef kEmuStartupDialog;    // 113 D_EMUSTARTUP_OPTS
extern const WinDef kEmCommDialog;        // 114 D_EM_COMM
extern const WinDef kConnectCheckDialog;  // 115 D_CONNECT_CHECK
extern const WinDef kAssertDialog;       // 127 D_ASSERT
extern const WinDef kBufferSetupDialog;  // 147 D_BUFFER_SETUP
extern const WinDef kStartupDialog;      // 149 D_STARTUP_OPTS
extern const WinDef kSioSetupDialog;     // 150 D_SIOCFG
extern const WinDef kRegwinSetupDialog;   // 514 D_REGWIN_SETUP
extern const WinDef kSrcSetupDialog;     // 519 D_SRCWIN_SETUP
extern const WinDef kDownloadDialog;     // 521 D_DOWNLOAD
// The register window (511) and the Assign Register dialog (516).
extern const WinDef kRegisterWindow;
extern const WinDef kAssignRegDialog;
// The window of a simulated I/O stream (700) and the Simulated Input
// Stream dialog (518).
extern const WinDef kSioWindow;
extern const WinDef kSioInputDialog;
// The trace (509), stack (510) and data (512) windows.
extern const WinDef kTraceWindow;
extern const WinDef kStackWindow;
extern const WinDef kDataWindow;
// Browse Function, Find Line, Find Address, Search String (132-135) and
// the Module List (522).
extern const WinDef kFindDialogs[5];
// Monitor Data (142) and Expression Setup (143).
extern const WinDef kMonitorDialogs[2];
// Call a Function, Function Lists, Inspect Variable, Variable Lists (117-120).
extern const WinDef kFunctionDialogs[4];
// Breakpoints, Code Breakpoint, Data Breakpoint (128, 130, 146).
extern const WinDef kBreakDialogs[3];

}  // namespace res
