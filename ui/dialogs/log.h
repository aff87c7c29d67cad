// Log (D_LOG, 106): starts, stops, suspends and resumes one of the
// kernel's three copy files, or only stores its name (Setup). The argument
// is a CommandRecord; its command chooses the kind: 1215 the record file
// ('>'), 1217 the command input/output log ('>>'), 1004 the emulator I/O
// log ('>&').
#pragma once

#include <string>

struct CopyFile;

namespace gui {

struct LogKind {
  int command;
  const char* title;
  const char* file_key;
  const char* autostart_key;
  const char* box_title;
  const char* type;
  const char* start;  // the command word; stop, suspend, resume add c, f, t
  int help;
  CopyFile* file;
};
// The kind of a command number; the record file's for any other.
const LogKind& log_kind(int command);

// The start line: the kind's word followed directly by the name (quoted
// when it would change the line, or when it is c, t or f).
std::string log_start_line(const LogKind& kind, const std::string& file);

long log_dialog_create(void* argument);

}  // namespace gui
