// The register window (511), drawn on its canvas with its own scroll bar,
// and the Assign Register dialog (516) it opens.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kAssignControls[] = {
    {3, CtlKind::Text, "", {10, 6, 20, 62}, Right},
    {4, CtlKind::Text, ":", {10, 64, 20, 70}},
    {5, CtlKind::Edit, "0x0", {8, 72, 20, 150}, 0, 79},
    {1, CtlKind::Button, "OK", {30, 8, 44, 52}, Default},
    {2, CtlKind::Button, "Cancel", {30, 58, 44, 102}},
    {6, CtlKind::Button, "&Help ...", {30, 108, 44, 152}},
};

}  // namespace

const WinDef kRegisterWindow{511, "W_REGISTER", "Registers", WinKind::Window, {134, 4, 204, 200}, VScrollBar, {}};
const WinDef kAssignRegDialog{516, "D_ASSIGN_REG", "Assign Register", WinKind::Dialog, {0, 0, 52, 160}, FixedSize,
                              kAssignControls};

}  // namespace res
