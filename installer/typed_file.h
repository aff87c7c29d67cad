// Typed file: the file an archive operation reads or writes, with its file
// type (0..12) and an optional text translation (newline <-> NUL for the
// text types 3 and 9). Opening for reading with type 0 detects the type
// from the first bytes. The name "-" stands for standard input or output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// File types of the archive format.
enum : uint8_t {
  kTypeUnknown = 0,
  kTypeText = 1,         // text by a magic row
  kTypeBinary = 2,
  kTypeTextLines = 3,    // text with newlines
  kTypeTextPlain = 4,    // text without newlines
  kTypeDirectory = 5,
  kTypeExecutable = 6,
  kTypePlainFile = 7,    // found by the existence test
  kTypeObject = 8,
  kTypeTextOther = 9,
  kTypeObjectModule = 10,
  kTypeExecutable2 = 12,
};

struct TypedFile {
  int fd = -1;
  int error = 0;       // 0 none, 1 error, 2 end of file
  uint8_t type = 0;
  int translate = 1;   // 1: bytes as they are; 0: translate text types
  bool owns_fd = false;
  std::vector<uint8_t> ahead;  // bytes read by type detection, not yet delivered
  size_t ahead_pos = 0;
};

// The type that `data` (the first up to 1024 bytes of the file `name`) shows.
uint8_t tf_detect(const uint8_t* data, size_t size, std::string_view name);

// Opens `name` for reading as `type`, or with the detected type when `type`
// is 0. False on failure.
bool tf_open_read(TypedFile& f, const std::string& name, uint8_t type);

// Creates `name` (truncating it) for writing as `type`. False on failure.
bool tf_open_write(TypedFile& f, const std::string& name, uint8_t type);

// Takes over `fd`, a file just created for writing, as `type`.
void tf_adopt_write(TypedFile& f, int fd, uint8_t type);

// Up to `count` bytes (0 at end of file, -1 on error).
long tf_read(TypedFile& f, uint8_t* buf, size_t count);

// Writes all `count` bytes; the count, or -1 on error.
long tf_write(TypedFile& f, const uint8_t* buf, size_t count);

// False when the close failed. A closed file closes again harmlessly.
bool tf_close(TypedFile& f);
