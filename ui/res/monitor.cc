// Monitor Data (142) and Expression Setup (143).
#include "ui/res/debugger.h"

namespace res {

namespace {

// Ids have to be unique within one dialog only: 4 is the Edit button here and a label in `kExpr`.
// A handler therefore has to know which dialog an id came from.
constexpr Control kMonitor[] = {
    {8, CtlKind::Text, "Expression:", {8, 8, 18, 80}},
    {9, CtlKind::ListBox, "", {18, 8, 130, 170}},
    {1, CtlKind::Button, "OK", {18, 180, 32, 236}, Default},
    {2, CtlKind::Button, "Cancel", {36, 180, 50, 236}},
    {3, CtlKind::Button, "New ...", {58, 180, 72, 236}},
    {4, CtlKind::Button, "Edit ...", {76, 180, 90, 236}},
    {5, CtlKind::Button, "Delete", {94, 180, 108, 236}},
    {6, CtlKind::Button, "Delete all", {112, 180, 126, 236}},
    {7, CtlKind::Button, "Help ...", {134, 180, 148, 236}},
};

// The style buttons have the unbroken ids 7 to 17, in two columns with a step of 10 units: 7 to 12
// run down from top 46 at left 20, then 13 starts again at top 46 at left 130. Group 22 is the
// outer frame and encloses group 6 as well as the two number fields.
constexpr Control kExpr[] = {
    {4, CtlKind::Text, "Expression:", {10, 8, 20, 60}},
    {5, CtlKind::Edit, "", {8, 64, 20, 250}},
    {22, CtlKind::Group, "Optional Format Code", {26, 8, 150, 250}},
    {6, CtlKind::Group, "Style", {36, 14, 118, 244}},
    {7, CtlKind::Radio, "Normal", {46, 20, 56, 54}},
    {8, CtlKind::Radio, "Type", {56, 20, 66, 46}},
    {9, CtlKind::Radio, "Decimal", {66, 20, 76, 58}},
    {10, CtlKind::Radio, "Unsigned decimal", {76, 20, 86, 94}},
    {11, CtlKind::Radio, "Hexadecimal", {86, 20, 96, 74}},
    {12, CtlKind::Radio, "Octal", {96, 20, 106, 50}},
    {13, CtlKind::Radio, "String Pointer", {46, 130, 56, 196}},
    {14, CtlKind::Radio, "String Array", {56, 130, 66, 188}},
    {15, CtlKind::Radio, "F.P. Fixed", {66, 130, 76, 180}},
    {16, CtlKind::Radio, "F.P. Exponential", {76, 130, 86, 204}},
    {17, CtlKind::Radio, "F.P. Generic", {86, 130, 96, 188}},
    {18, CtlKind::Text, "Value size:", {126, 20, 136, 70}},
    {19, CtlKind::Edit, "", {124, 72, 136, 100}},
    {20, CtlKind::Text, "Number of values:", {126, 120, 136, 200}},
    {21, CtlKind::Edit, "", {124, 202, 136, 240}},
    {1, CtlKind::Button, "OK", {158, 8, 172, 64}, Default},
    {2, CtlKind::Button, "Cancel", {158, 96, 172, 152}},
    {3, CtlKind::Button, "Help ...", {158, 184, 172, 240}},
};

}  // namespace

// `debugger_table` lists these by index, so a third dialog needs a larger bound here and its own
// entry there.
const WinDef kMonitorDialogs[2] = {
    {142, "D_MONITOR_SETUP", "Monitor Data", WinKind::Dialog, {0, 0, 158, 244}, FixedSize, kMonitor},
    {143, "D_EXPR_SETUP", "Expression Setup", WinKind::Dialog, {0, 0, 182, 258}, FixedSize, kExpr},
};

}  // namespace res
