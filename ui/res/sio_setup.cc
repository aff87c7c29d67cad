// Simulated I/O Setup (150): the eight streams with their device, format,
// direction, memory request and prompt, and the buttons that activate and
// deactivate them.
#include "ui/res/debugger.h"

namespace res {

namespace {

// The radio buttons form three independent sets, 7-8, 12-14 and 16-17. Nothing in the table links
// a set together, so the handler has to check one button per set. Ids do not follow the order of
// the rows: 19 labels field 21, and 20 labels field 22. Those two memory fields start disabled and
// take no input until code enables them.
constexpr Control kControls[] = {
    {4, CtlKind::Group, "Stream Nr", {4, 4, 124, 60}},
    {5, CtlKind::ListBox, "", {16, 10, 118, 54}},
    {6, CtlKind::Group, "Associated I/O Device", {4, 66, 60, 300}},
    {7, CtlKind::Radio, "Screen / Keyboard", {16, 72, 28, 190}},
    {8, CtlKind::Radio, "Filename:", {30, 72, 42, 130}},
    {9, CtlKind::Edit, "", {30, 132, 44, 294}},
    {10, CtlKind::Button, "Browse ...", {44, 234, 58, 294}},
    {11, CtlKind::Group, "Format", {64, 66, 112, 180}},
    {12, CtlKind::Radio, "Character", {74, 72, 86, 174}},
    {13, CtlKind::Radio, "Hexadecimal", {86, 72, 98, 174}},
    {14, CtlKind::Radio, "Octal", {98, 72, 110, 174}},
    {15, CtlKind::Group, "Direction", {64, 186, 112, 300}},
    {16, CtlKind::Radio, "Input", {76, 192, 88, 294}},
    {17, CtlKind::Radio, "Output", {92, 192, 104, 294}},
    {18, CtlKind::Group, "Memory", {116, 66, 160, 300}},
    {19, CtlKind::Text, "Address:", {128, 72, 138, 120}},
    {21, CtlKind::Edit, "", {126, 122, 140, 294}, Disabled},
    {20, CtlKind::Text, "Length:", {144, 72, 154, 120}},
    {22, CtlKind::Edit, "", {142, 122, 156, 294}, Disabled},
    {23, CtlKind::Text, "Prompt:", {168, 72, 178, 120}},
    {24, CtlKind::Edit, "", {166, 122, 180, 294}},
    {25, CtlKind::Button, "Activate", {130, 4, 144, 60}},
    {26, CtlKind::Button, "Deactivate", {148, 4, 162, 60}},
    {27, CtlKind::Group, "Configuration", {186, 4, 210, 300}},
    {28, CtlKind::Text, "Asterisk (*) means active stream", {196, 10, 206, 294}},
    {1, CtlKind::Button, "OK", {216, 4, 230, 64}, Default},
    {2, CtlKind::Button, "Cancel", {216, 70, 230, 130}},
    {3, CtlKind::Button, "Help ...", {216, 136, 230, 196}},
};

}  // namespace

// A const at namespace scope is local to its file by default; `extern` makes it visible to
// `debugger_table`, which copies it.
extern const WinDef kSioSetupDialog{
    // The outer size of 304 x 238 units comes to 608 x 476 pixels.
    150, "D_SIOCFG", "Simulated I/O Setup", WinKind::Dialog, {0, 0, 238, 304}, FixedSize, kControls};

}  // namespace res
