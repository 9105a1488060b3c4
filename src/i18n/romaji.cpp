// Made-up katakana names in Latin letters: the enemies' names are strung from random syllables
// and have no entry in any catalogue.
#include <cstdint>
#include <string>
#include <vector>

#include "i18n/catalog.h"

namespace i18n {

namespace {

// U+30A1 .. U+30F6; "" for a small kana, handled where it follows.
const char* const kana[] = {
    "",   "a",  "",   "i",   "",   "u",  "",   "e",  "",   "o",  "ka", "ga", "ki", "gi", "ku", "gu",
    "ke", "ge", "ko", "go",  "sa", "za", "shi", "ji", "su", "zu", "se", "ze", "so", "zo", "ta", "da",
    "chi", "ji", "",  "tsu", "zu", "te", "de", "to", "do", "na", "ni", "nu", "ne", "no", "ha", "ba",
    "pa", "hi", "bi", "pi",  "fu", "bu", "pu", "he", "be", "pe", "ho", "bo", "po", "ma", "mi", "mu",
    "me", "mo", "",   "ya",  "",   "yu", "",   "yo", "ra", "ri", "ru", "re", "ro", "wa", "wa", "i",
    "e",  "o",  "n",  "vu",  "ka", "ke"};

// Half-width katakana U+FF66 .. U+FF9D as their full-width letters.
const char16_t half[] = u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";

std::vector<char32_t> code_points(std::string_view s, bool& ok) {
  std::vector<char32_t> out;
  ok = true;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
      out.push_back(char32_t(c & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | char32_t(s[i + 2] & 0x3F));
      i += 3;
    } else {
      ok = false;
      return out;
    }
  }
  return out;
}

// Half-width to full-width, the voicing marks joined to the letter before them.
std::vector<char32_t> full_width(const std::vector<char32_t>& in) {
  std::vector<char32_t> out;
  for (char32_t c : in) {
    if (c >= 0xFF66 && c <= 0xFF9D) {
      out.push_back(half[c - 0xFF66]);
    } else if ((c == 0xFF9E || c == 0xFF9F) && !out.empty()) {
      char32_t& b = out.back();
      const bool ka_to_do = b >= U'カ' && b <= U'ド' && b != U'ッ';
      const bool ha_row = b >= U'ハ' && b <= U'ホ' && (b - U'ハ') % 3 == 0;
      if (c == 0xFF9E && b == U'ウ') b = U'ヴ';
      else if (c == 0xFF9E && (ka_to_do || ha_row)) b += 1;
      else if (c == 0xFF9F && ha_row) b += 2;
    } else if (c == 0xFF65) {
      out.push_back(U'・');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool is_vowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }

}  // namespace

std::string romanize_katakana(std::string_view utf8) {
  bool ok = false;
  const std::vector<char32_t> cps = full_width(code_points(utf8, ok));
  if (!ok || cps.empty()) return {};
  std::string out;
  bool double_next = false;
  bool any = false;
  for (char32_t c : cps) {
    if (c == U'・' || c == U' ' || c == U'　') {
      out += ' ';
      continue;
    }
    if (c == U'ー') continue;  // a long vowel reads well enough short in a name
    if (c < 0x30A1 || c > 0x30F6) return {};
    any = true;
    const std::string syl = kana[c - 0x30A1];
    if (c == U'ッ') {
      double_next = true;
      continue;
    }
    if (syl.empty()) {
      // A small ya, yu, yo or vowel changes the sound before it: キャ kya, シャ sha, ファ fa.
      static const char* const small_sound[] = {"a", "i", "u", "e", "o"};
      std::string v;
      switch (c) {
        case U'ャ': v = "ya"; break;
        case U'ュ': v = "yu"; break;
        case U'ョ': v = "yo"; break;
        default: v = small_sound[(c - 0x30A1) / 2]; break;
      }
      if (!out.empty() && is_vowel(out.back())) {
        const bool y = v[0] == 'y';
        out.pop_back();
        if (y && (out.size() >= 2 && (out.ends_with("sh") || out.ends_with("ch"))))
          v.erase(0, 1);
        else if (y && !out.empty() && out.back() == 'j')
          v.erase(0, 1);
      }
      out += v;
      continue;
    }
    if (double_next) {
      out += syl.starts_with("ch") ? 't' : syl[0];
      double_next = false;
    }
    out += syl;
  }
  if (!any) return {};
  // Each word capitalised.
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] >= 'a' && out[i] <= 'z' && (i == 0 || out[i - 1] == ' ')) out[i] = static_cast<char>(out[i] - 'a' + 'A');
  return out;
}

}  // namespace i18n
