// Small name helpers of the locator and the search for support files.
// Paths are POSIX: '/' is the only separator.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The part after the last '/'.
const char* base_name(const char* path);
std::string_view base_name(std::string_view path);

// Lower-cases every upper-case letter in place; returns the text.
char* to_lower(char* text);

// Cuts the name at its last '.', a leading dot kept (also a dot that
// starts the base name).
std::string strip_extension(std::string_view name);

// What follows the last '.' of the base name ("" without one).
std::string_view extension_of(std::string_view name);

// True when the name's extension is `ext`, upper or lower case alike.
bool has_extension(std::string_view name, std::string_view ext);

// Opens `name` for reading; when that fails, "../etc/" + name beside the
// program, reporting V006 when found there. Null when neither opens.
FILE* open_support_file(const std::string& name);
