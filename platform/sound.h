// Event sounds: a sound name ("snd_pvn_start") maps to etc/sounds/NAME.wav
// in the support-file directory and is played, without waiting, by aplay
// when that program exists; otherwise nothing happens. Tests install a
// recording player instead.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Plays the named sound asynchronously; never fails, never blocks.
void play_sound(const std::string& name);

// Replaces the player (tests record the names); an empty function restores
// the real one.
using SoundPlayer = std::function<void(const std::string& name)>;
void set_sound_player(SoundPlayer player);

}  // namespace platform
