// Menu 1052, the menu bar of every desktop window, and accelerator table
// 9001.
#include "ui/res/debugger.h"

namespace res {

namespace {

// Marked by its fourth field, since the id alone does not tell: a submenu's title also has id 0.
// The menus below copy this one value, and it stands first because they are constant expressions
// that need it defined.
constexpr MenuItem kSep{0, "", {}, true};

constexpr MenuItem kFile[] = {
    {1161, "&Load Application..."},
    {1162, "&Download Application"},
    {1164, "&Open Source..."},
    kSep,
    {1166, "&Print..."},
    {1167, "Printer &Setup..."},
    kSep,
    {1168, "&Emulator Comm. Setup..."},
    kSep,
    {1171, "E&xit   Alt+X"},
    kSep,
    {1173, "&About..."},
};

constexpr MenuItem kEdit[] = {
    {1175, "&Copy   Ctrl+C"},
    {1176, "&Paste  Ctrl+V"},
    {1177, "C&lear  Del"},
    {1178, "P&rint"},
    kSep,
    {1011, "&Edit Source"},
};

// The key in a caption is only text. F3 works through `kKeys`, which binds it to 1189, the id used
// here, so a changed shortcut has to be edited in both tables.
constexpr MenuItem kSearch[] = {
    {1184, "Browse &Function..."},
    {1185, "Find &Line..."},
    {1186, "Find &Address..."},
    kSep,
    {1183, "Search &String..."},
    {1189, "Search &Next String     F3"},
};

// In the two step mode items the empty braces and the false keep submenu and separator at their
// defaults, to reach the fifth field, checkable. The other items here leave it false.
constexpr MenuItem kRun[] = {
    {1191, "&Halt"},
    {1192, "&Program Reset"},
    kSep,
    {1193, "&Run    F5"},
    {1195, "Run to &Cursor  F7"},
    {1196, "Return from &Function"},
    kSep,
    {1255, "&Source Step", {}, false, true},
    {1256, "&Machine Step", {}, false, true},
    {1197, "&Step Into      F8"},
    {1198, "Step &Over      F10"},
    {1199, "&Animate"},
    kSep,
    {1206, "S&ynchronize Source"},
};

// Has to stand before `kDebug`, whose item keeps a span over this array and not a copy. The
// array's static storage keeps that span valid.
constexpr MenuItem kStackBreakpoint[] = {
    {1257, "At Function &Entry"},
    {1258, "After Function &Call"},
};

constexpr MenuItem kDebug[] = {
    {1207, "Call a F&unction..."},
    kSep,
    {1210, "&Breakpoints..."},
    {1253, "Toggle Breakp. at &Cursor       F9"},
    {1005, "&Edit Breakp. at Cursor..."},
    {0, "&Stack Breakpoint", kStackBreakpoint},
    kSep,
    {1211, "&Assertions..."},
    {1209, "&Monitor Data...        Alt+M"},
    {1212, "&Inspect Variable..."},
    {1213, "E&valuate Expression... Alt+I"},
};

constexpr MenuItem kStartup[] = {
    {1094, "&Pervane..."},
    {1073, "&Emulator..."},
};

constexpr MenuItem kPlayback[] = {
    {1204, "&Pervane..."},
    {1205, "&Emulator..."},
};

constexpr MenuItem kLog[] = {
    {1215, "&Record..."},
    {1217, "&Command Input/Output..."},
    {1004, "Pervane - &Emulator I/O..."},
};

constexpr MenuItem kOptions[] = {
    {1194, "Simulated I/&O Setup..."},
    {1008, "So&urce Window Setup..."},
    {1251, "&Register Window Setup..."},
    {1001, "&Trace Setup..."},
    kSep,
    {0, "&Startup", kStartup},
    {0, "&Playback", kPlayback},
    {0, "&Log", kLog},
    kSep,
    {1227, "&Toolbox Setup..."},
    {1228, "&Macro Definitions..."},
    {1230, "&Initialization..."},
    {1231, "&Desktop Setup..."},
    kSep,
    {1234, "Save Settings on E&xit", {}, false, true},
};

constexpr MenuItem kViewCommand[] = {
    {1245, "&Pervane"},
    {1246, "&Emulator"},
};

constexpr MenuItem kViewSource[] = {
    {1247, "&High Level"},
    {1248, "&Intermixed"},
    {1249, "&Assembly Level"},
};

constexpr MenuItem kViewTrace[] = {
    {1006, "&High Level"},
    {1007, "&Assembly Level"},
    {1009, "&Raw"},
};

// The ids have gaps, so a stream's number cannot be had by subtracting 1220: stream 4 is 1226 and
// stream 7 is 1250. Code that maps between the two needs a list.
constexpr MenuItem kViewStreams[] = {
    {1220, "Stream &0"}, {1221, "Stream &1"}, {1222, "Stream &2"}, {1223, "Stream &3"},
    {1226, "Stream &4"}, {1232, "Stream &5"}, {1235, "Stream &6"}, {1250, "Stream &7"},
};

constexpr MenuItem kView[] = {
    {1237, "Tool&box"},
    kSep,
    {0, "&Command", kViewCommand},
    {0, "&Source", kViewSource},
    {0, "&Trace", kViewTrace},
    {1241, "Stac&k"},
    {1242, "&Register"},
    {1243, "&Data"},
    {0, "Simulated &I/O", kViewStreams},
};

constexpr MenuItem kHelp[] = {
    {32451, "&Help   F1"},
};

// Each title has id 0 and so names no command; its third field is a span over the menu's array. A
// new menu has to be defined above this line.
constexpr MenuItem kBar[] = {
    {0, "&File", kFile},     {0, "&Edit", kEdit},       {0, "&Search", kSearch}, {0, "&Run", kRun},
    {0, "&Debug", kDebug},   {0, "&Options", kOptions}, {0, "&View", kView},     {0, "&Help", kHelp},
};

// The three flags are shift, control and alt, in that order: {'X', false, false, true, 1171} is
// Alt+X and sends the id of the Exit item, so key and menu lead to the same command.
constexpr Accel kKeys[] = {
    {'C', false, true, false, 32028},        {kit::K_F1, false, false, false, 32451},
    {'X', false, false, true, 1171},         {kit::K_INS, false, true, false, 1175},
    {kit::K_INS, true, false, false, 1176},  {kit::K_DEL, false, false, false, 1177},
    {kit::K_F3, false, false, false, 1189},  {kit::K_F5, false, false, false, 1193},
    {kit::K_F7, false, false, false, 1195},  {kit::K_F8, false, false, false, 1197},
    {kit::K_F10, false, false, false, 1198}, {kit::K_F9, false, false, false, 1253},
    {'M', false, false, true, 1209},         {'I', false, false, true, 1213},
};

}  // namespace

const MenuBar kDebuggerMenu{1052, kBar};
const AccelTable kDebuggerAccels{9001, kKeys};

}  // namespace res
