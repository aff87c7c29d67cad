#include "kernel/path.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/files.h"

namespace {

// The last component of a result that ends in '/' ("" when there is none
// to remove: empty, only the root, or a "../" that must stay).
std::string_view last_component(std::string_view result) {
  if (result.empty() || result == "/") return {};
  size_t prev = result.rfind('/', result.size() - 2);
  std::string_view last = prev == std::string_view::npos ? result : result.substr(prev + 1);
  return last == "../" ? std::string_view{} : last;
}

// Applies one "../" to a result that ends in '/'.
void fold_parent(std::string& result) {
  for (;;) {
    std::string_view last = last_component(result);
    if (last.empty()) {
      result += "../";
      return;
    }
    bool dot = last == "./";
    result.resize(result.size() - last.size());
    if (!dot) return;
  }
}

}  // namespace

std::string find_program_dir(std::string_view started, std::string_view name) {
  std::string_view path = started.empty() ? name : started;
  size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) return std::string(path.substr(0, slash + 1));
  if (path.empty()) return {};

  const char* env = std::getenv("PATH");
  if (!env) return {};
  std::string_view dirs = env;
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    std::string dir(dirs.substr(start, end - start));
    start = end + 1;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::string candidate = dir + std::string(path);
    if (platform::is_executable(candidate)) return dir;
  }
  return {};
}

std::string relpath(std::string_view started, std::string_view name, std::string_view relative) {
  static std::optional<std::string> directory;
  if (!directory) directory = find_program_dir(started, name);
  if (relative.empty()) return *directory;
  return catpath(*directory, relative);
}

std::string catpath(std::string_view base, std::string_view relative) {
  std::string result;
  if (relative.empty() || relative.front() != '/') {
    result = base;
    if (!result.empty() && result.back() != '/') result += '/';
  }
  for (size_t end; (end = relative.find('/')) != std::string_view::npos;) {
    std::string_view component = relative.substr(0, end + 1);
    relative.remove_prefix(end + 1);
    if (component == "./") continue;
    if (component == "../")
      fold_parent(result);
    else
      result += component;
  }
  result += relative;
  return result;
}

std::string abspath(std::string_view path) {
  static const std::string cwd = [] {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    return ec ? std::string() : dir;
  }();
  return catpath(cwd, path);
}
