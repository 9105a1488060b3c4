#include "i18n/language.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "text/cp932.h"

namespace i18n {

namespace {

std::unique_ptr<Catalog>& current() {
  static std::unique_ptr<Catalog> c;
  return c;
}

// "en_GB.UTF-8" -> "en"; "" for C, POSIX and anything else that names no language.
std::string code_of(std::string locale) {
  if (auto colon = locale.find(':'); colon != std::string::npos) locale.erase(colon);  // LANGUAGE lists
  std::size_t n = 0;
  while (n < locale.size() && locale[n] >= 'a' && locale[n] <= 'z') ++n;
  std::string code = locale.substr(0, n);
  if (n < locale.size() && locale[n] != '_' && locale[n] != '.' && locale[n] != '@') return {};
  return valid_language(code) ? code : std::string();
}

}  // namespace

bool valid_language(const std::string& code) {
  if (code.size() < 2 || code.size() > 3) return false;
  for (char c : code)
    if (c < 'a' || c > 'z') return false;
  return true;
}

std::string pick_language(const std::string& flag, const std::string& setting,
                          const std::function<const char*(const char*)>& env) {
  if (!flag.empty()) return flag;
  if (valid_language(setting)) return setting;
  // As gettext does: LANGUAGE names the language unless the locale is C; then LC_ALL,
  // LC_MESSAGES and LANG, the first one set.
  auto get = [&](const char* name) -> std::string {
    const char* v = env ? env(name) : nullptr;
    return v ? v : "";
  };
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (locale = get(name); !locale.empty()) break;
  const std::string language = get("LANGUAGE");
  if (!language.empty() && locale != "C" && locale != "POSIX") {
    // The first of the list whose language the game could show: Japanese or one with a catalogue
    // is decided by the caller, so the first valid code wins.
    std::size_t from = 0;
    while (from <= language.size()) {
      std::size_t cut = language.find(':', from);
      if (cut == std::string::npos) cut = language.size();
      if (std::string c = code_of(language.substr(from, cut - from)); !c.empty()) return c;
      from = cut + 1;
    }
  }
  std::string c = code_of(locale);
  return c.empty() ? "ja" : c;
}

std::string catalogue_path(const std::string& program_dir, const std::string& code) {
  return program_dir + "/locale/" + code + "/LC_MESSAGES/luminacle3.mo";
}

bool use_language(const std::string& code, const std::string& program_dir, std::string& why) {
  current().reset();
  if (code == "ja") return true;
  const std::string path = catalogue_path(program_dir, code);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "no catalogue for the language \"" + code + "\" (" + path + ")";
    return false;
  }
  // Read at most one byte past the limit: a bigger file is refused, never read whole.
  std::string bytes;
  bytes.resize((16u << 20) + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  auto c = std::make_unique<Catalog>();
  std::string reason;
  if (!c->load(bytes, reason)) {
    why = path + ": " + reason;
    return false;
  }
  current() = std::move(c);
  return true;
}

const Catalog* active() { return current().get(); }

void set_active(std::unique_ptr<Catalog> c) { current() = std::move(c); }

std::string shown(const std::string& cp932) {
  std::string utf8 = text::to_utf8(cp932);
  if (const Catalog* c = active()) return c->translate(utf8);
  return utf8;
}

std::string shown_name(const std::string& cp932) {
  std::string utf8 = text::to_utf8(cp932);
  const Catalog* c = active();
  if (!c) return utf8;
  std::string t = c->translate(utf8);
  if (t != utf8) return t;
  std::string latin = romanize_katakana(utf8);
  return latin.empty() ? t : latin;
}

std::string typed_share(const std::string& translated, std::size_t typed, std::size_t total) {
  if (total == 0 || typed >= total) return translated;
  std::size_t chars = 0;
  for (unsigned char c : translated) chars += (c & 0xC0) != 0x80;
  const std::size_t keep = chars * typed / total;
  std::size_t seen = 0, at = 0;
  for (; at < translated.size(); ++at) {
    if ((static_cast<unsigned char>(translated[at]) & 0xC0) != 0x80) {
      if (seen == keep) break;
      ++seen;
    }
  }
  return translated.substr(0, at);
}

}  // namespace i18n
