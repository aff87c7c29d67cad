// Source Window Setup (519): the step mode at start-up and the source
// window's two display switches.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {5, CtlKind::Group, "Startup Step Mode", {4, 4, 48, 120}},
    {3, CtlKind::Radio, "Source Step", {16, 10, 28, 110}},
    {4, CtlKind::Radio, "Machine Step", {30, 10, 42, 110}},
    {6, CtlKind::Check, "Symbolic Disassembly", {10, 128, 22, 240}},
    {7, CtlKind::Check, "Auto Switch Src/Asm", {26, 128, 38, 240}},
    {1, CtlKind::Button, "OK", {56, 10, 70, 70}, Default},
    {2, CtlKind::Button, "Cancel", {56, 76, 70, 136}},
    {8, CtlKind::Button, "Help ...", {56, 142, 70, 202}},
};

}  // namespace

extern const WinDef kSrcSetupDialog{
    519, "D_SRCWIN_SETUP", "Source Window Setup", WinKind::Dialog, {0, 0, 78, 248}, FixedSize, kControls};

}  // namespace res
