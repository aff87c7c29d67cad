// Downloading (521): the progress of a download.
#include "ui/res/debugger.h"

namespace res {

namespace {

constexpr Control kControls[] = {
    {1, CtlKind::Text, "", {12, 8, 24, 112}, Centre},
};

}  // namespace

extern const WinDef kDownloadDialog{
    521, "D_DOWNLOAD", "Downloading", WinKind::Dialog, {0, 0, 36, 120}, FixedSize, kControls};

}  // namespace res
