/*
 * Wraps POSIX calls for paths, temporary files, descriptors and the standard streams, mostly
 * reporting failure through the return value. The path tests go through stat, so a symbolic link
 * counts as what it points to and a dangling one as absent. Nothing is cached between calls, so an
 * answer about a path can be out of date by the time it is used.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::string program_dir() {
  char buf[PATH_MAX];
  // readlink adds no terminating NUL, so the string is built from the count. A program at
  // /opt/t/bin/tool gives "/opt/t/bin/"; when the link cannot be read the result is "./".
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string support_dir() { return program_dir() + "../etc/"; }

std::optional<int64_t> file_time(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_mtime);
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_executable(const std::string& path) {
  struct stat st;
  // A directory can pass the X_OK test too, hence the check for a regular file.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool close_written(std::FILE* f) {
  // The error flag must be read first, because the stream is gone after fclose.
  bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0) return false;
  // A write failed before the close; its reason is gone by now.
  if (failed) errno = EIO;
  return !failed;
}

bool is_regular_stream(std::FILE* f) {
  struct stat st;
  return ::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string current_dir() {
  std::vector<char> buf(256);
  while (!::getcwd(buf.data(), buf.size())) {
    // The buffer doubles from 256 bytes while getcwd reports ERANGE; the last attempt is at 2 MiB,
    // and then the result is "".
    if (errno != ERANGE || buf.size() > (1u << 20)) return "";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

bool change_dir(const std::string& path) { return ::chdir(path.c_str()) == 0; }

std::string make_temp_file(const std::string& prefix) {
  const char* dir = std::getenv("TMPDIR");
  if (!dir || !*dir) dir = std::getenv("TMP");
  if (!dir || !*dir) dir = "/tmp";
  std::string pattern = std::string(dir) + "/" + prefix + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  // mkstemp writes the chosen name over the Xs in place, so it needs a writable, NUL-terminated
  // buffer.
  int fd = ::mkstemp(buf.data());
  if (fd < 0) return "";
  ::close(fd);
  return buf.data();
}

std::optional<FileId> file_id(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  // Inode numbers are unique just within one device, so both are kept.
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::string make_temp_file(const std::string& dir, const std::string& prefix, const std::string& suffix) {
  std::string pattern = dir;
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += prefix + "XXXXXX" + suffix;
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  // The suffix length tells mkstemps where the Xs end: 4 for ".obj".
  int fd = ::mkstemps(buf.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return "";
  ::close(fd);
  return buf.data();
}

bool touch_file(const std::string& path) {
  if (::utimensat(AT_FDCWD, path.c_str(), nullptr, 0) == 0) return true;
  // A file that exists but cannot be stamped is a failure; creation is tried just for a missing
  // name.
  if (errno != ENOENT) return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void merge_errors_into_output() {
  // Text still buffered has to go to the old standard error before the descriptor changes.
  std::fflush(stderr);
  ::dup2(STDOUT_FILENO, STDERR_FILENO);
}

bool stdin_is_open() { return ::fcntl(STDIN_FILENO, F_GETFD) != -1; }

long read_some(int fd, void* buf, size_t size) {
  ssize_t n;
  do n = ::read(fd, buf, size);
  while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

bool write_all(int fd, const void* buf, size_t size) {
  const char* p = static_cast<const char*>(buf);
  while (size) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    // A count of 0 is taken as failure, so the loop cannot spin without progress.
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace platform
