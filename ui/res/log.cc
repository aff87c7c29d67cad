// Log (106): the record file, the command input/output log or the
// emulator I/O log; the title says which.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {9, CtlKind::Text, "Filename:", {8, 8, 18, 56}},
    {10, CtlKind::Edit, "", {6, 58, 20, 248}},
    {11, CtlKind::Check, "Autostart", {26, 8, 38, 100}},
    {1, CtlKind::Button, "Start", {46, 8, 60, 62}},
    {3, CtlKind::Button, "Stop", {46, 68, 60, 122}, Disabled},
    {5, CtlKind::Button, "Suspend", {46, 128, 60, 182}},
    {4, CtlKind::Button, "Resume", {46, 188, 60, 248}},
    {6, CtlKind::Button, "Setup", {64, 8, 78, 62}},
    {7, CtlKind::Button, "Browse ...", {64, 68, 78, 122}},
    {8, CtlKind::Button, "Help ...", {64, 128, 78, 182}},
    {2, CtlKind::Button, "Cancel", {64, 188, 78, 248}},
};

}  // namespace

extern const WinDef kLogDialog{106, "D_LOG", "Log", WinKind::Dialog, {0, 0, 86, 256}, FixedSize, kControls};

}  // namespace res
