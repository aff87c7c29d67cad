// The IEEE-695 absolute-file reader: finds the parts of the file from its
// header, turns the debug part into the symbol tables of a per-program
// record in two passes over the same records (pass 2 counts, pass 3
// fills), and serves the image-load part record by record for download.
// Records come from the scanner (program/ieee_scan.h).
#pragma once

#include <cstdint>
#include <cstdio>

struct Process;

// Parts of the file by their directory number.
enum : int {
  kPartAdExtension = 0, kPartEnvironment = 1, kPartSections = 2, kPartExternals = 3,
  kPartDebug = 4, kPartImage = 5, kPartTrailer = 6, kPartEnd = 7,
};

// Resets the reader (and the scanner) to read stream from its start.
void ieee_reset_reader(FILE* stream);
// Sets the counts of a pass and, in pass 3, writes the fixed head of the
// tables: symbol 0 empty, symbol 1 file 0's file symbol (name, start), 2
// its end symbol (end), file 0, the cleared aux record 0 and the 24
// built-in types.
void ieee_begin_pass(Process* p, int pass, const char* name, uint32_t start, uint32_t end);
// Reads the header, the parts the pass needs and the debug part. 1 on
// success; 0 when the file is unreadable or too short (the cause printed).
// User errors: "Symbolic debug information missing" and the type errors.
int ieee_read_pass(Process* p, int pass);
// The part offsets the header gave (0: the part is absent).
uint32_t ieee_part_offset(int part);

// Opens p's absolute file (null: the current program's) for download and
// positions the reader at its image part; start and end receive the
// offsets of that part and of the part after it (end -1 when none).
// Nonzero on success; "Data image part missing" when there is none.
int ieee_open_image(Process* p, long* start, long* end);
// The next LD record of the image part: its byte count, its load address
// and its bytes (valid until the next call); 0 at the end of the part, -1
// after a refused record.
long ieee_next_image_chunk(uint32_t* addr, const uint8_t** data);
void ieee_close_image();
