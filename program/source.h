// The program's source text: the source file of a module is found through
// the source-directory list, opened once it becomes current, indexed by
// line (one file offset per line) and read, printed and searched by line
// number. One source stream is open at a time, the current file's.
#pragma once

#include <cstdint>
#include <string>

// "Source directories - search order", one numbered line per directory
// and a last one for the current directory ".".
void ListSourceDirs();

// The name under which a recorded source name opens as a regular file;
// empty, with the message "NAME: REASON" for the first name tried (or the
// first that failed for another reason than its absence).
std::string FindSourceFile(const std::string& name, std::string* message);

// Makes the file current with its first procedure and opens its source
// (a file with line records only); the first time it also checks the
// source's age against the absolute file and indexes its lines. A source
// that is not found is reported once per file, and looked for again only
// when retry is set (the commands that show source; not every stop).
// True when the source is open.
bool SelectSourceFile(long ifd, bool retry = true);

// The procedure or file of that name, the current one first; -1 when none.
long IpdFName(const char* name);
long IfdFName(const char* name);

// Line n of the current file, at most 1023 characters and a newline (a
// carriage return before it a blank); empty without a current source.
std::string GetSrcLine(long n);

// The line count of the current file's source, 0 when none is open.
long SourceLineCount();

// Prints count lines from first of the current file, each numbered
// ("%3ld:") and with its address ("(%s):") when asked; the current line
// becomes the last one printed. "Address outside range of known
// addresses" without a current source.
void PrintLine(long first, long count, bool number, bool address);

// Line n of file ifd as PrintLine numbers it, without its newline;
// "No Source File" when its source cannot be opened.
std::string SourceLineText(long ifd, long n);

// Searches the current file forward (or backward) from the line after
// (before) the current one, wrapping round to it; the matching line
// becomes current and is printed. "No Match - TEXT" when none holds it.
void Find(const char* text, bool backwards);

// A line number typed alone: the listing position of the current file.
void SetListingLine(long n);
