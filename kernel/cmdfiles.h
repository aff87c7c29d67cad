// The files that copy the command language's traffic: the output file
// (everything printed, '>>'), the record file (every executed line, '>'),
// the log file (target communication, '>&'); their status display, the
// information command, and the line reader for the console and for
// command files.
#pragma once

#include <cstdio>
#include <string>

struct CopyFile {
  FILE* stream = nullptr;
  std::string name;        // at most 49 characters are kept
  bool recording = false;  // the file's recording flag
};

extern CopyFile vOutputFile;  // output recording
extern CopyFile vRecordFile;  // command recording
extern CopyFile vLogFile;     // target communication recording

// Each closes its file first ("Closing ... file: \"%s\"\n" unless quiet);
// a null or empty name ends there. Otherwise opens the file for writing
// (created or truncated; failure is the user error "Can't open %s as ...
// file"), announces it when an old one was closed, and sets the flag.
FILE* OpenOutputFile(const char* name);
FILE* OpenRecordFile(const char* name);
FILE* OpenLogFile(const char* name);

// Copies a text (and a newline) into the file while it records. A failed
// write is reported with the file's name and ends the recording.
void CopyText(CopyFile& f, const char* text, bool newline);
// At exit: closes the three files; a failed write or close is reported.
void CloseCopyFiles();

void ShowRecording();
void ShowInformation();

// Reads one command line of at most size - 1 characters into buffer, from
// stream, or from the console (printing the prompt) when stream is null;
// the rest of a longer line is dropped. A line ending in a backslash goes
// on with the next line (a doubled backslash leaves one). Clears the quiet
// flag. Returns false at end of input with nothing read.
bool ReadCommandLine(const char* prompt, char* buffer, int size, FILE* stream);
