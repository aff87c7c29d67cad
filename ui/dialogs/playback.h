// Playback (D_PLAYBACK, 103): a command file played back now (Execute) or
// at start-up (Setup stores the choice). The argument is a CommandRecord;
// its command (1204 debugger, 1205 emulator) chooses the kind.
#pragma once

#include <string>

namespace gui {

struct PlaybackKind {
  int command;
  const char* title;
  const char* file_key;
  const char* autostart_key;
  const char* continuous_key;
  int help;
};
// The kind of a command number; the debugger's for any other.
const PlaybackKind& playback_kind(int command);

// The line that plays the file: "<" and the name when continuous, else
// "<<" and the name; a name that a blank, quote, ';' or brace would change
// goes in quoted.
std::string playback_line(const std::string& file, bool continuous);

long playback_dialog_create(void* argument);

}  // namespace gui
