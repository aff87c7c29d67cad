// File names the debugger derives: a name with the extension of a file
// type (0-39; 11 is a fresh temporary file), and the directory or file-name
// part of a path. Paths are POSIX: '/' separates, there are no drives.
#pragma once

#include <string>

// The name with the type's extension; type 9 strips the extension; type 11
// makes a temporary file (at most 26 per run, then the warning "Buildfn:
// Too many temporary files required" and ""). A type outside 0-39 gives
// the warning "Buildfn: File type %d is not valid" and "".
std::string Buildfn(const std::string& name, int type);

constexpr int kFtAbs = 39;

// part 1: the directory (the text before the last '/', the root itself
// for a name directly under it); part 2: the file name.
std::string Decomppn(int part, const std::string& path);
