// Error reporting. A user error prints its message, sounds, and throws
// UserError, which the innermost recovery point (the command-line executor,
// a macro file, a breakpoint's command list) catches: the rest of the
// command line is abandoned and the debugger stays ready. Warnings only
// show a box (standard error in line mode). ErrorBox and FatalError end
// the program: "PVN error - " and the message, no saving.
#pragma once

#include <exception>

// The kernel's one exception type. value 1: a user error (its message has
// been reported already); 2: an interrupt abandoned the command.
class UserError : public std::exception {
 public:
  explicit UserError(int value = 1) : value_(value) {}
  int value() const { return value_; }
  const char* what() const noexcept override { return value_ == 2 ? "interrupt" : "user error"; }

 private:
  int value_;
};

// A null format shows and prints nothing, but still sounds and throws.
[[noreturn]] void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Failures of the host or of files; appends the text of errno when it is
// not 0.
[[noreturn]] void ErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Broken internal invariants and failed table allocations.
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Plays an event sound ("snd_pvn_run") when the setting sound_effects is
// TRUE.
void PlaySnd(const char* name);
