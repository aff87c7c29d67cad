// Playback (103): a command file to play back now or at start-up; the
// title says which kind.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {5, CtlKind::Text, "Command file:", {8, 8, 18, 66}},
    {6, CtlKind::Edit, "", {6, 68, 20, 248}},
    {7, CtlKind::Check, "Continuous playback", {26, 8, 38, 110}},
    {8, CtlKind::Check, "Autostart", {26, 120, 38, 200}},
    {1, CtlKind::Button, "Execute", {46, 8, 60, 52}, Default},
    {2, CtlKind::Button, "Cancel", {46, 58, 60, 102}},
    {9, CtlKind::Button, "Setup", {46, 108, 60, 152}},
    {3, CtlKind::Button, "Browse ...", {46, 158, 60, 202}},
    {4, CtlKind::Button, "Help ...", {46, 208, 60, 248}},
};

}  // namespace

extern const WinDef kPlaybackDialog{
    103, "D_PLAYBACK", "Playback", WinKind::Dialog, {0, 0, 68, 256}, FixedSize, kControls};

}  // namespace res
