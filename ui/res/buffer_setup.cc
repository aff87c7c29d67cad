// Initialization (147): table sizes and window line counts for the next
// start.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {11, CtlKind::Group, "Maximum Number of ...", {4, 4, 66, 244}},
    {4, CtlKind::Text, "Code Breakpoints:", {16, 10, 26, 110}},
    {5, CtlKind::Edit, "", {14, 112, 28, 200}},
    {6, CtlKind::Text, "Assertions:", {32, 10, 42, 110}},
    {7, CtlKind::Edit, "", {30, 112, 44, 200}},
    {8, CtlKind::Text, "Special Variables:", {48, 10, 58, 110}},
    {9, CtlKind::Edit, "", {46, 112, 60, 200}},
    {13, CtlKind::Group, "Maximum Lines of ...", {70, 4, 182, 244}},
    {10, CtlKind::Text, "C-Trace Instructions:", {82, 10, 92, 110}},
    {12, CtlKind::Edit, "", {80, 112, 94, 200}},
    {14, CtlKind::Text, "Command History:", {98, 10, 108, 110}},
    {15, CtlKind::Edit, "", {96, 112, 110, 200}},
    {16, CtlKind::Text, "Command Output:", {114, 10, 124, 110}},
    {17, CtlKind::Edit, "", {112, 112, 126, 200}},
    {18, CtlKind::Text, "Emulator Output:", {130, 10, 140, 110}},
    {19, CtlKind::Edit, "", {128, 112, 142, 200}},
    {20, CtlKind::Text, "Trace Output:", {146, 10, 156, 110}},
    {21, CtlKind::Edit, "", {144, 112, 158, 200}},
    {22, CtlKind::Text, "Simulated I/O:", {162, 10, 172, 110}},
    {23, CtlKind::Edit, "", {160, 112, 174, 200}},
    {1, CtlKind::Button, "OK", {188, 10, 202, 70}, Default},
    {2, CtlKind::Button, "Cancel", {188, 76, 202, 136}},
    {3, CtlKind::Button, "Help ...", {188, 142, 202, 202}},
};

}  // namespace

extern const WinDef kBufferSetupDialog{
    147, "D_BUFFER_SETUP", "Initialization", WinKind::Dialog, {0, 0, 210, 248}, FixedSize, kControls};

}  // namespace res
