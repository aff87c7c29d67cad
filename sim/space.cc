/*
 * Compares the word with each table keyword in turn, whole and case-sensitive.
 */
#include "sim/space.h"

#include <cstring>

bool IsSpaceKeyword(const char* word) {
  for (const AddrSpace& s : vrgAddrSpace)
    if (std::strcmp(s.keyword, word) == 0) return true;
  return false;
}
