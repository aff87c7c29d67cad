// The emulator dialogs: Emulator Startup (113), Emulator Communication
// Setup (114) with its serial and TCP/IP parts, and Connection Check (115).
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kStartupControls[] = {
    {4, CtlKind::Check, "Enter transparency mode", {8, 8, 20, 160}},
    {1, CtlKind::Button, "OK", {28, 8, 42, 58}, Default},
    {2, CtlKind::Button, "Cancel", {28, 62, 42, 112}},
    {3, CtlKind::Button, "Help ...", {28, 116, 42, 166}},
};

constexpr Control kCommControls[] = {
    {5, CtlKind::Radio, "Serial Communication", {6, 8, 18, 118}},
    {6, CtlKind::Radio, "TCP/IP Communication", {6, 160, 18, 270}, Disabled},
    {22, CtlKind::Group, "Serial Communication", {22, 4, 150, 152}},
    {7, CtlKind::Text, "Port:", {34, 10, 44, 64}},
    {8, CtlKind::ComboBox, "", {32, 66, 46, 146}},
    {9, CtlKind::Text, "Baud rate:", {52, 10, 62, 64}},
    {10, CtlKind::ComboBox, "", {50, 66, 64, 146}},
    {11, CtlKind::Text, "Timeout factor:", {70, 10, 80, 64}},
    {12, CtlKind::Edit, "1.0", {68, 66, 82, 146}},
    {13, CtlKind::Group, "Handshake", {86, 10, 132, 146}},
    {14, CtlKind::Radio, "Xon / Xoff", {96, 16, 106, 100}},
    {15, CtlKind::Radio, "RTS/CTS", {106, 16, 116, 100}},
    {16, CtlKind::Radio, "None", {116, 16, 126, 100}},
    {24, CtlKind::Check, "Exclusive access", {136, 10, 146, 146}, Disabled},
    {23, CtlKind::Group, "TCP/IP Communication", {22, 156, 150, 304}, Disabled},
    {17, CtlKind::Text, "Host:", {34, 162, 44, 196}, Disabled},
    {18, CtlKind::Edit, "", {32, 198, 46, 298}, Disabled},
    {19, CtlKind::Text, "Port:", {52, 162, 62, 196}, Disabled},
    {20, CtlKind::Edit, "23", {50, 198, 64, 298}, Disabled},
    {21, CtlKind::Check, "Check connection at startup", {156, 8, 168, 160}, Disabled},
    {1, CtlKind::Button, "OK", {174, 8, 188, 64}, Default},
    {2, CtlKind::Button, "Cancel", {174, 70, 188, 126}},
    {3, CtlKind::Button, "Connect", {174, 132, 188, 188}, Disabled},
    {4, CtlKind::Button, "Help ...", {174, 194, 188, 250}},
};

constexpr Control kCheckControls[] = {
    {2, CtlKind::Text, "", {8, 8, 20, 152}, Centre},
    {1, CtlKind::Button, "OK", {28, 55, 42, 105}, Default},
};

}  // namespace

extern const WinDef kEmuStartupDialog{
    113, "D_EMUSTARTUP_OPTS", "Emulator Startup", WinKind::Dialog, {0, 0, 50, 174}, FixedSize, kStartupControls};
extern const WinDef kEmCommDialog{
    114, "D_EM_COMM", "Emulator Communication Setup", WinKind::Dialog, {0, 0, 196, 308}, FixedSize, kCommControls};
extern const WinDef kConnectCheckDialog{
    115, "D_CONNECT_CHECK", "Connection Check", WinKind::Dialog, {0, 0, 50, 160}, FixedSize, kCheckControls};

}  // namespace res
