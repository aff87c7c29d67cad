/*
 * Implements Host on the real process environment and file system, through one stateless object
 * that system_host hands to all its callers.
 */
#include "platform/host.h"

#include <cstdlib>
#include <fstream>

#include "platform/files.h"

namespace platform {

namespace {

class SystemHost : public Host {
 public:
  std::optional<std::string> get_env(const std::string& name) override {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  }
  bool set_env(const std::string& name, const std::string& value) override {
    if (name.empty() || name.find('=') != std::string::npos) return false;
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
  }
  std::unique_ptr<std::istream> open_read(const std::string& path) override {
    // On Linux an ifstream can open a directory and then fail at the first read, so directories
    // are turned away before that.
    if (is_directory(path)) return nullptr;
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*in) return nullptr;
    return in;
  }
  bool exists(const std::string& path) override { return file_exists(path); }
};

}  // namespace

Host& system_host() {
  // Built on the first call; callers borrow the reference and must not delete it.
  static SystemHost host;
  return host;
}

}  // namespace platform
