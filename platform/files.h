// Files and directories as the tools see them: POSIX paths, '/' only.
// The program's own directory comes from the running executable, and the
// support-file directory is "../etc/" beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace platform {

// Directory of the running executable, with a trailing '/'.
std::string program_dir();

// The support-file directory: program_dir() + "../etc/".
std::string support_dir();

// Modification time in seconds, or nullopt when the file does not exist.
std::optional<int64_t> file_time(const std::string& path);

bool file_exists(const std::string& path);

// Closes a file written through stdio. False when a write or the close
// failed (a full disk shows at the close), with errno saying why.
bool close_written(std::FILE* f);
// Whether an open stream reads a regular file (not a device or a pipe).
bool is_regular_stream(std::FILE* f);
bool is_regular_file(const std::string& path);
bool is_directory(const std::string& path);

// A regular file that the caller may execute.
bool is_executable(const std::string& path);

// The current directory ("" when it cannot be read) and the change of it
// (false on failure, errno kept).
std::string current_dir();
bool change_dir(const std::string& path);

// Makes a fresh temporary file through mkstemp in $TMPDIR (else $TMP, else
// /tmp), named "<dir>/<prefix>XXXXXX". Returns its name, or "" on failure.
// The file exists, empty, when this returns.
std::string make_temp_file(const std::string& prefix);

// Device and inode of an existing file: two names of one file compare equal.
struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};
std::optional<FileId> file_id(const std::string& path);

// Makes a fresh file "<dir>/<prefix>XXXXXX<suffix>" (in the current
// directory when `dir` is empty), mode 0600, through mkstemps. Returns its
// name, or "" on failure.
std::string make_temp_file(const std::string& dir, const std::string& prefix, const std::string& suffix);

// Sets the file's modification time to now, creating it empty when it does
// not exist. False when both fail (errno kept).
bool touch_file(const std::string& path);

// Makes standard error another handle of standard output.
void merge_errors_into_output();

// Whether standard input is an open handle.
bool stdin_is_open();

// read(2) on a descriptor, retried when a signal interrupts it: the count,
// 0 at end of file, -1 on error (errno kept).
long read_some(int fd, void* buf, size_t size);

// Writes all `size` bytes to a descriptor, going on after short and
// interrupted writes. False on error (errno kept).
bool write_all(int fd, const void* buf, size_t size);

}  // namespace platform
