#include "kernel/filename.h"

#include <array>

#include "kernel/error.h"
#include "platform/files.h"

namespace {

constexpr std::array<const char*, 40> kExtensions = {
    "c",   "p",   "h",   "lis", "ol",  "asm", "lib", "ab",  "hex", nullptr, "tmp", nullptr, "ips", "ln",
    "xr0", "sdf", "sdb", "sdc", "dbg", "rmp", "o",   "lc",  "pp",  "pvn",   "sym", "A",     "L",   "dt",
    "X",   "asc", "tb",  "map", "sml", "is",  "ah",  "ai",  "s",   "amc",   "exl", "abs"};

constexpr int kFtNone = 9;
constexpr int kFtTemp = 11;
constexpr int kMaxTemps = 26;

std::string TempName() {
  static int made = 0;
  if (made >= kMaxTemps) {
    ReportWarning("Buildfn: Too many temporary files required");
    return "";
  }
  std::string prefix = "tmp";
  prefix += static_cast<char>('a' + made++);
  return platform::make_temp_file(prefix);
}

}  // namespace

std::string Buildfn(const std::string& name, int type) {
  if (type < 0 || type >= static_cast<int>(kExtensions.size())) {
    ReportWarning("Buildfn: File type %d is not valid", type);
    return "";
  }
  if (type == kFtTemp) return TempName();
  size_t slash = name.rfind('/');
  size_t dot = name.rfind('.');
  std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                         ? name.substr(0, dot)
                         : name;
  if (type == kFtNone) return stem;
  return stem + "." + kExtensions[type];
}

std::string Decomppn(int part, const std::string& path) {
  size_t sep = path.rfind('/');
  if (part == 1) {
    if (sep == std::string::npos) return "";
    return sep == 0 ? "/" : path.substr(0, sep);
  }
  return sep == std::string::npos ? path : path.substr(sep + 1);
}
