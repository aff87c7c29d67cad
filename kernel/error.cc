#include "kernel/error.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kernel/host.h"
#include "kernel/output.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "platform/sound.h"
#include "ui/ui.h"

namespace {

constexpr size_t kBoxBuffer = 2048;
char message_box[kBoxBuffer];  // ReportError, ReportWarning
char error_box[kBoxBuffer];    // ErrorBox, FatalError

void FormatInto(char* buffer, const char* format, va_list args) {
  std::vsnprintf(buffer, kBoxBuffer, format, args);
}

// The system-error sound and "PVN error - " with the message, when given.
void StartErrorBox(const char* format, va_list args) {
  PlaySnd("snd_pvn_syserror");
  std::snprintf(error_box, kBoxBuffer, "PVN error - ");
  size_t used = std::strlen(error_box);
  if (format && *format) std::vsnprintf(error_box + used, kBoxBuffer - used, format, args);
}

void AppendBoxText(const char* text) {
  size_t used = std::strlen(error_box);
  std::snprintf(error_box + used, kBoxBuffer - used, "%s", text);
}

}  // namespace

void PlaySnd(const char* name) {
  if (GetResBool("sound_effects")) platform::play_sound(name);
}

void ReportError(const char* format, ...) {
  va_list args;
  // In line mode the message below is the only report: the box would
  // repeat it.
  if (!vfBoxSuppress && format && !vfWindowOutput && vfWindowMode) {
    va_start(args, format);
    FormatInto(message_box, format, args);
    va_end(args);
    ui_post_error(message_box);
  }
  if (!vfMonitorDisplay) vfWindowOutput = 0;
  if (!vfBoxSuppress && format) {
    va_start(args, format);
    CmdVPrintf(format, args);
    va_end(args);
    CmdPrintf("\n");
  }
  PlaySnd("snd_pvn_uerror");
  throw UserError(1);
}

void ReportWarning(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  FormatInto(message_box, format, args);
  va_end(args);
  ui_post_error(message_box);
}

void ErrorBox(const char* format, ...) {
  int error = errno;
  va_list args;
  va_start(args, format);
  StartErrorBox(format, args);
  va_end(args);
  // errno holds the host's numbers, so the host names them: ErrnoText's
  // table follows another system's numbering.
  if (error != 0) {
    AppendBoxText("\n");
    AppendBoxText(std::strerror(error));
  }
  ui_post_fatal(error_box);
}

void FatalError(const char* format, ...) {
  static bool once = false;
  va_list args;
  va_start(args, format);
  StartErrorBox(format, args);
  va_end(args);
  // The teardown runs once: a fatal error raised while tearing down shows
  // its box without repeating it.
  if (!once) {
    once = true;
    DropTargetAndWindows();
  }
  ui_post_fatal(error_box);
}
