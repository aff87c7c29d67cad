// @(#)block_file.cc	0.2
#include "installer/block_file.h"

#include <algorithm>
#include <fcntl.h>
#include <new>
#include <unistd.h>

#include "platform/files.h"

// A size of 0 is raised to 1 because bf_write could never make progress with an empty buffer and
// would loop forever.
std::unique_ptr<BlockFile> bf_create(size_t size) {
  if (size == 0) size = 1;
  try {
    auto f = std::make_unique<BlockFile>();
    f->in.resize(size);
    f->out.resize(size);
    return f;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

static void reset(BlockFile& f, int fd, bool owns) {
  f.fd = fd;
  f.owns_fd = owns;
  f.error = 0;
  f.in_pos = f.in_end = f.out_len = 0;
}

bool bf_open_read(BlockFile& f, const std::string& name) {
  // A file still open is flushed and closed first, so when the open below fails, `f` is left
  // closed.
  bf_close(f);
  if (name == "-") {
    reset(f, STDIN_FILENO, false);
    return true;
  }
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  reset(f, fd, true);
  return true;
}

bool bf_open_write(BlockFile& f, const std::string& name) {
  bf_close(f);
  if (name == "-") {
    reset(f, STDOUT_FILENO, false);
    return true;
  }
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  reset(f, fd, true);
  return true;
}

// With a buffer of 4 and full reads, asking for 10 bytes reads three times and keeps 2 for the
// next call. If a read fails after some bytes were copied, their count is returned and only
// `error` tells of the failure.
long bf_read(BlockFile& f, uint8_t* buf, size_t count) {
  size_t done = 0;
  bool failed = false;
  while (done < count) {
    if (f.in_pos == f.in_end) {
      if (f.fd < 0) {
        failed = true;
        break;
      }
      long n = platform::read_some(f.fd, f.in.data(), f.in.size());
      if (n <= 0) {
        failed = n < 0;
        f.error = failed ? 1 : 2;
        break;
      }
      f.in_pos = 0;
      f.in_end = static_cast<size_t>(n);
    }
    size_t take = std::min(count - done, f.in_end - f.in_pos);
    std::copy_n(f.in.data() + f.in_pos, take, buf + done);
    f.in_pos += take;
    done += take;
  }
  return done == 0 && failed ? -1 : static_cast<long>(done);
}

long bf_write(BlockFile& f, const uint8_t* buf, size_t count) {
  for (size_t done = 0; done < count;) {
    // A full buffer goes out only when more bytes follow. A write that exactly fills it stays
    // there until the next write, flush or close.
    if (f.out_len == f.out.size() && !bf_flush(f)) return -1;
    size_t take = std::min(count - done, f.out.size() - f.out_len);
    std::copy_n(buf + done, take, f.out.data() + f.out_len);
    f.out_len += take;
    done += take;
  }
  return static_cast<long>(count);
}

// With nothing buffered this succeeds even on a closed file. After a failure the bytes stay
// buffered.
bool bf_flush(BlockFile& f) {
  if (f.out_len && (f.fd < 0 || !platform::write_all(f.fd, f.out.data(), f.out_len))) {
    f.error = 1;
    return false;
  }
  f.out_len = 0;
  return true;
}

bool bf_close(BlockFile& f) {
  if (f.fd < 0) return true;
  // An earlier end of file (2) does not count as a failure. The descriptor is closed even when the
  // flush fails, and the unwritten bytes are dropped.
  bool ok = bf_flush(f) && f.error != 1;
  if (f.owns_fd && ::close(f.fd) != 0) ok = false;
  f.fd = -1;
  f.out_len = 0;
  return ok;
}
