// Unpacking one product archive (*.car) into a destination directory: the
// car machine replays the archive with handlers that keep every name inside
// the destination, and its final status becomes the result.
#pragma once

#include <functional>
#include <string>

// Called with each member's name (relative to the destination) before it
// is made.
using ExtractProgress = std::function<void(const std::string& name)>;

// Extracts `archive` into `destination`. Returns 0 on success; -1 the
// archive could not be closed, -2 it could not be opened, -3 bad checksum
// or length, -4 a file could not be written or a name leaves the
// destination, -5 write error, -6 out of memory, -7 sequence error, -8 the
// archive is cut short, -9 bad version; any other machine status as it is.
int Extract(const std::string& archive, const std::string& destination, const ExtractProgress& progress);
