// The catalogue of another language: its file read safely, exact texts and patterns translated,
// the language chosen from the flag, the setting and the locale, and the typewriter's share.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "i18n/catalog.h"
#include "i18n/language.h"

namespace {

// A compiled catalogue (.mo, little-endian) of the given entries, as msgfmt writes them.
std::string mo_of(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Entries are written in the order given, without sorting.
  const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
  std::string head, tables, strings;
  auto word = [](std::string& s, std::uint32_t v) {
    // The lowest byte goes first whatever the host's byte order, so 0x950412de is stored as de 12
    // 04 95. The shift binds tighter than the mask, so each step moves its byte down and then cuts
    // it out.
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i) & 0xff);
  };
  // The header is seven 32-bit words, 28 bytes, and each table takes 8 bytes per entry, a length
  // and an offset. With one entry the originals start at 28, the translations at 36 and the
  // strings at 44.
  const std::uint32_t originals = 28, translations = originals + 8 * n, data = translations + 8 * n;
  word(head, 0x950412de);
  word(head, 0);
  word(head, n);
  word(head, originals);
  word(head, translations);
  word(head, 0);
  word(head, 0);
  std::string orig_table, trans_table;
  // The first pass stores the ids and the second the translations, both into one shared string
  // area. The offset must be taken before the text is appended, since it is the area's current
  // size added to where the area begins.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [id, str] : entries) {
      const std::string& s = pass == 0 ? id : str;
      // The length leaves out the closing zero byte that is appended after each text.
      word(pass == 0 ? orig_table : trans_table, static_cast<std::uint32_t>(s.size()));
      word(pass == 0 ? orig_table : trans_table, data + static_cast<std::uint32_t>(strings.size()));
      strings += s;
      strings += '\0';
    }
  return head + orig_table + trans_table + strings;
}

// Fills a catalogue through add, so the translation tests do not depend on the file reader.
i18n::Catalog catalog_of(const std::vector<std::pair<std::string, std::string>>& entries) {
  i18n::Catalog c;
  for (const auto& [id, str] : entries) c.add(id, str);
  return c;
}

TEST(Catalogue, ReadsACompiledCatalogueWithContextsAndTheHeader) {
  i18n::Catalog c;
  std::string why;
  ASSERT_TRUE(c.load(mo_of({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                            {"item\4ｽﾃｨｯｸﾊﾟﾝ", "Stick Bread"},
                            {"{1}が現れた", "{1} appeared!"},
                            {"星", "star\0stars"}}),
                     why))
      << why;
  // Four entries go in and three are counted: the one with the empty id is the header, not a text.
  EXPECT_EQ(c.size(), 3u);
  // The id in the file carries the context "item" before the \4 byte, yet the bare text finds it.
  // The next check needs this too, because the name filling {1} is looked up without a context.
  EXPECT_EQ(c.translate("ｽﾃｨｯｸﾊﾟﾝ"), "Stick Bread");
  EXPECT_EQ(c.translate("ｽﾃｨｯｸﾊﾟﾝが現れた"), "Stick Bread appeared!");
  EXPECT_EQ(c.translate("星"), "star");  // plural forms: the first
}

TEST(Catalogue, RefusesWhatIsNotACatalogueWithoutReadingOutside) {
  // With one entry the count is at byte 8, the offset of the originals' table at 12, and the first
  // original's length and offset at 28 and 32. The cases below overwrite these words one at a
  // time, so a change to the layout in mo_of must move them as well.
  const std::string good = mo_of({{"あ", "a"}});
  auto with_word = [&](std::size_t at, std::uint32_t v) {
    std::string s = good;
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i) & 0xff);
    return s;
  };
  // Some values are picked to wrap in 32-bit sums. 0x40000000 entries of 8 bytes come to 2^33,
  // which wraps to 0, and a length of 0xffffffff added to the offset 44 wraps to 43. A bounds
  // check made in 32 bits would let both pass.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, 12)},
      {"a wrong magic number", with_word(0, 0x12345678)},
      {"more entries than the tables hold", with_word(8, 0x40000000)},
      {"a table beyond the end", with_word(12, 0xfffffff0)},
      {"a string beyond the end", with_word(32, 0x7fffffff)},
      {"a string longer than the file", with_word(28, 0xffffffff)},
  };
  for (const auto& k : cases) {
    i18n::Catalog c;
    std::string why;
    EXPECT_FALSE(c.load(k.bytes, why)) << k.what;
    // A refusal must also give a reason, which is what the caller has to show.
    EXPECT_FALSE(why.empty()) << k.what;
  }
  i18n::Catalog c;
  std::string why;
  EXPECT_FALSE(c.load(std::string((16u << 20) + 1, '\0'), why));
}

