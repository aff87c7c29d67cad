// The About box (D_VL_ABOUT, 148): the product's name and version.
#pragma once

#include <string>

namespace gui {

long about_dialog_create(void* argument);
// "%s rev. %1.1s" of the build's version and revision.
std::string about_version_line();

}  // namespace gui
