// The demo's window, dialog, menu bar, accelerators and icon.
#include "ui/kit/demo/demo_res.h"

namespace demo {

namespace {

using res::CtlKind;

// Constant tables that describe the demo's resources, tied together by the numbers in demo_res.h.
// Control arrays feed the window definitions, item arrays feed the menu bar, and table() hands the
// whole set to the kit. Rectangles are top, left, bottom, right. Control ids need to be unique
// only within one window: 1 is kView here, kOk in the dialog and kBar in the scrolled window.
constexpr res::Control kWindowControls[] = {
    {kView, CtlKind::TextView, "", {4, 200, 130, 360}},
    {kList, CtlKind::ListBox, "", {136, 200, 196, 280}},
    {kMultiList, CtlKind::ListBox, "", {136, 284, 196, 360}, res::MultiSelect},
    {kAdd, CtlKind::Button, "&Add", {202, 200, 216, 250}},
    {kEdit, CtlKind::Edit, "", {202, 256, 216, 340}, 0, 40},
    {kIconCtl, CtlKind::Icon, "", {202, 344, 218, 360}, 0, kIcon},
};

// The array order is not the screen order: OK and Cancel come first but sit at the bottom. Both
// radio buttons lie inside the rectangle of kGroup.
constexpr res::Control kDialogControls[] = {
    {kOk, CtlKind::Button, "OK", {130, 10, 144, 60}, res::Default},
    {kCancel, CtlKind::Button, "Cancel", {130, 70, 144, 120}},
    {kName, CtlKind::Edit, "", {10, 10, 24, 150}, 0, 20},
    {kCheck, CtlKind::Check, "Autostart", {28, 10, 40, 100}},
    {kGroup, CtlKind::Group, "Link", {42, 6, 68, 154}},
    {kRadioA, CtlKind::Radio, "Serial", {52, 12, 64, 70}},
    {kRadioB, CtlKind::Radio, "TCP/IP", {52, 80, 64, 140}},
    {kCombo, CtlKind::ComboBox, "", {72, 10, 86, 150}},
    {kMulti, CtlKind::MultiEdit, "", {90, 10, 114, 150}},
    {kCentred, CtlKind::Text, "Centred text", {116, 10, 126, 150}, res::Centre},
};

constexpr res::Control kScrolledControls[] = {
    {kBar, CtlKind::VScroll, "", {4, 4, 80, 12}},
};

constexpr res::WinDef kWindows[] = {
    {kWindow, "W_DEMO", "Demo", res::WinKind::Window, {6, 6, 240, 372}, 0, kWindowControls},
    {kScrolled, "W_SCROLLED", "Scrolled", res::WinKind::Window, {10, 10, 110, 160},
     res::VScrollBar | res::HScrollBar, kScrolledControls},
    {kDialog, "D_DEMO", "Demo Dialog", res::WinKind::Dialog, {0, 0, 150, 160}, res::FixedSize, kDialogControls},
};

// The key names in the labels are text; the keys themselves are bound in kKeys, so change both
// together.
constexpr res::MenuItem kFileMenu[] = {
    {kNote, "&Note..."},
    {kAsk, "&Ask..."},
    {0, "", {}, true},
    {kExit, "E&xit   Alt+X"},
};
constexpr res::MenuItem kRunMenu[] = {
    {kRun, "&Run    F5"},
    {kClear, "C&lear  Del"},
};
// The top entries only open their submenus, so they carry id 0 and no command.
constexpr res::MenuItem kBar[] = {
    {0, "&File", kFileMenu},
    {0, "&Run", kRunMenu},
};
constexpr res::MenuBar kMenus[] = {{kMenuBar, kBar}};

// The third flag is Alt, as in the Alt+X row. kHelp is also the configured help command, so F1
// arrives as E_HELP.
constexpr res::Accel kKeys[] = {
    {kit::K_F5, false, false, false, kRun},
    {kit::K_DEL, false, false, false, kClear},
    {'X', false, false, true, kExit},
    {kit::K_F1, false, false, false, kHelp},
};
constexpr res::AccelTable kAccelTables[] = {{kAccels, kKeys}};

// One string per pixel row, top first. The number of rows must equal the icon's height, or
// icon_pixmap gives an empty pixmap.
constexpr const char* kIconRows[] = {
    "................", ".....kkkkkk.....", "...kkyyyyyykk...", "..kyyyyyyyyyyk..",
    ".kyyykyyyykyyyk.", ".kyyykyyyykyyyk.", "kyyyyyyyyyyyyyyk", "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk", "kyykyyyyyyyykyyk", ".kyykyyyyyykyyk.", ".kyyykkkkkkyyyk.",
    "..kyyyyyyyyyyk..", "...kkyyyyyykk...", ".....kkkkkk.....", "................",
};
constexpr res::Icon kIcons[] = {{kIcon, 16, 16, kIconRows}};

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid.
const res::Table& table() {
  static const res::Table t{kWindows, kMenus, kAccelTables, kIcons};
  return t;
}

}  // namespace demo
