// The command window (513): output views, history, input field and buttons.
// The window lays its controls out again for every size.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {1, CtlKind::TextView, "", {2, 2, 100, 200}, ReadOnly},
    {2, CtlKind::TextView, "", {2, 2, 100, 200}, ReadOnly | Invisible},
    {3, CtlKind::ListBox, "", {2, 212, 100, 296}, MultiSelect},
    {4, CtlKind::VScroll, "", {2, 200, 100, 208}},
    {5, CtlKind::Edit, "", {106, 2, 118, 220}, 0, 255},
    {6, CtlKind::Button, "Execute", {106, 224, 118, 258}},
    {7, CtlKind::Button, "Halt", {106, 262, 118, 296}},
};

}  // namespace

const WinDef kCommandWindow{513, "W_NCOMMAND", "Command : Pervane", WinKind::Window, {4, 4, 130, 304}, 0,
                            kControls};

}  // namespace res
