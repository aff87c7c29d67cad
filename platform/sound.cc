#include "platform/sound.h"

#include "platform/files.h"
#include "platform/process.h"

namespace platform {

static SoundPlayer& player() {
  static SoundPlayer p;
  return p;
}

void set_sound_player(SoundPlayer p) { player() = std::move(p); }

void play_sound(const std::string& name) {
  if (player()) {
    player()(name);
    return;
  }
  std::string file = support_dir() + "sounds/" + name + ".wav";
  if (!file_exists(file)) return;
  static const std::string aplay = find_on_path("aplay");
  if (aplay.empty()) return;
  // The shell leaves aplay running in the background and returns at once,
  // so no child is left for us to reap; the file name travels as $1.
  run_program({"/bin/sh", "-c", "\"$0\" -q \"$1\" >/dev/null 2>&1 &", aplay, file});
}

}  // namespace platform
