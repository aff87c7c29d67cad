// The breakpoint dialogs: Breakpoints (128), Code Breakpoint (130) and Data
// Breakpoint (146).
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kBreak[] = {
    {8, CtlKind::ListBox, "", {8, 8, 130, 330}, MultiSelect},
    {1, CtlKind::Button, "OK", {8, 340, 22, 400}, Default},
    {2, CtlKind::Button, "Cancel", {26, 340, 40, 400}},
    {4, CtlKind::Button, "Delete", {50, 340, 64, 400}},
    {5, CtlKind::Button, "Edit ...", {68, 340, 82, 400}},
    {6, CtlKind::Button, "New Code ...", {86, 340, 100, 400}},
    {7, CtlKind::Button, "New Data ...", {104, 340, 118, 400}},
    {3, CtlKind::Button, "Help ...", {122, 340, 136, 400}},
};

constexpr Control kCodeBreak[] = {
    {13, CtlKind::Group, "Location", {4, 8, 80, 250}},
    {4, CtlKind::Button, "Filename:", {14, 14, 26, 62}},
    {5, CtlKind::Edit, "", {14, 66, 26, 180}},
    {6, CtlKind::Text, "Line:", {16, 186, 26, 206}},
    {7, CtlKind::Edit, "", {14, 208, 26, 244}},
    {8, CtlKind::Button, "Function:", {32, 14, 44, 62}},
    {9, CtlKind::Edit, "", {32, 66, 44, 244}},
    {10, CtlKind::Text, "Address:", {52, 14, 62, 62}},
    {11, CtlKind::Edit, "", {50, 66, 62, 180}},
    {12, CtlKind::Button, "Apply", {50, 196, 62, 244}},
    {16, CtlKind::Group, "Type", {84, 8, 120, 80}},
    {14, CtlKind::Radio, "Permanent", {94, 14, 104, 56}},
    {15, CtlKind::Radio, "Temporary", {106, 14, 116, 56}},
    {21, CtlKind::Group, "Count", {84, 86, 120, 250}},
    {17, CtlKind::Text, "Value:", {96, 92, 106, 118}},
    {18, CtlKind::Edit, "1", {94, 120, 106, 150}},
    {19, CtlKind::Radio, "Reset to 1", {94, 160, 104, 204}},
    {20, CtlKind::Radio, "Reset to Value", {106, 160, 116, 220}},
    {23, CtlKind::Group, "Command", {124, 8, 148, 250}},
    {22, CtlKind::Edit, "", {134, 14, 146, 244}},
    {1, CtlKind::Button, "OK", {154, 8, 168, 64}, Default},
    {2, CtlKind::Button, "Cancel", {154, 100, 168, 156}},
    {3, CtlKind::Button, "Help ...", {154, 194, 168, 250}},
};

constexpr Control kDataBreak[] = {
    {11, CtlKind::Group, "Address Range", {4, 8, 48, 170}},
    {4, CtlKind::Text, "Start:", {16, 14, 26, 40}},
    {5, CtlKind::Edit, "", {14, 42, 26, 164}},
    {6, CtlKind::Text, "End:", {32, 14, 42, 40}},
    {7, CtlKind::Edit, "", {30, 42, 42, 120}},
    {10, CtlKind::Text, "(optional)", {32, 124, 42, 164}},
    {12, CtlKind::Group, "Type", {4, 176, 48, 250}},
    {8, CtlKind::Check, "Read", {16, 182, 26, 210}},
    {9, CtlKind::Check, "Write", {32, 182, 42, 212}},
    {14, CtlKind::Group, "Command", {52, 8, 76, 250}},
    {13, CtlKind::Edit, "", {62, 14, 74, 244}},
    {1, CtlKind::Button, "OK", {82, 8, 96, 64}, Default},
    {2, CtlKind::Button, "Cancel", {82, 100, 96, 156}},
    {3, CtlKind::Button, "Help ...", {82, 194, 96, 250}},
};

}  // namespace

const WinDef kBreakDialogs[3] = {
    {128, "D_BREAK", "Breakpoints", WinKind::Dialog, {0, 0, 140, 408}, FixedSize, kBreak},
    {130, "D_CBREAK", "Code Breakpoint", WinKind::Dialog, {0, 0, 176, 258}, FixedSize, kCodeBreak},
    {146, "D_DBREAK", "Data Breakpoint", WinKind::Dialog, {0, 0, 104, 258}, FixedSize, kDataBreak},
};

}  // namespace res
