// Buffered block file: the packet stream under the car machine. Reads
// refill a buffer with one read of its size; writes collect in a buffer
// and go out when it is full, on flush and on close. The name "-" stands
// for standard input (reading) or standard output (writing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct BlockFile {
  int fd = -1;
  int error = 0;  // 0 none, 1 error, 2 end of file
  bool owns_fd = false;
  std::vector<uint8_t> in, out;  // buffer size each (at least 1)
  size_t in_pos = 0, in_end = 0, out_len = 0;
};

// A closed block file with buffers of `size` bytes, or null when they
// cannot be had.
std::unique_ptr<BlockFile> bf_create(size_t size);

// Open for reading, or for writing (create, truncate, write only, mode
// rw for everyone under the umask). False on failure.
bool bf_open_read(BlockFile& f, const std::string& name);
bool bf_open_write(BlockFile& f, const std::string& name);

// Up to `count` bytes; stops at end of file or error. -1 when nothing was
// read and an error occurred.
long bf_read(BlockFile& f, uint8_t* buf, size_t count);

// Buffers `count` bytes, writing the buffer out whenever it fills. The
// count, or -1 after an error.
long bf_write(BlockFile& f, const uint8_t* buf, size_t count);

// Writes what is buffered. False on failure.
bool bf_flush(BlockFile& f);

// Flushes and closes. False when the flush, an earlier error or the close
// failed. A closed file closes again harmlessly.
bool bf_close(BlockFile& f);
