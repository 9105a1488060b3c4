#pragma once
#include <string>

#include "art.h"

namespace artgen {

// A Windows bitmap: 24 bits per pixel, uncompressed (BI_RGB), rows bottom-up and padded to
// four bytes, 2835 pixels per metre. The header is fixed, so equal images give equal bytes.
std::string encode_bmp(const Image& img);

}  // namespace artgen
