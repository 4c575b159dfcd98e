#pragma once
// Reading and writing PNG files: screenshots, exported art and test fixtures.
#include <optional>
#include <string>
#include <vector>

#include "base/image.hpp"

namespace orb {

// Writes an 8-bit RGBA PNG from row-major 0xAARRGGBB pixels. The same pixels always give
// the same bytes (no time stamp is stored). The file is written beside the target under a
// temporary name and renamed over it, so readers never see a half-written picture.
// Returns false (leaving no file behind) when the size does not match the pixels, the
// picture is larger than readPng accepts, or the file cannot be written.
[[nodiscard]] bool writePng(const std::string& path, int width, int height, const std::vector<Pixel>& pixels);

// Reads any 8-bit PNG (palette, grey, RGB, with or without alpha or a transparent colour)
// as straight-alpha 0xAARRGGBB pixels. 16-bit files are reduced to 8 bits. Returns nullopt
// for a missing, damaged or oversized file.
std::optional<ImageFrame> readPng(const std::string& path);

}  // namespace orb
