// Macro Definitions (107): the macros with the lines of the selected one,
// and the macro file with its autoload and autosave switches.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {4, CtlKind::Group, "Macro", {4, 4, 130, 300}},
    {5, CtlKind::ListBox, "", {14, 10, 104, 90}},
    {6, CtlKind::ListBox, "", {14, 96, 104, 294}},
    {7, CtlKind::Button, "New ...", {110, 10, 124, 70}},
    {8, CtlKind::Button, "Edit ...", {110, 76, 124, 136}},
    {9, CtlKind::Button, "Delete", {110, 142, 124, 202}},
    {10, CtlKind::Button, "Delete all", {110, 208, 124, 268}},
    {11, CtlKind::Group, "File", {134, 4, 194, 300}},
    {12, CtlKind::Text, "Current file:", {146, 10, 156, 70}},
    {13, CtlKind::Edit, "", {144, 72, 158, 294}},
    {14, CtlKind::Check, "Autoload", {162, 10, 174, 80}},
    {15, CtlKind::Check, "Autosave", {162, 86, 174, 156}},
    {16, CtlKind::Button, "Load ...", {176, 10, 190, 70}},
    {17, CtlKind::Button, "Save", {176, 76, 190, 136}},
    {18, CtlKind::Button, "Save as ...", {176, 142, 190, 202}},
    {1, CtlKind::Button, "OK", {200, 10, 214, 70}, Default},
    {2, CtlKind::Button, "Cancel", {200, 76, 214, 136}},
    {3, CtlKind::Button, "Help ...", {200, 142, 214, 202}},
};

}  // namespace

extern const WinDef kMacroDialog{
    107, "D_UDFS_DEF", "Macro Definitions", WinKind::Dialog, {0, 0, 222, 304}, FixedSize, kControls};

}  // namespace res
