// The stack window (510) and the data window (512): a list box each that
// the window keeps over its client area.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kListControls[] = {
    {1, CtlKind::ListBox, "", {0, 0, 60, 190}},
};

}  // namespace

const WinDef kStackWindow{510, "W_STACK", "Stack", WinKind::Window, {134, 204, 204, 396}, 0, kListControls};
const WinDef kDataWindow{512, "W_DATA", "Data", WinKind::Window, {208, 4, 284, 200}, 0, kListControls};

}  // namespace res
