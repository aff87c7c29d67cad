// @(#)extract.cc	0.2
#include "installer/extract.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string_view>

#include "installer/archive/car_machine.h"
#include "installer/archive/car_ops.h"
#include "installer/block_file.h"

namespace {

constexpr size_t kArchiveBuffer = 4096;

// A file being extracted is written under a temporary name beside it and
// takes its own name only when it is whole, so that a failed run leaves
// neither a part of it nor a changed file of that name.
struct Extraction {
  std::string prefix;       // the destination with its '/'
  const ExtractProgress* progress;
  std::string made;         // the last name made by the disk-form step
  std::string target;       // the name of the file being written
  std::string temp;         // its temporary name while it is written

  Extraction(std::string destination, const ExtractProgress* p) : prefix(std::move(destination)), progress(p) {}
  Extraction(const Extraction&) = delete;
  Extraction& operator=(const Extraction&) = delete;
  ~Extraction() { discard(); }

  void discard() {
    if (!temp.empty()) ::unlink(temp.c_str());
    temp.clear();
  }
  // False when the file cannot take its name.
  bool commit() {
    if (temp.empty()) return true;
    bool named = ::rename(temp.c_str(), target.c_str()) == 0;
    if (named) temp.clear();
    discard();
    return named;
  }
};

Extraction& ctx(CarMachine& m) { return *static_cast<Extraction*>(m.context); }

// An archive name may not be absolute nor climb out with "..".
bool stays_inside(std::string_view name) {
  if (name.starts_with('/')) return false;
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// Operations that touch the disk act only on a name the disk-form step
// made inside the destination; anything else ends the run.
void require_made(CarMachine& m) {
  if (m.name.empty() || m.name != ctx(m).made) car_finish(m, kCarOpenWriteFailed);
}

void x_disk_form(CarMachine& m, const uint8_t* p, size_t len) {
  car_op_disk_form(m, p, len);
  if (m.name.empty()) return;  // refused: the status says why
  if (!stays_inside(m.name)) car_finish(m, kCarOpenWriteFailed);
  m.work = m.name;
  if (*ctx(m).progress) (*ctx(m).progress)(m.work);
  std::string full = ctx(m).prefix + m.work;
  car_set_name(m, reinterpret_cast<const uint8_t*>(full.c_str()), full.size() + 1);
  ctx(m).made = m.name;
}

// Closes the open file; the file being written takes its name, unless the
// status tells of a failure, which removes it and ends the run.
void x_close(CarMachine& m, const uint8_t* p, size_t len) {
  car_op_close(m, p, len);
  if (m.status == 0 && !ctx(m).commit()) m.status = kCarOpenWriteFailed;
  if (m.status == 0) return;
  ctx(m).discard();
  car_finish(m, m.status);
}

void x_remove(CarMachine& m, const uint8_t* p, size_t len) {
  require_made(m);
  car_op_remove(m, p, len);
  m.status = 0;
}

void x_make_dir(CarMachine& m, const uint8_t* p, size_t len) {
  require_made(m);
  car_op_make_dir(m, p, len);
  m.status = 0;
}

// Opening another file closes the open one as opcode 23 does.
void close_open_file(CarMachine& m) {
  if (m.open_state == kCarWriting) x_close(m, nullptr, 0);
  car_close_file(m);
}

void x_open_write(CarMachine& m, const uint8_t*, size_t) {
  m.status = 0;
  require_made(m);
  close_open_file(m);
  if (!car_may_write_type(m.file_type)) car_finish(m, kCarBadType);
  Extraction& x = ctx(m);
  size_t slash = m.name.rfind('/') + 1;  // the prefix ends in '/'
  std::string temp = m.name.substr(0, slash) + "." + m.name.substr(slash) + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) car_finish(m, kCarOpenWriteFailed);
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);  // as a file created by its name
  x.temp = temp;
  x.target = m.name;
  tf_adopt_write(m.file, fd, m.file_type);
  m.open_state = kCarWriting;
}

void x_open_read(CarMachine& m, const uint8_t* p, size_t len) {
  require_made(m);
  close_open_file(m);
  car_op_open_read(m, p, len);
}

long stream_read(void* h, uint8_t* buf, size_t n) { return bf_read(*static_cast<BlockFile*>(h), buf, n); }
long stream_write(void* h, const uint8_t* buf, size_t n) { return bf_write(*static_cast<BlockFile*>(h), buf, n); }
// The end-test is the flush: it tells of a failed write, never of the end
// of the archive, which shows as a short header or payload instead.
bool stream_at_end(void* h) { return !bf_flush(*static_cast<BlockFile*>(h)); }

int result_of(uint8_t status, bool closed) {
  switch (status) {
    case kCarOk: return closed ? 0 : -1;
    case kCarBadVersion: return -9;
    case kCarBadSequence: return -7;
    case kCarBadSum: case kCarBadLength: return -3;
    case kCarShortHeader: case kCarShortPayload: return -8;
    case kCarWriteError: return -5;
    case kCarOpenWriteFailed: return -4;
    default: return status;
  }
}

}  // namespace

int Extract(const std::string& archive, const std::string& destination, const ExtractProgress& progress) {
  try {
    Extraction x(destination, &progress);
    if (!x.prefix.ends_with('/')) x.prefix += '/';
    auto file = bf_create(kArchiveBuffer);
    if (!file) return -6;
    if (!bf_open_read(*file, archive)) return -2;
    CarStream stream{file.get(), stream_read, stream_write, stream_at_end};
    auto m = car_create(&x, stream);
    if (!m) {
      bf_close(*file);
      return -6;
    }
    car_reset(*m);
    car_set_handler(*m, kOpClose, x_close);
    car_set_handler(*m, kOpRemove, x_remove);
    car_set_handler(*m, kOpMakeDir, x_make_dir);
    car_set_handler(*m, kOpDiskForm, x_disk_form);
    car_set_handler(*m, kOpOpenWrite, x_open_write);
    car_set_handler(*m, kOpOpenRead, x_open_read);
    try {
      car_run(*m);
    } catch (const CarLeave&) {
    }
    // The finish closed a file still open: it is whole when the run ended well.
    uint8_t status = car_status(*m);
    if (status == kCarOk && !x.commit()) status = kCarOpenWriteFailed;
    bool closed = bf_close(*file);
    return result_of(status, closed);
  } catch (const std::bad_alloc&) {
    return -6;
  }
}
