// Section placement: where a section goes in the described memory (which
// address mode, map entry and cluster, and through which translations).
// The locator calls eel_place_section for each section it reads; the
// description's own sections are fitted when it is loaded.
#pragma once

#include <cstdint>

#include "objlib/eel_model.h"

// Places a section of the given name, address-mode number and attribute
// word (at the address, when one is given): a section of the description
// that serves it (the template stays for further sections, a new section
// record follows it), or null when nothing fits even with the attributes
// relaxed. A section asking for a companion (0x40) gets one placed with
// address mode 0.
EE_SECTION* eel_place_section(const char* name, int amode, int attributes, const I3E_NUM* address);
