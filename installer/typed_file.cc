// @(#)typed_file.cc	0.2
#include "installer/typed_file.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"

namespace {

// Opens, reads and writes files that carry a type, guessing the type from the first bytes when the
// caller gives none. The bytes read for the guess wait in the ahead buffer, and tf_read hands them
// out before going back to the descriptor. For some text types, reading turns newlines into NULs
// and writing reverses it, unless translate is set. Every open or adopt first closes what the
// TypedFile held.
constexpr size_t kDetectSize = 1024;
// Both values act as markers in the table, so a pattern cannot ask for a literal 0xFF or 0xFE
// byte.
constexpr uint8_t kAny = 0xFF, kEnd = 0xFE;

// Magic rows: a byte pattern (kAny matches any byte), kEnd, then the type.
// Type 0 keeps the text verdict; 1 becomes 2 for text without newlines.
constexpr uint8_t kMagic[] = {
    0x7F, 'E', 'L', 'F', kEnd, kTypeExecutable,  // ELF program
    'M', 'Z', kEnd, kTypeExecutable,             // DOS program
    0xE0, kAny, kEnd, kTypeObject,               // IEEE-695 module begin
    '#', '!', kEnd, kTypeText,                   // script
};

// Object module header of a text object: byte 1 below 2, this tag in bytes
// 2..6, a length byte 1..31 and that many name characters.
constexpr char kModuleTag[] = "VLOBJ";
// Also keeps the name check in bounds: the longest name ends at byte 8 + 31 = 39, below 48.
constexpr size_t kModuleMin = 48;

bool ends_with_obj(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view tail = name.substr(name.size() - 4);
  return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'o' &&
         std::tolower(static_cast<unsigned char>(tail[2])) == 'b' &&
         std::tolower(static_cast<unsigned char>(tail[3])) == 'j';
}

// For a module named "main", byte 7 is 4 and bytes 8 to 11 hold the name. The size test must come
// first, as the others index d without checking.
bool is_module_header(const uint8_t* d, size_t n) {
  if (n < kModuleMin || d[1] >= 2) return false;
  if (!std::equal(kModuleTag, kModuleTag + 5, d + 2)) return false;
  size_t len = d[7];
  if (len < 1 || len > 31) return false;
  return std::all_of(d + 8, d + 8 + len, [](uint8_t c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

int open_name(const std::string& name, int flags, bool& owns) {
  // The name "-" stands for a standard stream, output when flags include O_WRONLY and input
  // otherwise. It is not owned, so tf_close leaves it open.
  owns = name != "-";
  if (!owns) return (flags & O_WRONLY) ? STDOUT_FILENO : STDIN_FILENO;
  return ::open(name.c_str(), flags | O_CLOEXEC, 0666);
}

}  // namespace

// Forms a verdict from the NULs and newlines, then lets the first matching magic row override it.
// "#!/bin/sh" with a newline gives kTypeText. Empty data matches no row and is plain text without
// lines.
uint8_t tf_detect(const uint8_t* data, size_t size, std::string_view name) {
  bool nul = std::find(data, data + size, 0) != data + size;
  bool newline = std::find(data, data + size, '\n') != data + size;
  uint8_t verdict = nul ? kTypeBinary : newline ? kTypeTextLines : kTypeTextPlain;

  for (size_t row = 0; row < sizeof kMagic;) {
    size_t end = row;
    while (kMagic[end] != kEnd) ++end;
    size_t len = end - row;
    uint8_t type = kMagic[end + 1];
    // A pattern longer than the data cannot match, which also keeps the comparison inside the
    // data.
    bool match = len <= size;
    for (size_t i = 0; match && i < len; ++i) match = kMagic[row + i] == kAny || kMagic[row + i] == data[i];
    if (match) {
      if (type == 0) return verdict;
      if (type == kTypeText && verdict == kTypeTextPlain) return kTypeBinary;
      // The name outranks the magic here: a file starting with "MZ" but called "X.OBJ" is an
      // object.
      if (type == kTypeExecutable && ends_with_obj(name)) return kTypeObject;
      return type;
    }
    // Steps over the kEnd marker and the type byte to the start of the next row.
    row = end + 2;
  }
  if (!nul && is_module_header(data, size)) return kTypeObjectModule;
  return verdict;
}

// A nonzero type is taken as given and nothing is read ahead. With type 0, a read error during
// detection closes the file and returns false.
bool tf_open_read(TypedFile& f, const std::string& name, uint8_t type) {
  tf_close(f);
  bool owns;
  int fd = open_name(name, O_RDONLY, owns);
  if (fd < 0) return false;
  f.fd = fd;
  f.owns_fd = owns;
  f.error = 0;
  f.ahead.clear();
  f.ahead_pos = 0;
  if (type == 0) {
    // The bytes looked at stay ahead of the next read, so nothing needs to
    // seek (standard input cannot).
    f.ahead.resize(kDetectSize);
    size_t got = 0;
    // One read may return less than asked, notably from a pipe, so the loop goes on until the
    // buffer is full or the input ends.
    while (got < kDetectSize) {
      long n = platform::read_some(fd, f.ahead.data() + got, kDetectSize - got);
      if (n < 0) {
        tf_close(f);
        return false;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    f.ahead.resize(got);
    type = tf_detect(f.ahead.data(), got, name);
  }
  f.type = type;
  return true;
}

bool tf_open_write(TypedFile& f, const std::string& name, uint8_t type) {
  tf_close(f);
  bool owns;
  int fd = open_name(name, O_WRONLY | O_CREAT | O_TRUNC, owns);
  if (fd < 0) return false;
  f.fd = fd;
  f.owns_fd = owns;
  f.error = 0;
  f.type = type;
  return true;
}

// Takes over fd: tf_close will close it, so the caller must not.
void tf_adopt_write(TypedFile& f, int fd, uint8_t type) {
  tf_close(f);
  f.fd = fd;
  f.owns_fd = true;
  f.error = 0;
  f.type = type;
}

long tf_read(TypedFile& f, uint8_t* buf, size_t count) {
  if (f.fd < 0) return -1;
  long n;
  if (f.ahead_pos < f.ahead.size()) {
    // May return less than count although more input follows. With 1024 bytes ahead, two reads of
    // 1000 return 1000 and then 24, so a short count does not mean the end.
    n = static_cast<long>(std::min(count, f.ahead.size() - f.ahead_pos));
    std::copy_n(f.ahead.data() + f.ahead_pos, n, buf);
    f.ahead_pos += static_cast<size_t>(n);
  } else {
    n = platform::read_some(f.fd, buf, count);
    // error tells the two apart: 1 is a failed read, 2 the end of input.
    if (n <= 0) f.error = n < 0 ? 1 : 2;
  }
  if (n > 0 && f.translate == 0 && (f.type == kTypeTextLines || f.type == kTypeTextOther))
    std::replace(buf, buf + n, uint8_t('\n'), uint8_t(0));
  return n;
}

long tf_write(TypedFile& f, const uint8_t* buf, size_t count) {
  if (f.fd < 0) return -1;
  std::vector<uint8_t> text;
  if (f.translate == 0 && (f.type == kTypeTextLines || f.type == kTypeTextOther)) {
    // The caller's buffer is const, so the NULs are turned back into newlines in a copy.
    text.assign(buf, buf + count);
    std::replace(text.begin(), text.end(), uint8_t(0), uint8_t('\n'));
    buf = text.data();
  }
  if (!platform::write_all(f.fd, buf, count)) {
    f.error = 1;
    return -1;
  }
  return static_cast<long>(count);
}

// Closing an unopened file succeeds, so a repeated call is harmless. The descriptor is forgotten
// even when close fails, while type and error keep their values for the caller to inspect.
bool tf_close(TypedFile& f) {
  if (f.fd < 0) return true;
  bool ok = !f.owns_fd || ::close(f.fd) == 0;
  f.fd = -1;
  f.ahead.clear();
  f.ahead_pos = 0;
  return ok;
}
