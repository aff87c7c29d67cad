// @(#)product_copy.cc	0.2
#include "installer/product_copy.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "installer/install_console.h"
#include "installer/product_list.h"
#include "platform/explode.h"
#include "platform/files.h"

namespace {

// Brings the product from its diskettes to the destination by walking the fixed step list in
// order. copy_product resolves the source drive once, then for each step either waits for the
// right diskette or makes the subdirectory and copies one file into it. Drive letters are resolved
// through the environment, both for file paths and for volume labels. Failures leave as
// InstallAbort, and files already copied stay in place.
constexpr size_t kCopyBlock = 0x4800;
// A file starting with these two bytes is expanded while it is copied; any other file, or one
// shorter than two bytes, is copied unchanged.
constexpr unsigned char kCompressed[2] = {0x00, 0x06};

// The host path of `path` ("a:/..."), or an invalid-drive abort.
std::string host_path(const std::string& path) {
  // Needs at least a letter and a colon in path. With drive a mapped to "/mnt/a", "a:/dir/"
  // becomes "/mnt/a/dir/", and "a:dir/" gives the same.
  auto dir = drive_directory(path[0]);
  if (!dir) throw InstallAbort{kAbortDrive};
  std::string rest = path.substr(2);
  return *dir + "/" + (rest.starts_with('/') ? rest.substr(1) : rest);
}

// Returns nullopt when the drive is unmapped or the label file cannot be opened or is empty. A
// blank first line is a label, the empty string, which simply fails to match.
std::optional<std::string> volume_label(char drive) {
  auto dir = drive_directory(drive);
  if (!dir) return std::nullopt;
  std::ifstream f(*dir + "/" + kLabelFile);
  std::string label;
  if (!f || !std::getline(f, label)) return std::nullopt;
  if (!label.empty() && label.back() == '\r') label.pop_back();
  return label;
}

// Returns only once the label equals the order code, a dash and the number, for example
// "VL7120-2". End of input at the prompt aborts, which is also the way out for an operator without
// the right diskette.
void insert_diskette(int k, const std::string& source) {
  std::string expected = std::string(kOrderCode) + "-" + std::to_string(k);
  verbose("volume expected: " + expected + " \n");
  std::string prompt = "Please insert diskette " + std::to_string(k) + " in drive " + source.substr(0, 1) +
                       ": and hit RETURN";
  std::string answer;
  if (!ask(prompt, answer)) throw InstallAbort{kAbortOperator};
  auto found = volume_label(source[0]);
  // A label that cannot be read aborts only on this first try; after a wrong diskette, the loop
  // below asks again instead.
  if (!found) throw InstallAbort{kAbortVolume};
  verbose("volume found: " + *found + " \n");
  while (*found != expected) {
    say("Sorry this is the wrong disk\n");
    do {
      if (!ask(prompt, answer)) throw InstallAbort{kAbortOperator};
      found = volume_label(source[0]);
    } while (!found);  // a failed read simply asks again
    verbose("volume found: " + *found + " \n");
  }
}

// Closes both files on every way out.
struct FilePair {
  // -1 marks a descriptor that is not open, or that the destructor must no longer close.
  int in = -1, out = -1;
  ~FilePair() {
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
  }
};

void copy_file(const std::string& from_name, const std::string& from, const std::string& to) {
  FilePair f;
  f.in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (f.in < 0) throw InstallAbort{kAbortRead};
  uint8_t head[2];
  long got = 0, k = 1;
  while (got < 2 && (k = platform::read_some(f.in, head + got, 2 - got)) > 0) got += k;
  // Rewinds so that the two bytes just examined are read again: they belong to the data in both
  // branches below.
  if (k < 0 || ::lseek(f.in, 0, SEEK_SET) != 0) throw InstallAbort{kAbortRead};
  bool compressed = got == 2 && head[0] == kCompressed[0] && head[1] == kCompressed[1];
  verbose((compressed ? "copying and unzipping " : "copying ") + from_name + " to " + to + "\n");
  f.out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (f.out < 0) throw InstallAbort{kAbortWrite};

  if (compressed) {
    bool read_failed = false, write_failed = false;
    int result = platform::explode(
        [&](uint8_t* buf, size_t n) -> size_t {
          long k = platform::read_some(f.in, buf, n);
          if (k < 0) read_failed = true;
          // The reader can only report a byte count, so an error looks like end of input to
          // explode; read_failed keeps the two apart.
          return k > 0 ? static_cast<size_t>(k) : 0;
        },
        [&](const uint8_t* buf, size_t n) { return !(write_failed = !platform::write_all(f.out, buf, n)); });
    // The callbacks' own failures come first: a stream cut by a failing
    // disk is a read error, not a wrong format.
    if (write_failed) throw InstallAbort{kAbortWrite};
    if (read_failed) throw InstallAbort{kAbortRead};
    if (result != platform::kExplodeOk) throw InstallAbort{kAbortExplode, result};
  } else {
    std::vector<uint8_t> block(kCopyBlock);
    for (long k; (k = platform::read_some(f.in, block.data(), block.size())) != 0;) {
      if (k < 0) throw InstallAbort{kAbortRead};
      if (!platform::write_all(f.out, block.data(), static_cast<size_t>(k))) throw InstallAbort{kAbortWrite};
    }
  }
  // Ownership is taken from the pair first so the destructor cannot close the descriptor twice.
  // The explicit close is checked because some write errors show up only there.
  int out = f.out;
  f.out = -1;
  if (::close(out) != 0) throw InstallAbort{kAbortWrite};
}

}  // namespace

