#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The game's texts in another language, from a compiled gettext catalogue (.mo). Source texts
// are the Japanese in UTF-8; a text built from parts is one entry with placeholders ({1}, {2},
// or named ones like {name}), so its translation may put the parts in any order.
namespace i18n {

class Catalog {
 public:
  // Reads a compiled catalogue; false, with the reason, when the bytes are not one.
  bool load(std::string_view mo, std::string& why);
  // One entry by hand (tests, and what load reads); msgctxt is only a tag of where it came from.
  void add(const std::string& msgid, const std::string& msgstr);

  // The translation of one UTF-8 text: the entry of that exact text, else the first pattern
  // (the most specific first) it matches, its parts translated the same way; a text of several
  // lines (CR or LF) is translated line by line when it has no entry as a whole. A text with no
  // translation comes back as it is, except a part made only of katakana (a made-up name), which
  // is spelt out in Latin letters.
  std::string translate(std::string_view utf8) const;
  std::size_t size() const { return exact_.size() + patterns_.size(); }
  // Every translation, as the catalogue holds it (a pattern's with its placeholders).
  std::vector<std::string> translations() const;

 private:
  struct Pattern {
    std::vector<std::string> pieces;  // literal text around the names: names.size() + 1 pieces
    std::vector<std::string> names;   // placeholder names, in the order they appear
    std::string msgstr;
    std::size_t literal = 0;          // bytes of literal text: more is more specific
  };
  std::string lookup(std::string_view s, int depth) const;
  bool match(const Pattern& p, std::string_view s, std::size_t piece, std::size_t pos,
             std::vector<std::string_view>& caps, int& budget, int depth, bool strict) const;
  // True when a part's translation holds no Japanese (a name, an item, a number).
  bool resolved(std::string_view part, int depth) const;
  std::string fill(const Pattern& p, const std::vector<std::string_view>& caps, int depth) const;

  std::unordered_map<std::string, std::string> exact_;
  std::vector<Pattern> patterns_;
  // Captions are asked for again and again (the status labels each tick): answers are kept.
  mutable std::unordered_map<std::string, std::string> cache_;
};

// Katakana (full or half width) spelt in Latin letters, the first capitalised ("ミルテ" ->
// "Mirute"); empty when the text is not all katakana.
std::string romanize_katakana(std::string_view utf8);

// The placeholder names of a text, in order ("{1}は{2}" -> 1, 2).
std::vector<std::string> placeholders(std::string_view text);

}  // namespace i18n
