// The product's files as they lie on the diskettes: a fixed sequence of
// steps, each the copy of one file from one subdirectory or the request
// for the next diskette.
#pragma once

#include <span>
#include <string_view>

struct ProductStep {
  int diskette;              // nonzero: ask for this diskette (2 upwards)
  std::string_view subdir;   // "bin/./", "examples/hello/./", "./"
  std::string_view name;
};

std::span<const ProductStep> product_steps();

// The order code and title that the screens and volume labels show.
inline constexpr std::string_view kOrderCode = "VL7120";
inline constexpr std::string_view kProductTitle = "MCS-251 Tool Set";
inline constexpr std::string_view kRelease = "0.2";
