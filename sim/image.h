// The image-file converter of the download: reads an IEEE-695 absolute
// file (a name ending in ".abs"), Intel hex or Motorola S records (told by
// the file's first byte) and delivers the image in the target format the
// caller asks for: "@" raw bytes with their addresses chunk by chunk (the
// download), ":" Intel hex or "S" S-records. Tektronix and extended
// Tektronix files are recognised and refused. Every record is checked
// (length, type, checksum, addresses within 24 bits); messages go through
// CmdPrintf.
#pragma once

#include <cstdint>

// Format characters.
constexpr char kImgSrec = 'S', kImgIntel = ':', kImgTekExt = '%', kImgTek = '/', kImgIeee = 'I',
               kImgRaw = '@';

using image_hook = void (*)(uint32_t* addr);

// Opens the image for a list of target format characters; max_bytes is
// the most data bytes per output piece (255 when outside 1..255). Returns
// the output format, or -1 after the message.
int image_open(const char* file, const char* targets, int max_bytes, image_hook hook);
// The same; search also looks in the support-file directory.
int convert_image(const char* file, const char* targets, int max_bytes, image_hook hook, int search);
// The next piece of output: its byte count (0 at the end of the image, -1
// after an invalid record or when nothing is open), its address and its
// bytes (valid until the next call).
long image_next_chunk(uint32_t* addr, const uint8_t** data);
// 0-100 of the image read so far, -1 when unknown.
int image_progress();
// Closes the converter; the start address the image gave.
uint32_t image_close();
