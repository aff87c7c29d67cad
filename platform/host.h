// The environment and input files as a reader of outside text sees them,
// behind one small interface, so tests and fuzz targets can put a fake in
// place of the real process environment and file system.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Host {
 public:
  virtual ~Host() = default;
  // The value of an environment variable, or nullopt when it is not set.
  virtual std::optional<std::string> get_env(const std::string& name) = 0;
  // Sets a variable for this process and the programs it starts; false when
  // the environment refuses it.
  virtual bool set_env(const std::string& name, const std::string& value) = 0;
  // The file opened for reading, or null when it does not open.
  virtual std::unique_ptr<std::istream> open_read(const std::string& path) = 0;
  virtual bool exists(const std::string& path) = 0;
};

// The real process environment and file system.
Host& system_host();

}  // namespace platform
