// Path services shared by the debugger, the locator and the builder: the
// directory of the running program, joining a base path with a relative one
// (folding "./" and "../"), and the absolute form of a relative path.
// POSIX paths: '/' is the only separator; PATH entries are ':'-separated.
// Results are new strings; running out of memory throws std::bad_alloc.
#pragma once

#include <string>
#include <string_view>

// The directory (with its trailing '/') of a program started as `started`
// (may be empty) and named `name`: the text up to the last '/' of `started`,
// else of `name`; a word without '/' is looked for as an executable along
// PATH the way the shell found it. Empty when it is not found or the entry
// is the current directory.
std::string find_program_dir(std::string_view started, std::string_view name);

// The running program's directory, found by find_program_dir on the first
// call and kept for every later one (a nested start or a library that knows
// no argv[0] gets the same answer). With a non-empty `relative` the result
// is catpath(directory, relative) instead.
std::string relpath(std::string_view started, std::string_view name, std::string_view relative = {});

// `relative` joined to `base`: an absolute `relative` ignores the base;
// "./" components are dropped, "../" removes the last component of the
// result (appended when there is none to remove).
std::string catpath(std::string_view base, std::string_view relative);

// `path` joined to the current directory, which is asked for once and kept.
std::string abspath(std::string_view path);
