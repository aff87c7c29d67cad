// Simulated I/O Setup (D_SIOCFG, 150): the set-up of the eight simulated
// I/O streams (device, format, direction, prompt), kept per stream in the
// settings sio_<n>_file, sio_<n>_direction, sio_<n>_format and
// sio_<n>_prompt; OK activates and deactivates streams by sio command
// lines. The record of each stream and the lines OK runs are plain data
// here, the dialog shows and edits them.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace gui {

constexpr int kSioStreams = 8;

// What the dialog knows of one stream.
enum : unsigned {
  kSioWasActive = 1,   // open when the dialog opened
  kSioDeactivate = 2,  // Deactivate was pressed
  kSioActivate = 4,    // activation requested
  kSioEdited = 8,      // the fields below were stored from the dialog
};
struct SioStreamSetup {
  unsigned state = 0;
  std::string prompt, direction, format, file;  // direction "i"/"o", format "c"/"x"/"o", file or "screen"
  std::string address, length;                  // shown only
  // Open and staying open; shown as active also while activation waits.
  bool in_use() const { return (state & kSioWasActive) && !(state & kSioDeactivate); }
  bool shown_active() const { return in_use() || (state & kSioActivate); }
};
using SioSetupTable = std::array<SioStreamSetup, kSioStreams>;

// The stream list's line: "   n", a "*" in front for a stream shown active.
std::string sio_list_line(int n, const SioStreamSetup& s);

// The settings OK defines for every stream whose fields were stored.
std::vector<std::pair<std::string, std::string>> sio_setup_settings(const SioSetupTable& table);

// The command lines OK runs, stream by stream: "n sio d" for a stream that
// was open and is deactivated (run as a user line), then for a requested
// activation "n sio DIR FILE /FMT" and, for input, `n sio p "PROMPT"`. A
// file name that would change the line is quoted; a prompt's '"' and '\'
// get a backslash.
struct SioLine {
  bool user_line;  // through ExecUserLine, else run_command_line
  std::string text;
  bool operator==(const SioLine&) const = default;
};
std::vector<SioLine> sio_setup_lines(const SioSetupTable& table);

// Whether a stream's file can be used without touching it: an input file
// opens for reading; an output file is writable when it exists, else its
// directory is.
bool sio_file_usable(const std::string& name, bool input);

// The dialog; the argument is the opener's SioSetupRequest.
long sio_setup_dialog_create(void* argument);

}  // namespace gui
