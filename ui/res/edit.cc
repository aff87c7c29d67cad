// The editor of a name and a command text (108), for macros and
// assertions; its title and label come from the request.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {4, CtlKind::Text, "", {8, 8, 18, 76}},
    {5, CtlKind::Edit, "", {6, 78, 20, 240}},
    {7, CtlKind::Group, "Command", {26, 4, 126, 244}},
    {6, CtlKind::MultiEdit, "", {36, 10, 120, 238}},
    {1, CtlKind::Button, "OK", {132, 10, 146, 70}, Default},
    {2, CtlKind::Button, "Cancel", {132, 76, 146, 136}},
    {3, CtlKind::Button, "Help ...", {132, 142, 146, 202}},
};

}  // namespace

extern const WinDef kEditDialog{108, "D_EDIT", "Edit", WinKind::Dialog, {0, 0, 154, 248}, FixedSize, kControls};

}  // namespace res
