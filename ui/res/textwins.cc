// The trace window (509), a text view, and the stack (510) and data (512)
// windows, a list box each; each window keeps its control over its client
// area.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kListControls[] = {
    {1, CtlKind::ListBox, "", {0, 0, 60, 190}},
};

constexpr Control kTraceControls[] = {
    {1, CtlKind::TextView, "", {0, 0, 60, 190}, ReadOnly},
};

}  // namespace

const WinDef kTraceWindow{509, "W_TRACE", "Trace", WinKind::Window, {208, 204, 284, 396}, VScrollBar,
                          kTraceControls};
const WinDef kStackWindow{510, "W_STACK", "Stack", WinKind::Window, {134, 204, 204, 396}, 0, kListControls};
const WinDef kDataWindow{512, "W_DATA", "Data", WinKind::Window, {208, 4, 284, 200}, 0, kListControls};

}  // namespace res
