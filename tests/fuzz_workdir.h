// A fuzz target's scratch directory: a fresh directory under /tmp that the
// process works in and removes again when it exits, so long fuzz runs leave
// nothing behind. Returns the directory, or "" when it cannot be made.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string& fuzz_workdir_path() {
  static std::string path;
  return path;
}

inline std::string enter_fuzz_workdir() {
  char dir[] = "/tmp/tarn-fuzz-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) return "";
  fuzz_workdir_path() = dir;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(fuzz_workdir_path(), ec);
  });
  return dir;
}
