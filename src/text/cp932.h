#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Game texts are byte strings in code page 932 (Shift-JIS as Windows writes it). The rules keep
// them as bytes; only the screen and test output decode them.
namespace text {

// True for the first byte of a two-byte character.
constexpr bool is_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Decodes to UTF-8. A byte that does not decode becomes U+FFFD; a lead byte left alone at the
// very end (a cut in the middle of a character) is dropped, so a half-typed message shows up to
// its last whole character.
std::string to_utf8(std::string_view cp932);

// Encodes UTF-8 to code page 932; false when a character has no place in it.
bool from_utf8(std::string_view utf8, std::string& out);

// Decimal text of a game number, as the original's integer-to-string does.
std::string dec(std::int64_t n);

}  // namespace text
