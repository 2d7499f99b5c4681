#pragma once

// PNG files of Images (8-bit RGBA), through libpng: frames written for a person
// to look at, and screenshots or reference pictures read back by tests.

#include "kit/Error.h"
#include "kit/headless/Image.h"

#include <string>

namespace kit::headless {

// Raises kit::Error when the file cannot be written.
void writePng(const Image& image, const std::string& path);

// Any PNG, expanded to 8-bit RGBA; raises kit::Error when the file cannot be
// read or is larger than kit's bitmap limit.
Image readPng(const std::string& path);

} // namespace kit::headless
