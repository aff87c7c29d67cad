// Pervane Startup (149): the support-file directory, the source
// directories and the processor type for the next start.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {4, CtlKind::Text, "PVNETC directory:", {8, 8, 18, 90}},
    {7, CtlKind::Edit, "", {6, 92, 20, 280}},
    {5, CtlKind::Text, "Source directories:", {26, 8, 36, 90}},
    {8, CtlKind::Edit, "", {24, 92, 38, 280}},
    {6, CtlKind::Text, "CPU type:", {44, 8, 54, 90}},
    {9, CtlKind::ComboBox, "", {42, 92, 56, 180}},
    {1, CtlKind::Button, "OK", {64, 8, 78, 64}, Default},
    {2, CtlKind::Button, "Cancel", {64, 70, 78, 126}},
    {3, CtlKind::Button, "Help ...", {64, 132, 78, 188}},
};

}  // namespace

extern const WinDef kStartupDialog{
    149, "D_STARTUP_OPTS", "Pervane Startup", WinKind::Dialog, {0, 0, 86, 288}, FixedSize, kControls};

}  // namespace res
