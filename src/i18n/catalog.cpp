#include "i18n/catalog.h"

#include <algorithm>
#include <cstdint>
#include <cctype>

namespace i18n {

namespace {

// A catalogue bigger than this is not one of ours.
constexpr std::size_t kMaxCatalogue = 16u << 20;
// Patterns nest (a name inside a message inside a line); deeper is a loop of entries.
constexpr int kMaxDepth = 4;
constexpr std::size_t kMaxCache = 8192;

std::size_t char_len(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::vector<std::string> placeholders(std::string_view t) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '{') continue;
    std::size_t j = i + 1;
    while (j < t.size() && (std::isalnum(static_cast<unsigned char>(t[j])) || t[j] == '_')) ++j;
    if (j > i + 1 && j < t.size() && t[j] == '}') {
      out.emplace_back(t.substr(i + 1, j - i - 1));
      i = j;
    }
  }
  return out;
}

bool Catalog::load(std::string_view mo, std::string& why) {
  if (mo.size() > kMaxCatalogue) {
    why = "too big for a catalogue";
    return false;
  }
  if (mo.size() < 20) {
    why = "too short for a catalogue";
    return false;
  }
  const auto* b = reinterpret_cast<const unsigned char*>(mo.data());
  auto le = [&](std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
  };
  bool big = false;
  if (le(0) == 0xde120495u)
    big = true;
  else if (le(0) != 0x950412deu) {
    why = "not a compiled catalogue (.mo)";
    return false;
  }
  auto word = [&](std::size_t at) -> std::uint32_t {
    const std::uint32_t v = le(at);
    return big ? (v >> 24 | (v >> 8 & 0xff00) | (v << 8 & 0xff0000) | v << 24) : v;
  };
  const std::uint32_t n = word(8), originals = word(12), translations = word(16);
  auto table_fits = [&](std::uint32_t at) { return at <= mo.size() && (mo.size() - at) / 8 >= n; };
  if (!table_fits(originals) || !table_fits(translations)) {
    why = "its string tables lie outside the file";
    return false;
  }
  auto string_at = [&](std::uint32_t table, std::uint32_t i, std::string_view& out) {
    const std::uint32_t len = word(table + 8 * i), at = word(table + 8 * i + 4);
    if (at > mo.size() || len > mo.size() - at) return false;
    out = mo.substr(at, len);
    return true;
  };
  for (std::uint32_t i = 0; i < n; ++i) {
    std::string_view id, str;
    if (!string_at(originals, i, id) || !string_at(translations, i, str)) {
      why = "entry " + std::to_string(i) + " lies outside the file";
      return false;
    }
    if (id.empty()) continue;  // the header
    // msgctxt only tags where a text came from: "context\4text". Plural forms: the first.
    if (auto eot = id.find('\4'); eot != std::string_view::npos) id.remove_prefix(eot + 1);
    if (auto nul = id.find('\0'); nul != std::string_view::npos) id = id.substr(0, nul);
    if (auto nul = str.find('\0'); nul != std::string_view::npos) str = str.substr(0, nul);
    if (str.empty()) continue;
    add(std::string(id), std::string(str));
  }
  return true;
}

void Catalog::add(const std::string& msgid, const std::string& msgstr) {
  cache_.clear();
  const std::vector<std::string> names = placeholders(msgid);
  if (names.empty()) {
    exact_.emplace(msgid, msgstr);  // the first of entries that differ only in context
    return;
  }
  Pattern p;
  p.msgstr = msgstr;
  std::size_t from = 0;
  for (const std::string& s : names) {
    const std::string mark = "{" + s + "}";
    const std::size_t at = msgid.find(mark, from);
    p.pieces.push_back(msgid.substr(from, at - from));
    p.literal += at - from;
    p.names.push_back(s);
    from = at + mark.size();
  }
  p.pieces.push_back(msgid.substr(from));
  p.literal += msgid.size() - from;
  // A pattern of placeholders alone would take any text at all.
  if (p.literal == 0) return;
  // The most specific first: more literal text, then fewer names; equals keep their order.
  auto pos = std::upper_bound(patterns_.begin(), patterns_.end(), p, [](const Pattern& a, const Pattern& b) {
    if (a.literal != b.literal) return a.literal > b.literal;
    return a.names.size() < b.names.size();
  });
  patterns_.insert(pos, std::move(p));
}

bool Catalog::resolved(std::string_view part, int depth) const {
  const std::string t = lookup(part, depth + 1);
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    // U+3000..U+9FFF and U+FF00..U+FFEF: Japanese script and full-width forms.
    if (c >= 0xE3 && c <= 0xE9) return false;
    if (c == 0xEF && i + 1 < t.size() && (static_cast<unsigned char>(t[i + 1]) == 0xBC ||
                                           static_cast<unsigned char>(t[i + 1]) == 0xBD ||
                                           static_cast<unsigned char>(t[i + 1]) == 0xBE ||
                                           static_cast<unsigned char>(t[i + 1]) == 0xBF))
      return false;
  }
  return true;
}

