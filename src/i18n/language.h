#pragma once
#include <functional>
#include <string>

#include "i18n/catalog.h"

// Which language the player reads. Japanese is the game itself: with it nothing is looked up.
namespace i18n {

// "ja", or the code of another language ("en"): the one-run flag first, then the remembered
// setting, then the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: "en_GB.UTF-8" -> "en").
// An empty flag or setting is not given; an environment naming no language ("C") is Japanese.
std::string pick_language(const std::string& flag, const std::string& setting,
                          const std::function<const char*(const char*)>& env);

// True for a language code the game accepts ("ja", "en", any two or three small letters).
bool valid_language(const std::string& code);

// Where a language's catalogue lies below the program's data folder.
std::string catalogue_path(const std::string& program_dir, const std::string& code);

// Makes `code` the language shown; "ja" turns translation off. False, with the reason, when
// its catalogue cannot be read: Japanese is shown then.
bool use_language(const std::string& code, const std::string& program_dir, std::string& why);

// The catalogue in use, nullptr for Japanese.
const Catalog* active();
// For tests: a catalogue of their own (nullptr: Japanese again).
void set_active(std::unique_ptr<Catalog> c);

// A game text (code page 932) as the player reads it, in UTF-8: decoded, and translated when a
// language other than Japanese is in use.
std::string shown(const std::string& cp932);

// A name (an enemy's, on its own): as shown, and spelt in Latin letters when it is a made-up
// katakana name with no translation.
std::string shown_name(const std::string& cp932);

// The part of `translated` that corresponds to the first `typed` of `total` bytes of the
// original (the typewriter): the same share of its characters, whole characters only.
std::string typed_share(const std::string& translated, std::size_t typed, std::size_t total);

}  // namespace i18n
