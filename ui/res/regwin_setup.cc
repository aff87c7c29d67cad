// Register Window Setup (514): the available and the selected registers
// side by side, the buttons that move lines between them and reorder the
// selection.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {6, CtlKind::Text, "Available Registers:", {4, 6, 14, 110}},
    {7, CtlKind::ListBox, "", {16, 6, 160, 110}, MultiSelect},
    {8, CtlKind::Button, "Add ->", {30, 118, 44, 178}},
    {9, CtlKind::Button, "<- Remove", {50, 118, 64, 178}},
    {10, CtlKind::Button, "Add All", {80, 118, 94, 178}},
    {11, CtlKind::Button, "Rm All", {100, 118, 114, 178}},
    {12, CtlKind::Text, "Selected Registers:", {4, 186, 14, 290}},
    {13, CtlKind::ListBox, "", {16, 186, 160, 290}, MultiSelect},
    {4, CtlKind::Button, "Move Up", {30, 298, 44, 358}},
    {5, CtlKind::Button, "Move Down", {50, 298, 64, 358}},
    {1, CtlKind::Button, "OK", {170, 6, 184, 66}, Default},
    {2, CtlKind::Button, "Cancel", {170, 72, 184, 132}},
    {3, CtlKind::Button, "Help ...", {170, 138, 184, 198}},
};

}  // namespace

extern const WinDef kRegwinSetupDialog{
    514, "D_REGWIN_SETUP", "Register Window Setup", WinKind::Dialog, {0, 0, 192, 364}, FixedSize, kControls};

}  // namespace res
