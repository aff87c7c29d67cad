// The find and search dialogs (132 Browse Function, 133 Find Line, 134
// Find Address, 135 Search String) and the module list (522).
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kFindFunc[] = {
    {3, CtlKind::Button, "Function:", {8, 8, 20, 56}},
    {6, CtlKind::Edit, "", {8, 60, 20, 200}},
    {1, CtlKind::Button, "Find", {30, 8, 44, 52}, Default},
    {2, CtlKind::Button, "Cancel", {30, 56, 44, 100}},
    {4, CtlKind::Button, "Browse ...", {30, 104, 44, 152}},
    {5, CtlKind::Button, "Help ...", {30, 156, 44, 200}},
};

constexpr Control kFindLine[] = {
    {4, CtlKind::Text, "Line Number:", {10, 8, 20, 64}},
    {5, CtlKind::Edit, "", {8, 68, 20, 160}},
    {1, CtlKind::Button, "Find", {30, 8, 44, 56}, Default},
    {2, CtlKind::Button, "Cancel", {30, 60, 44, 108}},
    {3, CtlKind::Button, "Help ...", {30, 112, 44, 160}},
};

constexpr Control kFindAddr[] = {
    {4, CtlKind::Text, "Address:", {10, 8, 20, 52}},
    {5, CtlKind::Edit, "", {8, 56, 20, 160}},
    {1, CtlKind::Button, "Find", {30, 8, 44, 56}, Default},
    {2, CtlKind::Button, "Cancel", {30, 60, 44, 108}},
    {3, CtlKind::Button, "Help ...", {30, 112, 44, 160}},
};

constexpr Control kSearch[] = {
    {4, CtlKind::Text, "String:", {10, 8, 20, 44}},
    {5, CtlKind::Edit, "", {8, 48, 20, 200}},
    {8, CtlKind::Group, " Direction ", {26, 8, 56, 100}},
    {6, CtlKind::Radio, "Up", {36, 16, 48, 52}},
    {7, CtlKind::Radio, "Down", {36, 56, 48, 96}},
    {9, CtlKind::Check, "Case Sensitive", {36, 108, 48, 200}},
    {1, CtlKind::Button, "Search", {64, 8, 78, 64}, Default},
    {2, CtlKind::Button, "Cancel", {64, 76, 78, 132}},
    {3, CtlKind::Button, "Help ...", {64, 144, 78, 200}},
};

constexpr Control kModule[] = {
    {5, CtlKind::Text, "Filename:", {8, 8, 18, 60}},
    {6, CtlKind::Edit, "", {18, 8, 30, 150}},
    {7, CtlKind::Text, "Modules:", {36, 8, 46, 60}},
    {8, CtlKind::ListBox, "", {46, 8, 130, 150}},
    {1, CtlKind::Button, "OK", {18, 160, 32, 212}, Default},
    {2, CtlKind::Button, "Cancel", {36, 160, 50, 212}},
    {3, CtlKind::Button, "Browse ...", {54, 160, 68, 212}},
    {4, CtlKind::Button, "Help ...", {72, 160, 86, 212}},
};

}  // namespace

const WinDef kFindDialogs[5] = {
    {132, "D_FIND_FUNC", "Browse Function", WinKind::Dialog, {0, 0, 54, 208}, FixedSize, kFindFunc},
    {133, "D_FIND_LINE", "Find Line", WinKind::Dialog, {0, 0, 54, 168}, FixedSize, kFindLine},
    {134, "D_FIND_ADDR", "Find Address", WinKind::Dialog, {0, 0, 54, 168}, FixedSize, kFindAddr},
    {135, "D_SEARCH_STR", "Search String", WinKind::Dialog, {0, 0, 88, 208}, FixedSize, kSearch},
    {522, "D_MODULE", "Module List", WinKind::Dialog, {0, 0, 140, 220}, FixedSize, kModule},
};

}  // namespace res
