/*
 * Starts programs with posix_spawn and, on request, waits for their exit status. run_shell only
 * builds an argument list and passes it to run_program, which resolves the name with find_on_path,
 * lays the extra variables over the environment and spawns. A result of -1 cannot be mistaken for
 * an exit status, since those run from 0 to 255.
 */
#include "platform/process.h"

#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

std::string shell_interpreter() {
  const char* comspec = std::getenv("COMSPEC");
  return comspec && *comspec ? comspec : "/bin/sh";
}

std::string find_on_path(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return is_executable(name) ? name : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The test is <= so that an empty last entry is seen: in "/bin:" the second round starts at 5,
  // the string's length, and searches ".". An empty PATH searches "." as well.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    if (is_executable(candidate)) return candidate;
    start = end + 1;
  }
  return "";
}

// The current environment with `extra` laid over it (same name replaced).
static std::vector<std::string> merged_environment(const EnvList& extra) {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    // Whole names are compared, so an extra "PATH=x" does not displace PATHEXT.
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& x : extra)
      if (x.substr(0, x.find('=')) == name) replaced = true;
    if (!replaced) out.push_back(entry);
  }
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

int run_program(const std::vector<std::string>& argv, const EnvList& env, bool wait) {
  if (argv.empty()) {
    errno = EINVAL;
    return -1;
  }
  std::string path = find_on_path(argv[0]);
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envs = merged_environment(env);
  std::vector<char*> envp;
  // These pointers reach into envs, which must stay alive and unchanged until the spawn.
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid;
  int rc = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, args.data(), envp.data());
  if (rc != 0) {
    // posix_spawn returns its error number rather than setting errno, so it is copied for the
    // caller.
    errno = rc;
    return -1;
  }
  if (!wait) return 0;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int run_shell(const std::string& line, const EnvList& env, bool wait) {
  std::vector<std::string> argv{shell_interpreter()};
  if (!line.empty()) {
    argv.push_back("-c");
    argv.push_back(line);
  }
  return run_program(argv, env, wait);
}

}  // namespace platform
