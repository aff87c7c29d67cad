// Assertions (127): the assertions with the command lines of the selected
// one and the global switch.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {7, CtlKind::ListBox, "", {6, 8, 104, 60}},
    {10, CtlKind::ListBox, "", {6, 66, 104, 296}},
    {9, CtlKind::Text, "Asterisk (*) means active assertion", {108, 8, 118, 200}},
    {8, CtlKind::Check, "Globally Active", {122, 8, 134, 100}},
    {1, CtlKind::Button, "OK", {140, 8, 154, 52}, Default},
    {2, CtlKind::Button, "Cancel", {140, 58, 154, 102}},
    {3, CtlKind::Button, "New ...", {140, 108, 154, 152}},
    {4, CtlKind::Button, "Edit ...", {140, 158, 154, 202}},
    {5, CtlKind::Button, "Delete", {140, 208, 154, 252}},
    {6, CtlKind::Button, "Help ...", {140, 258, 154, 296}},
};

}  // namespace

extern const WinDef kAssertDialog{
    127, "D_ASSERT", "Assertions", WinKind::Dialog, {0, 0, 162, 304}, FixedSize, kControls};

}  // namespace res