bool Catalog::match(const Pattern& p, std::string_view s, std::size_t piece, std::size_t pos,
                    std::vector<std::string_view>& caps, int& budget, int depth, bool strict) const {
  // pieces[piece] has matched up to pos; slot `piece` comes next, as short as it can be, and
  // holds one whole character at least.
  if (--budget < 0 || pos >= s.size()) return false;
  const std::string& next = p.pieces[piece + 1];
  const std::size_t min_end = pos + char_len(static_cast<unsigned char>(s[pos]));
  auto whole = [&](std::size_t at) {
    return at <= s.size() && (at == s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80);
  };
  // A strict match takes only parts that translate wholly (two placeholders side by side are
  // split where both do); otherwise the shortest first part wins.
  auto take = [&](std::size_t end) {
    caps[piece] = s.substr(pos, end - pos);
    if (strict && !resolved(caps[piece], depth)) return false;
    return piece + 1 == p.names.size() ? end + next.size() == s.size()
                                       : match(p, s, piece + 1, end + next.size(), caps, budget, depth, strict);
  };
  if (piece + 1 == p.names.size()) {
    if (s.size() < next.size() || s.size() - next.size() < min_end) return false;
    const std::size_t end = s.size() - next.size();
    return whole(end) && s.compare(end, next.size(), next) == 0 && take(end);
  }
  if (next.empty()) {
    for (std::size_t end = min_end; end < s.size(); end += char_len(static_cast<unsigned char>(s[end])))
      if (take(end)) return true;
    return false;
  }
  for (std::size_t at = s.find(next, min_end); at != std::string_view::npos; at = s.find(next, at + 1))
    if (whole(at) && take(at)) return true;
  return false;
}

std::string Catalog::fill(const Pattern& p, const std::vector<std::string_view>& caps, int depth) const {
  std::string out;
  const std::string& t = p.msgstr;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '{') {
      const std::size_t close = t.find('}', i);
      if (close != std::string::npos) {
        const std::string name = t.substr(i + 1, close - i - 1);
        auto it = std::find(p.names.begin(), p.names.end(), name);
        if (it != p.names.end()) {
          out += lookup(caps[static_cast<std::size_t>(it - p.names.begin())], depth + 1);
          i = close;
          continue;
        }
      }
    }
    out += t[i];
  }
  return out;
}

std::string Catalog::lookup(std::string_view s, int depth) const {
  if (s.empty()) return {};
  if (auto it = exact_.find(std::string(s)); it != exact_.end()) return it->second;
  // Several lines: each line on its own, the line breaks kept as they were.
  if (s.find_first_of("\r\n") != std::string_view::npos) {
    std::string out;
    std::size_t from = 0;
    while (from <= s.size()) {
      std::size_t cut = s.find_first_of("\r\n", from);
      if (cut == std::string_view::npos) cut = s.size();
      out += lookup(s.substr(from, cut - from), depth);
      if (cut == s.size()) break;
      std::size_t after = cut + 1;
      if (s[cut] == '\r' && after < s.size() && s[after] == '\n') ++after;
      out.append(s.substr(cut, after - cut));
      from = after;
    }
    return out;
  }
  if (depth < kMaxDepth) {
    // The first pattern whose parts all translate; failing that, the first that matches at all.
    std::vector<std::string_view> caps;
    for (bool strict : {true, false})
      for (const Pattern& p : patterns_) {
        if (s.compare(0, p.pieces.front().size(), p.pieces.front()) != 0) continue;
        if (s.size() < p.literal + p.names.size()) continue;
        caps.assign(p.names.size(), {});
        int budget = 4096;
        if (match(p, s, 0, p.pieces.front().size(), caps, budget, depth, strict)) return fill(p, caps, depth);
      }
  }
  // A part of a message (never a whole one) made only of katakana is a made-up name.
  if (depth > 0)
    if (std::string latin = romanize_katakana(s); !latin.empty()) return latin;
  return std::string(s);
}

std::vector<std::string> Catalog::translations() const {
  std::vector<std::string> out;
  for (const auto& [id, str] : exact_) out.push_back(str);
  for (const Pattern& p : patterns_) out.push_back(p.msgstr);
  std::sort(out.begin(), out.end());
  return out;
}

std::string Catalog::translate(std::string_view utf8) const {
  if (exact_.empty() && patterns_.empty()) return std::string(utf8);
  std::string key(utf8);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::string out = lookup(utf8, 0);
  if (cache_.size() >= kMaxCache) cache_.clear();
  cache_.emplace(std::move(key), out);
  return out;
}

}  // namespace i18n
