// Simulated I/O streams: the target's run-time calls `_simi` (input) and
// `_simo` (output), whose parameters `stream`, `port` (the buffer) and
// `len` describe a request, served from and to files and the terminal.
// The debugger keeps an internal breakpoint (kind 12) at the entry of each
// procedure while a stream of its direction is open; the stop handling
// serves the request there (DoSio) and lets the program go on.
//
// Up to eight streams, numbered 0-7, each input or output, a file or the
// screen (standard output; input reads a line from standard input after
// the stream's prompt), raw or in a format: c (text lines: CR, LF and
// their pairs end lines, control characters print as blanks), x (bytes as
// "%02x "), o (bytes as "%03o "). A stream keeps the buffer address and
// length of its first request until the program is loaded again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The stream operations of the sio command; their refusals are user
// errors. format is 'c', 'x', 'o' or 0.
void SioOpen(long n, const std::string& name, bool input, char format);
void SioClose(long n);
void SioSetPrompt(long n, const std::string& text);
void SioList();
// When the program's record goes: every stream is closed.
void SioDeleteAll();
// After the program was loaded again: pending requests and end-of-file
// marks go, and the internal breakpoints are planted afresh; the streams
// of a direction whose procedure is gone are closed.
void SioReinstall();

// For the stream windows and the set-up dialog: 1 when stream n is open.
int SioActive(long n);
int SioPromptMax();
// The texts of stream n's set-up (file name or "screen", "i" or "o",
// format "c", "x" or "o", the prompt, and with a pending request its
// address and length); 1 when the stream does not exist.
int SioGetSetup(long n, std::string* name, std::string* direction, std::string* format,
                std::string* prompt, std::string* address, std::string* length);

// Whether pc is the entry of _simi or _simo while its breakpoint is set.
bool SioBreakAt(uint32_t pc);
// Serves the request of the call whose entry the program stopped at.
// Problems are reported in the command window; the program goes on.
void DoSio(uint32_t pc);
// Moves one piece of text between stream n and its file or the terminal:
// input fills buffer (at most length - 1 characters and a NUL), output
// writes the NUL-ended text in buffer. 0 done, -1 nothing read.
int SioTransfer(long n, char* buffer, int length);
// Bytes to the text of a format, or (parse) the text back to bytes: x
// items "%02x " of 3 characters, o "%03o " of 4, c "\%03d" of 4; printing
// c copies the characters with control characters other than NUL as
// blanks. Parsing reads at most the items that n characters hold and gives
// that many bytes, 0 where no item converted.
std::string SioConvert(std::string_view in, int n, char format, bool parse);
