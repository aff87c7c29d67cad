// Name helpers and the support-file search of the locator.
#include "locator/lc_util.h"

#include <cstring>

#include "kernel/path.h"
#include "locator/lc_err.h"

const char* base_name(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

std::string_view base_name(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

char* to_lower(char* text) {
  for (char* p = text; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  return text;
}

std::string strip_extension(std::string_view name) {
  size_t start = name.size() - base_name(name).size();
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot <= start) return std::string(name);
  return std::string(name.substr(0, dot));
}

std::string_view extension_of(std::string_view name) {
  std::string_view base = base_name(name);
  size_t dot = base.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : base.substr(dot + 1);
}

bool has_extension(std::string_view name, std::string_view ext) {
  std::string_view have = extension_of(name);
  if (have.size() != ext.size()) return false;
  for (size_t i = 0; i < ext.size(); ++i) {
    char c = have[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ext[i]) return false;
  }
  return true;
}

FILE* open_support_file(const std::string& name) {
  if (FILE* f = std::fopen(name.c_str(), "r")) return f;
  std::string path = relpath({}, {}, "../etc/" + name);
  FILE* f = std::fopen(path.c_str(), "r");
  if (f) report(lcm::V006, name.c_str(), path.c_str());
  return f;
}
