// The window of a simulated I/O stream (700, for all eight), a text view,
// and the Simulated Input Stream dialog (518) that asks for its input.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kStreamControls[] = {
    {1, CtlKind::TextView, "", {0, 0, 60, 190}, ReadOnly},
};

constexpr Control kInputControls[] = {
    {2, CtlKind::Text, "Enter Input:", {8, 6, 18, 60}},
    {3, CtlKind::Edit, "", {20, 6, 32, 194}, 0, 255},
    {1, CtlKind::Button, "OK", {38, 76, 52, 124}, Default},
};

}  // namespace

const WinDef kSioWindow{700, "W_SIO", "SIO Stream: ", WinKind::Window, {134, 100, 224, 300}, VScrollBar,
                        kStreamControls};
const WinDef kSioInputDialog{518, "D_SIOINPUT", "Simulated Input Stream: ", WinKind::Dialog, {0, 0, 58, 200},
                             FixedSize, kInputControls};

}  // namespace res
