// Load Application (101): the program file, its code address bias and
// whether to download it and to load it at start-up.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {6, CtlKind::Text, "Filename:", {8, 8, 18, 76}},
    {7, CtlKind::Edit, "", {6, 78, 20, 248}},
    {8, CtlKind::Text, "Code address bias:", {26, 8, 36, 76}},
    {9, CtlKind::Edit, "0x0000", {24, 78, 38, 140}},
    {10, CtlKind::Check, "Initial download", {44, 8, 56, 110}},
    {11, CtlKind::Check, "Autostart", {44, 120, 56, 200}},
    {1, CtlKind::Button, "Load", {64, 8, 78, 52}, Default},
    {2, CtlKind::Button, "Cancel", {64, 58, 78, 102}},
    {3, CtlKind::Button, "Setup", {64, 108, 78, 152}},
    {4, CtlKind::Button, "Browse ...", {64, 158, 78, 202}},
    {5, CtlKind::Button, "Help ...", {64, 208, 78, 248}},
};

}  // namespace

extern const WinDef kLoadAppDialog{
    101, "D_LOAD_PROGRAM", "Load Application", WinKind::Dialog, {0, 0, 86, 256}, FixedSize, kControls};

}  // namespace res
