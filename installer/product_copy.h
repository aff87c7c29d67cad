// Copying the product from its diskettes: the destination tree, the
// diskette check by volume label, and the copy of each file, expanding
// those that are compressed. A diskette drive "x:" is the directory named
// by the environment variable TARN_DRIVE_X; its volume label is the first
// line of the file "volume.lbl" there.
#pragma once

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kDriveVariable = "TARN_DRIVE_";
inline constexpr const char* kLabelFile = "volume.lbl";

// The directory that drive `letter` stands for, or nullopt when unmapped.
std::optional<std::string> drive_directory(char letter);

// Makes each missing directory of `path` (a '/'-separated path ending in
// '/'); aborts with the directory or system error.
void make_directories(const std::string& path);

// Copies every product file from `source` ("a:/" or "a:/dir/") into
// `destination` (ending in '/'), asking for each diskette. Returns the
// archives (*.car) it copied, as destination paths.
std::vector<std::string> copy_product(const std::string& source, const std::string& destination);
