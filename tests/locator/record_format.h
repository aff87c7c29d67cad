// A recording output format for the locator's tests: it takes the place of
// the real formats in the format table and prints, on standard output,
// every step the locator calls and every write with its output section, the
// address the section table gives it and the bytes.
//   @ begin            @ debug
//   @ write 2 0xff0000 raw 01 02 03     (raw: LD data; item: a load item)
//   @ end start 0x100  (or "@ end" without a start value that folds)
#pragma once

// Puts the recording row into every slot that holds a format; each keeps
// its name and its set-up, so options and messages stay as they are.
void lc_install_record_format();
