// Playback of command files in line mode: '<' plays a file continuously,
// '<<' line by line (each line is shown and runs when Enter is pressed;
// anything else typed ends the playback and runs instead). A playback file
// may start another; the innermost file plays first, up to 16 deep.
#pragma once

constexpr int kMaxPlaybackDepth = 16;

// Opens the file on top of the playback stack. "Playback file '%s' does
// not exist", "Playback file '%s' is empty" and the depth limit are user
// errors.
void StartPlayback(const char* file, bool continuous);
bool PlaybackActive();
// The next line of the innermost file (files at their end are closed);
// false when no playback is left.
bool NextPlaybackLine(char* buffer, int size);
// The next line of the innermost file without waiting for Enter: the
// command window plays single-step lines itself. `continuous` tells how
// that file plays; false when no playback is left.
bool TakePlaybackLine(char* buffer, int size, bool* continuous);
// Ends every playback in progress (after an error or at exit).
void EndPlayback();
// Turns continuous playback into single-step playback (an interrupt);
// false when none was continuous.
bool SetPlaybackSingleStep();
