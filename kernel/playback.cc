#include "kernel/playback.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/cmdfiles.h"
#include "kernel/error.h"
#include "kernel/output.h"
#include "platform/files.h"

namespace {

struct PlaybackFile {
  FILE* stream;
  std::string name;
  bool continuous;
  // The file's size when the playback started: lines written to it since
  // (it may be the open record or output file) are not played, or its own
  // echo would feed the playback for ever.
  long end;
};

std::vector<PlaybackFile> stack;

}  // namespace

void StartPlayback(const char* file, bool continuous) {
  if (!file || !*file || !platform::is_regular_file(file)) ReportError("Playback file '%s' does not exist", file ? file : "");
  if (static_cast<int>(stack.size()) >= kMaxPlaybackDepth)
    ReportError("Playback file '%s' not started: playback files nest at most %d deep", file, kMaxPlaybackDepth);
  // What has been recorded so far is part of the file.
  std::fflush(nullptr);
  FILE* f = std::fopen(file, "r");
  if (!f) ReportError("Playback file '%s' does not exist", file);
  long end = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
  std::rewind(f);
  if (end <= 0) {
    std::fclose(f);
    ReportError("Playback file '%s' is empty", file);
  }
  stack.push_back({f, file, continuous, end});
}

bool PlaybackActive() { return !stack.empty(); }

bool TakePlaybackLine(char* buffer, int size, bool* continuous) {
  while (!stack.empty()) {
    PlaybackFile& top = stack.back();
    if (std::ftell(top.stream) >= top.end || !ReadCommandLine(nullptr, buffer, size, top.stream)) {
      std::fclose(top.stream);
      stack.pop_back();
      continue;
    }
    if (continuous) *continuous = top.continuous;
    return true;
  }
  return false;
}

bool NextPlaybackLine(char* buffer, int size) {
  bool continuous = true;
  if (!TakePlaybackLine(buffer, size, &continuous)) return false;
  if (continuous) return true;
  // Single step: the line waits for Enter.
  MsgPrintf("%s ", buffer);
  std::fflush(stdout);
  std::vector<char> typed(static_cast<size_t>(size));
  if (!ReadCommandLine(nullptr, typed.data(), size, stdin)) {
    EndPlayback();
    return false;
  }
  if (typed[0] != '\0') {
    EndPlayback();
    std::memcpy(buffer, typed.data(), static_cast<size_t>(size));
  }
  return true;
}

void EndPlayback() {
  for (PlaybackFile& f : stack) std::fclose(f.stream);
  stack.clear();
}

bool SetPlaybackSingleStep() {
  bool any = false;
  for (PlaybackFile& f : stack) {
    any = any || f.continuous;
    f.continuous = false;
  }
  return any;
}
