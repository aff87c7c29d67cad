// Call a Function (117), Function Lists (118), Inspect Variable (119) and
// Variable Lists (120).
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kExecFunc[] = {
    {5, CtlKind::Text, "Function name:", {10, 8, 20, 72}},
    {6, CtlKind::Edit, "", {8, 76, 20, 220}},
    {7, CtlKind::Text, "Parameters:", {26, 8, 36, 72}},
    {8, CtlKind::Edit, "", {24, 76, 36, 220}},
    {1, CtlKind::Button, "Call", {46, 8, 60, 56}, Default},
    {2, CtlKind::Button, "Cancel", {46, 62, 60, 110}},
    {3, CtlKind::Button, "Browse ...", {46, 116, 60, 164}},
    {4, CtlKind::Button, "Help ...", {46, 170, 60, 218}},
};

constexpr Control kInspect[] = {
    {5, CtlKind::Text, "Variable name:", {10, 8, 20, 72}},
    {6, CtlKind::Edit, "", {8, 76, 20, 220}},
    {1, CtlKind::Button, "OK", {30, 8, 44, 56}, Default},
    {2, CtlKind::Button, "Cancel", {30, 62, 44, 110}},
    {3, CtlKind::Button, "Browse ...", {30, 116, 44, 164}},
    {4, CtlKind::Button, "Help ...", {30, 170, 44, 218}},
};

constexpr Control kFuncLists[] = {
    {8, CtlKind::Text, "Global functions:", {8, 8, 18, 120}},
    {4, CtlKind::ListBox, "", {18, 8, 110, 120}, Sorted},
    {9, CtlKind::Text, "Local functions:", {8, 128, 18, 240}},
    {5, CtlKind::ListBox, "", {18, 128, 110, 240}, Sorted},
    {6, CtlKind::Text, "Function address:", {118, 8, 128, 90}},
    {7, CtlKind::Edit, "", {116, 92, 128, 240}, Disabled},
    {1, CtlKind::Button, "OK", {136, 8, 150, 64}, Default},
    {2, CtlKind::Button, "Cancel", {136, 96, 150, 152}},
    {3, CtlKind::Button, "Help ...", {136, 184, 150, 240}},
};

constexpr Control kVarLists[] = {
    {6, CtlKind::Text, "Global variables:", {8, 8, 18, 120}},
    {4, CtlKind::ListBox, "", {18, 8, 110, 120}, Sorted},
    {7, CtlKind::Text, "Local variables:", {8, 128, 18, 240}},
    {5, CtlKind::ListBox, "", {18, 128, 110, 240}, Sorted},
    {9, CtlKind::Group, "Address", {112, 8, 134, 240}},
    {8, CtlKind::Text, "", {122, 16, 132, 232}},
    {1, CtlKind::Button, "OK", {140, 8, 154, 64}, Default},
    {2, CtlKind::Button, "Cancel", {140, 96, 154, 152}},
    {3, CtlKind::Button, "Help ...", {140, 184, 154, 240}},
};

}  // namespace

const WinDef kFunctionDialogs[4] = {
    {117, "D_EXEC_FUNC", "Call a Function", WinKind::Dialog, {0, 0, 70, 228}, FixedSize, kExecFunc},
    {118, "D_FUNC_LISTS", "Function Lists", WinKind::Dialog, {0, 0, 160, 248}, FixedSize, kFuncLists},
    {119, "D_INSPECTVAR", "Inspect Variable", WinKind::Dialog, {0, 0, 54, 228}, FixedSize, kInspect},
    {120, "D_VAR_LISTS", "Variable Lists", WinKind::Dialog, {0, 0, 164, 248}, FixedSize, kVarLists},
};

}  // namespace res