TEST(Catalogue, TranslatesTextsAndPatternsAsTheGameBuildsThem) {
  // The patterns overlap on purpose. "{1}{2}" fits nearly any text and swaps its parts with a
  // dash, so a wrong choice of pattern shows at once in the result.
  const i18n::Catalog c = catalog_of({
      {"ライズ", "Rize"},
      {"ミルテ", "Myrte"},
      {"でこぴん", "Flick"},
      {"ゆめの国", "Dreamland"},
      {"{1}が現れた", "{1} appeared!"},
      {"{1}に{2}ダメージ与えた", "Dealt {2} damage to {1}"},
      {"【{1}】{2}", "[{1}] {2}"},
      {"{1}で攻撃した", "Attacks with {1}"},
      {"【{1}】", "[{1}]"},
      {"････{1}は{2}に侵入した", "....{1} stepped into {2}"},
      {"{1}{2}", "{2}-{1}"},
      {"<無>", "<None>"},
      {"<毒>", "<Poison>"},
      {"属性 {1}", "Element {1}"},
      {"属性 {1}{2}", "Element {1}{2}"},
  });
  // "【でこぴん】で攻撃した" fits "{1}で攻撃した", "【{1}】{2}" and "{1}{2}". The first is expected to win with {1}
  // as 【でこぴん】, which is then translated by "【{1}】" to [Flick], giving "Attacks with [Flick]".
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"ライズ", "Rize"},
      {"", ""},
      {"まだ訳のない文", "まだ訳のない文"},                        // returned as it is
      {"ミルテが現れた", "Myrte appeared!"},                       // a part translated
      {"ミルテに12ダメージ与えた", "Dealt 12 damage to Myrte"},      // order changed, number kept
      {"【でこぴん】で攻撃した", "Attacks with [Flick]"},          // the most specific pattern
      {"【でこぴん】", "[Flick]"},
      {"････ライズはゆめの国に侵入した", "....Rize stepped into Dreamland"},
      {"ガニュが現れた", "Ganyu appeared!"},                       // a made-up name, spelt out
      {"ガニュ", "ガニュ"},                                        // but never a whole text
      {"ミルテが現れた\rライズが現れた\r", "Myrte appeared!\rRize appeared!\r"},  // line by line
      {"ミルテが現れた\r\nでこぴん", "Myrte appeared!\r\nFlick"},
      {"が現れた", "が現れた"},                                    // a placeholder holds something
      {"属性 <無>", "Element <None>"},
      {"属性 <無><毒>", "Element <None><Poison>"},  // split where both parts translate
  };
  for (const auto& k : cases) EXPECT_EQ(c.translate(k.in), k.out) << k.in;
  // Asked again (the status labels, each tick), the same answer.
  EXPECT_EQ(c.translate("ミルテが現れた"), "Myrte appeared!");
}

TEST(Catalogue, SpellsKatakanaNamesInLatinLetters) {
  // A small ッ doubles the next consonant, as in Chakki, but becomes t before ch, as in Shatchi.
  // The long mark is dropped, a half-width voicing mark joins its kana, and the middle dot becomes
  // a space. An empty result means the text is not purely katakana, so one digit or kanji is
  // enough to refuse it.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"ミルテ", "Mirute"},         {"ｶﾞﾆｭﾒｰﾄ", "Ganyumeto"}, {"ヂャウ", "Jau"},
      {"チャッキー", "Chakki"},     {"シャッチ", "Shatchi"},  {"ファンタ", "Fanta"},
      {"ｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰ", "Shutingu Furawa"}, {"ヴァン", "Van"},
      {"ライズ2", ""},              {"星", ""},               {"", ""},
  };
  for (const auto& k : cases) EXPECT_EQ(i18n::romanize_katakana(k.in), k.out) << k.in;
}

