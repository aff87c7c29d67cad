// The About box (148) and its icons: a chip, a probe on a trace, a bug
// under a lens and a terminal prompt.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {51, CtlKind::Icon, "", {8, 8, 16, 16}, 0, 51},
    {52, CtlKind::Icon, "", {26, 8, 34, 16}, 0, 52},
    {53, CtlKind::Icon, "", {44, 8, 52, 16}, 0, 53},
    {54, CtlKind::Icon, "", {62, 8, 70, 16}, 0, 54},
    {9, CtlKind::Text, "", {8, 30, 18, 196}, Centre},
    {3, CtlKind::Text, "", {22, 30, 30, 196}, Centre},
    {4, CtlKind::Text, "", {31, 30, 39, 196}, Centre},
    {7, CtlKind::Text, "Version:", {46, 30, 54, 70}},
    {5, CtlKind::Text, "", {46, 72, 54, 196}},
    {6, CtlKind::Text, "", {56, 30, 64, 196}},
    {8, CtlKind::Text, "", {66, 30, 74, 196}},
    {1, CtlKind::Button, "&Help ...", {80, 40, 94, 96}, Default},
    {2, CtlKind::Button, "OK", {80, 130, 94, 186}},
};

constexpr const char* kChip[] = {
    "..a.a.a.a.a.a...", "..a.a.a.a.a.a...", ".kkkkkkkkkkkkk..", "akdddddddddddka.",
    ".kdwdddddddddk..", "akdddddddddddka.", ".kdddbbbbbdddk..", "akdddbwwwbdddka.",
    ".kdddbwwwbdddk..", "akdddbbbbbdddka.", ".kdddddddddddk..", "akdddddddddddka.",
    ".kkkkkkkkkkkkk..", "..a.a.a.a.a.a...", "..a.a.a.a.a.a...", "................",
};
constexpr const char* kProbe[] = {
    "................", "..........rr....", ".........rrrr...", "........rrrr....",
    ".......kkrr.....", "......kkk.......", ".....kkk........", "....kkk.........",
    "...kkk..........", "..kk............", "..k.............", "..k.............",
    "gggggggggggggggg", "g..............g", "gggggggggggggggg", "................",
};
constexpr const char* kBug[] = {
    "................", "....kkkkk.......", "...kccccck......", "..kccgcgcck.....",
    "..kcgggggck.....", "..kccgggcck.....", "..kcgggggck.....", "..kccgcgcck.....",
    "...kccccck......", "....kkkkkkk.....", "..........kkk...", "...........kkk..",
    "............kkk.", ".............kk.", "................", "................",
};
constexpr const char* kPrompt[] = {
    "kkkkkkkkkkkkkkkk", "klllllllllllllk.", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk",
    "kkgkkkkkkkkkkkkk", "kkkgkkkkkkkkkkkk", "kkkkgkkkkkkkkkkk", "kkkgkkkkkkkkkkkk",
    "kkgkkggggkkkkkkk", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk", "kkwwwwwwwkkkkkkk",
    "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk", "................",
};

constexpr Icon kIcons[] = {
    {51, 16, 16, kChip},
    {52, 16, 16, kProbe},
    {53, 16, 16, kBug},
    {54, 16, 16, kPrompt},
};

}  // namespace

const WinDef kAboutBox{148, "D_VL_ABOUT", "About Pervane", WinKind::Dialog, {0, 0, 102, 204}, FixedSize, kControls};
const std::span<const Icon> kAboutIcons{kIcons};

}  // namespace res
