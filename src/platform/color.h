/*
 * A plain 8-bit RGB value, compared channel by channel, and named constants for it, two of which
 * serve as a component's default colours.
 */
#pragma once
#include <cstdint>

namespace platform {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  constexpr bool operator==(const Color&) const = default;
};

// Each channel keeps only its low 8 bits: 256 becomes 0 and -1 becomes 255, so pass 0 to 255.
constexpr Color rgb(int r, int g, int b) {
  return Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

namespace colors {
constexpr Color black = rgb(0, 0, 0);
constexpr Color white = rgb(255, 255, 255);
constexpr Color teal = rgb(0, 128, 128);
constexpr Color yellow = rgb(255, 255, 0);
constexpr Color red = rgb(255, 0, 0);
constexpr Color maroon = rgb(128, 0, 0);
constexpr Color navy = rgb(0, 0, 128);
constexpr Color blue = rgb(0, 0, 255);
constexpr Color aqua = rgb(0, 255, 255);
constexpr Color silver = rgb(192, 192, 192);
constexpr Color button_face = rgb(212, 208, 200);
}  // namespace colors

}  // namespace platform