// The letter's case does not matter: both 'a' and 'A' look up TARN_DRIVE_A. A variable set to
// nothing counts as unmapped.
std::optional<std::string> drive_directory(char letter) {
  std::string name = kDriveVariable;
  name += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const char* dir = std::getenv(name.c_str());
  if (!dir || !*dir) return std::nullopt;
  return std::string(dir);
}

// Works down from the top, one component at a time. "/d251/bin/./" checks "/d251/" and then
// "/d251/bin/"; empty and "." parts are skipped. Existing directories are accepted, so repeated
// calls for the same path do no harm.
void make_directories(const std::string& path) {
  std::string so_far = path.starts_with('/') ? "/" : "";
  for (size_t start = 0; start < path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    so_far += part + "/";
    struct stat st;
    if (::stat(so_far.c_str(), &st) != 0) {
      if (errno != ENOENT) throw InstallAbort{kAbortSystem};
      if (::mkdir(so_far.c_str(), 0777) != 0) throw InstallAbort{kAbortDirectory};
      // The second stat fills st for the new directory, which the type test below reads.
      if (::stat(so_far.c_str(), &st) != 0) throw InstallAbort{kAbortSystem};
    }
    // For a directory, X_OK is the right to pass through it, which is needed to reach anything
    // inside.
    if (!S_ISDIR(st.st_mode) || ::access(so_far.c_str(), X_OK) != 0) throw InstallAbort{kAbortSystem};
  }
}

std::vector<std::string> copy_product(const std::string& source, const std::string& destination) {
  // Done before the loop so that an unmapped drive aborts before any file is copied.
  std::string from_root = host_path(source);
  std::vector<std::string> archives;
  for (const auto& step : product_steps()) {
    if (step.diskette) {
      insert_diskette(step.diskette, source);
      continue;
    }
    std::string rel = std::string(step.subdir) + std::string(step.name);
    make_directories(destination + std::string(step.subdir));
    std::string to = destination + rel;
    // The first name is the operator's view, used in the progress line; the second is the host
    // path that is opened.
    copy_file(source + rel, from_root + rel, to);
    if (step.name.ends_with(".car")) archives.push_back(to);
  }
  return archives;
}
