// An in-memory environment and file system for the builder's tests and
// fuzz target: files are texts by name, set_env records what is exported.
#pragma once

#include <map>
#include <sstream>
#include <string>

#include "platform/host.h"

namespace mk {

class FakeHost : public platform::Host {
 public:
  std::map<std::string, std::string> env;
  std::map<std::string, std::string> files;

  std::optional<std::string> get_env(const std::string& name) override {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  }
  bool set_env(const std::string& name, const std::string& value) override {
    env[name] = value;
    return true;
  }
  std::unique_ptr<std::istream> open_read(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) return nullptr;
    return std::make_unique<std::istringstream>(it->second);
  }
  bool exists(const std::string& path) override { return files.count(path) != 0; }
};

}  // namespace mk
