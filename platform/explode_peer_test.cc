// Differential test of the explode decoder: StormLib's implode makes the
// streams, our decoder must give the data back, and libdynamite's explode
// must agree on the binary-mode ones.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/explode.h"

#ifdef TARN_HAVE_IMPLODE_PEERS
extern "C" {
#include <libdynamite.h>
}
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// StormLib's PKWARE-compatible compressor (it ships no header for it).
extern "C" unsigned int implode(unsigned int (*read_buf)(char* buf, unsigned int* size, void* param),
                                void (*write_buf)(char* buf, unsigned int* size, void* param),
                                char* work_buf, void* param, unsigned int* type, unsigned int* dsize);
#endif

namespace {

#ifdef TARN_HAVE_IMPLODE_PEERS

// State behind the C callbacks, which get it through their void pointer: input is taken from pos
// on, output is appended to out.
struct Pipe {
  const std::string* in;
  size_t pos = 0;
  std::string out;
};

std::string storm_implode(const std::string& data, unsigned type, unsigned dsize) {
  Pipe p{&data, 0, {}};
  // The compressor is not told the size of its work area, so the caller has to make it large
  // enough.
  std::vector<char> work(1 << 16);
  auto rd = [](char* buf, unsigned int* size, void* param) -> unsigned int {
    auto& p = *static_cast<Pipe*>(param);
    // At the end of the data this gives 0, which tells the compressor that the input is over.
    size_t n = std::min<size_t>(*size, p.in->size() - p.pos);
    std::copy_n(p.in->data() + p.pos, n, buf);
    p.pos += n;
    return static_cast<unsigned>(n);
  };
  auto wr = [](char* buf, unsigned int* size, void* param) {
    static_cast<Pipe*>(param)->out.append(buf, *size);
  };
  // ASSERT_EQ cannot be used in a function that returns a value, so a failure is recorded and the
  // test goes on.
  EXPECT_EQ(implode(rd, wr, work.data(), &p, &type, &dsize), 0u);
  return p.out;
}

std::string ours(const std::string& stream, int& code) {
  size_t pos = 0;
  std::string out;
  code = platform::explode(
      [&](uint8_t* buf, size_t size) {
        // Once the stream is used up this returns 0; if the end code has not been seen by then,
        // explode gives kExplodeAbort.
        size_t n = std::min(size, stream.size() - pos);
        std::copy_n(stream.data() + pos, n, buf);
        pos += n;
        return n;
      },
      [&](const uint8_t* buf, size_t size) {
        out.append(reinterpret_cast<const char*>(buf), size);
        return true;
      });
  return out;
}

// libdynamite in a child process with a time cap: it does not stop on
// every bad input by itself.
bool dynamite(const std::string& stream, std::string& out) {
  // The child works on its own copy of memory, so its output has to come back through a pipe.
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // SIGALRM is not handled, so it kills the child after 20 seconds and the parent returns false.
    alarm(20);
    Pipe p{&stream, 0, {}};
    auto rd = [](void* buf, size_t size, void* cookie) -> size_t {
      auto& p = *static_cast<Pipe*>(cookie);
      size_t n = std::min(size, p.in->size() - p.pos);
      std::copy_n(p.in->data() + p.pos, n, static_cast<char*>(buf));
      p.pos += n;
      return n;
    };
    auto wr = [](void* buf, size_t size, void* cookie) -> size_t {
      static_cast<Pipe*>(cookie)->out.append(static_cast<char*>(buf), size);
      return size;
    };
    // _exit skips the exit handlers and stdio buffers inherited from the test process, which would
    // otherwise run or be written twice.
    if (dynamite_explode(rd, wr, &p) != DYNAMITE_SUCCESS) _exit(1);
    for (size_t done = 0; done < p.out.size();) {
      // A write to a pipe may take only part of the data, so the loop goes on from where it
      // stopped.
      ssize_t n = write(fds[1], p.out.data() + done, p.out.size() - done);
      if (n <= 0) _exit(2);
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  // While the parent holds a write end itself, its read loop would never see end of file.
  close(fds[1]);
  char buf[65536];
  // The pipe is drained before waitpid: a child with more output than the pipe holds blocks in
  // write, and waiting first would leave both stuck.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has not exited normally, so a timeout or crash counts as failure
  // like a nonzero status.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same seed gives the same bytes on each run. Text is built from whole words and may overshoot
// n, hence the resize at the end.
std::string sample(size_t n, bool text, unsigned seed) {
  std::mt19937 gen(seed);
  static const char kWords[][8] = {"mov ", "a,", "r0", "\n", "; ", "loop", "  ", "djnz ", "0x", "ff"};
  std::string s;
  while (s.size() < n) {
    if (text) s += kWords[gen() % 10];
    else s += static_cast<char>(gen() % 4 ? gen() : gen() % 8);  // some runs of small bytes
  }
  s.resize(n);
  return s;
}

TEST(ExplodePeer, StormLibStreamsComeBackAndLibdynamiteAgrees) {
  unsigned seed = 7;
  // 0 gives a stream without data, 300 stays inside one 4096-byte window, and the sizes from 5000
  // up make the decoder's window wrap.
  for (size_t size : {0, 1, 300, 5000, 40000, 100000})
    for (bool text : {true, false})
      for (unsigned type : {0u, 1u})
        for (unsigned dsize : {1024u, 2048u, 4096u}) {
          // Each combination gets its own seed, from 8 on, so a failing case has the same data
          // when run again.
          std::string data = sample(size, text, ++seed);
          std::string stream = storm_implode(data, type, dsize);
          SCOPED_TRACE(testing::Message() << "size " << size << " text " << text << " type " << type
                                          << " dictionary " << dsize);
          int code;
          EXPECT_EQ(ours(stream, code), data);
          EXPECT_EQ(code, platform::kExplodeOk);
          if (type == 0) {
            std::string theirs;
            EXPECT_TRUE(dynamite(stream, theirs));
            EXPECT_EQ(theirs, data);
          }
        }
}

#else

// Has the name of the real test, so a build without the peers reports it as skipped instead of
// lacking it.
TEST(ExplodePeer, StormLibStreamsComeBackAndLibdynamiteAgrees) {
  GTEST_SKIP() << "StormLib or libdynamite is not installed";
}

#endif

}  // namespace