TEST(Language, TheFlagThenTheSettingThenTheLocale) {
  using Env = std::map<std::string, std::string>;
  // Each row leaves the weaker sources in place to show which one wins. LC_ALL comes before
  // LC_MESSAGES and that before LANG, while LANGUAGE overrides a real locale but not C. A setting
  // that is no language, such as "nonsense!", falls through to the locale, and Japanese is the
  // last resort.
  const struct {
    const char* flag;
    const char* setting;
    Env env;
    const char* want;
  } cases[] = {
      {"", "", {}, "ja"},
      {"", "", {{"LANG", "C.UTF-8"}}, "ja"},
      {"", "", {{"LANG", "en_GB.UTF-8"}}, "en"},
      {"", "", {{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US"}}, "en"},
      {"", "", {{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US"}}, "ja"},
      {"", "", {{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en:ja"}}, "en"},
      {"", "", {{"LC_ALL", "C"}, {"LANGUAGE", "en"}}, "ja"},  // as gettext: C wins over LANGUAGE
      {"", "en", {{"LANG", "ja_JP.UTF-8"}}, "en"},
      {"", "nonsense!", {{"LANG", "en_US"}}, "en"},
      {"ja", "en", {{"LANG", "en_US"}}, "ja"},
      {"en", "", {}, "en"},
  };
  for (const auto& k : cases) {
    // Stands in for getenv, with a null pointer for an unset name, so the machine's own locale
    // cannot change the results. The returned pointer belongs to the row's map, which outlives the
    // call.
    auto env = [&](const char* name) -> const char* {
      auto it = k.env.find(name);
      return it == k.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(i18n::pick_language(k.flag, k.setting, env), k.want) << k.flag << "|" << k.setting;
  }
}

TEST(Language, AMissingOrBrokenCatalogueLeavesJapanese) {
  std::string why;
  EXPECT_FALSE(i18n::use_language("xx", "/nonexistent", why));
  // The reason must name the language that was asked for.
  EXPECT_NE(why.find("xx"), std::string::npos);
  EXPECT_EQ(i18n::active(), nullptr);
  // Japanese is the language of the texts themselves, so it succeeds even with a folder that does
  // not exist, and no catalogue becomes active.
  EXPECT_TRUE(i18n::use_language("ja", "/nonexistent", why));
  EXPECT_EQ(i18n::active(), nullptr);
}

TEST(Language, TheBuiltEnglishCatalogueReads) {
  std::string why;
  // Reads the catalogue from the build folder, so the build must have produced it before this test
  // runs.
  ASSERT_TRUE(i18n::use_language("en", LUMINACLE3_BUILD_DIR, why)) << why;
  ASSERT_NE(i18n::active(), nullptr);
  EXPECT_GT(i18n::active()->size(), 2000u);
  EXPECT_EQ(i18n::active()->translate("ルミナクル３"), "Luminacle 3");
  // The active catalogue is shared by the whole process. Left set, it would turn the texts of
  // later tests in the same run into English.
  i18n::set_active(nullptr);
}

TEST(Typewriter, ShowsTheSameShareOfTheTranslationInWholeCharacters) {
  const std::string en = "Myrte appeared!";  // 15 characters
  EXPECT_EQ(i18n::typed_share(en, 0, 14), "");
  // The arguments are the characters typed so far and the length of the original. 15 * 7 / 14 is
  // 7.5, rounded down to the 7 characters of "Myrte a".
  EXPECT_EQ(i18n::typed_share(en, 7, 14), "Myrte a");
  EXPECT_EQ(i18n::typed_share(en, 14, 14), en);
  EXPECT_EQ(i18n::typed_share(en, 20, 14), en);
  // An original of length zero gives the whole translation, as there is no share to divide by.
  EXPECT_EQ(i18n::typed_share(en, 3, 0), en);
  // ★ takes three bytes in UTF-8, so one character of three must yield all three bytes and not the
  // first alone.
  EXPECT_EQ(i18n::typed_share("★ab", 1, 3), "★");  // never half a character
  EXPECT_EQ(i18n::typed_share("★ab", 2, 3), "★a");
}

}  // namespace
