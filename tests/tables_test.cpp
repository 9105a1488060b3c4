// The six built tables in dat/: their bytes (code page 932, CR LF, line counts) and their
// contents against the rules the game relies on (fixed items, figures, cards, swords, skills).
// This file is compiled with -fexec-charset=CP932, so every Japanese literal below is code
// page 932 bytes, exactly like the tables.

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/tables.h"

namespace {

const std::string kDatDir = std::string(LUMINACLE3_BUILD_DIR) + "/dat";

std::string read_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Code page 932 to UTF-8; false when the bytes are not valid code page 932.
bool cp932_to_utf8(const std::string& in, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string src = in;
  out.assign(src.size() * 3 + 4, '\0');
  char* ip = src.data();
  std::size_t il = src.size();
  char* op = out.data();
  std::size_t ol = out.size();
  const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1) && il == 0;
  out.resize(out.size() - ol);
  iconv_close(cd);
  return ok;
}

// Readable form of a game text for failure messages.
std::string u(const std::string& cp932) {
  std::string out;
  return cp932_to_utf8(cp932, out) ? out : "<not code page 932>";
}

// A game text in corner brackets, readable (the brackets are code page 932 literals too).
std::string q(const std::string& cp932) { return u("「" + cp932 + "」"); }

std::vector<std::string> split_crlf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const auto end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// ---- the files as bytes -------------------------------------------------------------------

struct FileCase {
  const char* file;
  std::size_t min_lines;
  std::size_t max_lines;
};

TEST(TablesFiles, AreCodePage932WithCrLfAndTheirLineCounts) {
  const FileCase cases[] = {
      {"name.dat", 226, 226},     {"e_job.dat", 100, 100},   {"magic.dat", 256 * 5, 256 * 5},
      {"aiko.dat", 256, 256},     {"item.dat", 769 * 4, 769 * 4},
      {"f.dat", 10, 100},  // only the ten toy names are read for sure
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = read_bytes(kDatDir + "/" + c.file);
    ASSERT_FALSE(bytes.empty()) << "missing or empty";
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << "the last line has no CR LF";

    int line = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
        ADD_FAILURE() << "line " << line << ": bare LF";
      if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
        ADD_FAILURE() << "line " << line << ": CR not followed by LF";
      if (bytes[i] == '\n') ++line;
    }

    const auto lines = split_crlf(bytes);
    EXPECT_GE(lines.size(), c.min_lines);
    EXPECT_LE(lines.size(), c.max_lines);
    for (std::size_t n = 0; n < lines.size(); ++n) {
      std::string utf8;
      if (!cp932_to_utf8(lines[n], utf8)) ADD_FAILURE() << "line " << n + 1 << ": not code page 932";
    }
  }
}

// ---- the contents, through the game's own reader -----------------------------------------

class TablesContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tables_ = new game::Tables();
    const auto err = game::load_tables(kDatDir, *tables_);
    load_failed_ = err.has_value();
    if (err) load_error_ = err->file + ":" + std::to_string(err->line);
  }
  static void TearDownTestSuite() {
    delete tables_;
    tables_ = nullptr;
  }
  void SetUp() override { ASSERT_FALSE(load_failed_) << "load_tables failed at " << load_error_; }

  static const game::titem& item(int i) { return tables_->item_table[i]; }
  static bool named(int i) { return !item(i).name.empty(); }
  static bool is_card(int i) { return item(i).kind == 111; }
  static bool is_sword(int i) { return item(i).kind >= 100 && item(i).kind <= 110; }
  // Kinds that leave the item in the inventory when used: figure, nothing-kept, pet bond,
  // and every kind above the card.
  static bool kept_when_used(int kind) { return kind == 8 || kind == 23 || kind == 25 || kind >= 112; }
  static std::string describe(int i) { return "item " + std::to_string(i) + " " + q(item(i).name); }

  static game::Tables* tables_;
  static bool load_failed_;
  static std::string load_error_;
};
game::Tables* TablesContent::tables_ = nullptr;
bool TablesContent::load_failed_ = false;
std::string TablesContent::load_error_;

// Distinct, non-empty, and short enough for where they are shown.
void expect_distinct_names(const std::string& table, const std::string* first, int count,
                           std::size_t max_bytes) {
  std::map<std::string, int> seen;
  for (int i = 0; i < count; ++i) {
    const std::string& s = first[i];
    if (s.empty()) {
      ADD_FAILURE() << table << " " << i << ": empty";
      continue;
    }
    if (s.size() > max_bytes)
      ADD_FAILURE() << table << " " << i << " " << q(s) << ": longer than " << max_bytes
                    << " bytes";
    if (const auto it = seen.find(s); it != seen.end())
      ADD_FAILURE() << table << " " << i << " " << q(s) << ": same as entry " << it->second;
    else
      seen[s] = i;
  }
}

TEST_F(TablesContent, NamesJobsSpiritsAndToysAreDistinctAndFit) {
  // Target buttons cut names above 10 bytes; the enemy label shows "▼:name／job".
  expect_distinct_names("name", tables_->name_table.data(), 226, 10);
  expect_distinct_names("job", tables_->job_table.data(), 26, 12);
  expect_distinct_names("spirit", tables_->aiko_table.data(), 256, 24);

  const char* toys[10] = {"グーグー",     "ビジョン", "ｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰ", "マクベス",
                          "オクタビアン", "ハジメロボット", "イチゴ", "ハリー",
                          "オクタビアン女王継承ver.", "ロラン"};
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(tables_->f_table[i], toys[i]) << "toy " << i << " " << q(tables_->f_table[i]);
}

TEST_F(TablesContent, EverySkillLevelIsNamedAndLevelOneDescribesTheSkill) {
  const char* status_names[25] = {"",         "でこぴん", "剣術",     "弓矢狼",     "機械",
                                  "暗黒剣",   "獣",       "スターソード", "ビンタ", "魔術",
                                  "占星術",   "竜言語魔法", "猫召喚", "呪術",       "Ｍ法",
                                  "妖精術",   "ダンス",   "でこぴん２", "タマネギ剣", "シルヴィア剣",
                                  "盗む",     "泣く",     "カード化", "食べる",     "星を見上げる"};
  for (int k = 1; k <= 24; ++k) {
    std::set<std::string> levels;
    for (int n = 1; n <= 10; ++n) {
      const auto& rec = tables_->magic_table[(k - 1) * 10 + (n - 1)];
      if (rec.name.empty()) ADD_FAILURE() << "skill " << k << " level " << n << ": no name";
      // The level-up message names the old and the new level.
      if (!levels.insert(rec.name).second)
        ADD_FAILURE() << "skill " << k << " level " << n << " " << q(rec.name)
                      << ": same name as a lower level";
    }
    const auto& first = tables_->magic_table[(k - 1) * 10];
    SCOPED_TRACE("skill " + std::to_string(k) + " " + q(status_names[k]));
    EXPECT_NE(first.name.find(status_names[k]), std::string::npos)
        << "level-1 name " << q(first.name) << " is not the skill's own";
    EXPECT_FALSE(first.power.empty()) << "no spirit power";
    // Every use takes k div 2 MP (the prologue of a skill use), so that is what the panel shows.
    EXPECT_EQ(first.mp_cost, std::to_string(k / 2)) << "MP cost";
    EXPECT_FALSE(first.comment.empty()) << "comment must be a text or \"0\"";
  }
}

TEST_F(TablesContent, ItemNamesAreUniqueAndEveryItemIsDescribed) {
  std::map<std::string, int> seen;
  for (int i = 0; i < game::item_count_max; ++i) {
    const auto& it = item(i);
    if (!named(i)) {
      // An empty record is no item at all; stray fields there would hint at a lost name.
      if (!it.about.empty() || it.kind != 0 || it.value != 0)
        ADD_FAILURE() << "item " << i << ": no name but other fields set";
      continue;
    }
    // The inventory finds a row by its name, so a repeated name hides the earlier item.
    if (const auto prev = seen.find(it.name); prev != seen.end())
      ADD_FAILURE() << describe(i) << ": same name as item " << prev->second;
    else
      seen[it.name] = i;
    if (it.about.empty()) ADD_FAILURE() << describe(i) << ": no description";
    if (it.name.size() > 24) ADD_FAILURE() << describe(i) << ": name too wide for the list";
    if (it.about.size() > 160) ADD_FAILURE() << describe(i) << ": description too long for its label";
    const bool known_kind = (it.kind >= 0 && it.kind <= 31) || (it.kind >= 100 && it.kind <= 111);
    if (!known_kind) ADD_FAILURE() << describe(i) << ": kind " << it.kind << " does nothing";
    // Kinds 0..7 scale their value; 0 would announce a recovery of nothing.
    if (it.kind >= 0 && it.kind <= 7 && it.value <= 0)
      ADD_FAILURE() << describe(i) << ": kind " << it.kind << " with value " << it.value;
  }
  EXPECT_GT(seen.size(), 250u) << "a thin catalogue";
}

int hp_healed(const game::titem& it) {
  return it.kind == 0 ? it.value * 10 : it.kind == 1 ? it.value * 20 : -1;
}
int mp_healed(const game::titem& it) {
  return it.kind == 2 ? it.value * 5 : it.kind == 3 ? it.value * 10 : -1;
}

TEST_F(TablesContent, ShopGoodsAreWhatTheShopsSell) {
  struct Good {
    int number;
    const char* name;  // as the shop's success message spells it
    std::function<bool(const game::titem&)> effect;
    const char* promise;
  };
  const Good goods[] = {
      {0, "ｽﾃｨｯｸﾊﾟﾝ", [](const game::titem& it) { return hp_healed(it) == 20; }, "heals 20 Hp"},
      {1, "ﾛﾝｸﾞ･ｽﾃｨｯｸﾊﾟﾝ", [](const game::titem& it) { return hp_healed(it) == 30; }, "heals 30 Hp"},
      {14, "スミレ草", [](const game::titem& it) { return mp_healed(it) == 10; }, "heals 10 Mp"},
      {47, "エリスの石のかけら", [](const game::titem& it) { return it.kind == 18; }, "adds lifespan"},
      {226, "ヂャウ・フレンズ", [](const game::titem& it) { return it.kind >= 26 && it.kind <= 29; },
       "raises a pet value"},
      {228, "水", [](const game::titem& it) { return it.kind == 31; }, "waters the plant"},
  };
  for (const auto& g : goods) {
    EXPECT_EQ(item(g.number).name, g.name) << describe(g.number) << ": shop name";
    EXPECT_TRUE(g.effect(item(g.number)))
        << describe(g.number) << ": kind " << item(g.number).kind << " value "
        << item(g.number).value << " does not do what the shop promises (" << g.promise << ")";
  }
}

TEST_F(TablesContent, FiguresAreItems35To44AndOnlyThose) {
  // The words each figure calls out when it helps in battle, figure 1..10.
  const char* moves[10] = {"【スターソード】", "【毒攻撃】",   "【眠りのキッス】", "【悪魔のベーゼ】",
                           "【優しさの傷跡】", "【神様の御水】", "【沸き上がる力】", "【精霊への呼びかけ】",
                           "【ｍ刻印】",       "【イタズラ】"};
  for (int i = 0; i < game::item_count_max; ++i) {
    const bool figure_slot = i >= 35 && i <= 44;
    if (figure_slot) {
      EXPECT_TRUE(named(i)) << "item " << i << ": figure " << i - 34 << " has no name";
      EXPECT_EQ(item(i).kind, 8) << describe(i) << ": figure " << i - 34 << " must be kind 8";
      EXPECT_NE(item(i).about.find(moves[i - 35]), std::string::npos)
          << describe(i) << ": description does not tell its move " << u(moves[i - 35]);
    } else if (named(i) && item(i).kind == 8) {
      // The inventory numbers a figure by its item number minus 34.
      ADD_FAILURE() << describe(i) << ": kind 8 outside the figure range 35..44";
    }
  }
}

TEST_F(TablesContent, CardsAreOnePerJobAndOnlyThere) {
  std::map<int, int> by_value;
  for (int i = 256; i <= 282; ++i) {
    ASSERT_TRUE(named(i)) << "item " << i << ": the card of job " << i - 256 << " has no name";
    EXPECT_EQ(item(i).kind, 111) << describe(i) << ": a card must be kind 111";
    EXPECT_GE(item(i).value, 0) << describe(i) << ": card effect";
    EXPECT_LE(item(i).value, 31) << describe(i) << ": card effect";
    if (const auto prev = by_value.find(item(i).value); prev != by_value.end())
      ADD_FAILURE() << describe(i) << ": same card effect " << item(i).value << " as item " << prev->second;
    by_value[item(i).value] = i;
  }
  EXPECT_EQ(by_value.count(27), 1u) << "no card the card master does not know (effect 27)";
  for (int i = 0; i < game::item_count_max; ++i)
    if ((i < 256 || i > 282) && named(i) && is_card(i))
      ADD_FAILURE() << describe(i) << ": a card outside 256..282";
}

TEST_F(TablesContent, FindsTradesAndSwordsDrawFromTheRightRanges) {
  // Searches, trap boxes, stealing and drops pick among 0..252.
  std::map<std::string, int> spread;
  for (int i = 0; i <= 252; ++i) {
    if (!named(i)) continue;
    const int k = item(i).kind;
    EXPECT_FALSE(is_card(i)) << describe(i) << ": a card among the finds";
    if (k == 0 || k == 1 || k == 19) ++spread["healing"];
    if (k == 2 || k == 3) ++spread["mp"];
    if ((k >= 9 && k <= 16) || k == 20 || k == 21 || k == 22) ++spread["stat"];
    if (k == 24) ++spread["dream"];
    if (k == 6) ++spread["money"];
    if (k == 7) ++spread["star"];
    if (k >= 100 && k <= 110) ++spread["sword"];
  }
  for (const char* what : {"healing", "mp", "stat", "dream", "money", "star", "sword"})
    EXPECT_GE(spread[what], 3) << "few " << what << " items among the finds 0..252";

  // Card effects 21 and 20 hand over 0..50 and 51..68 whatever the record holds.
  for (int i = 0; i <= 68; ++i)
    EXPECT_TRUE(named(i)) << "item " << i << ": a card trade can give this nameless record";

  // Card effect 25 gives a named item of 512..767: a treasure, not a card.
  int treasures = 0;
  for (int i = 512; i <= 767; ++i) {
    if (!named(i)) continue;
    ++treasures;
    EXPECT_TRUE(item(i).kind >= 0 && item(i).kind <= 31 && item(i).kind != 8)
        << describe(i) << ": a treasure of card effect 25 should be an ordinary item";
  }
  EXPECT_GT(treasures, 0) << "card effect 25 can never give an item";

  // Swords are released for their value x 100 円 and only come from finds.
  for (int i = 0; i < game::item_count_max; ++i) {
    if (!named(i) || !is_sword(i)) continue;
    EXPECT_GT(item(i).value, 0) << describe(i) << ": sword with no release fee";
    EXPECT_LE(i, 252) << describe(i) << ": a sword no find can give";
  }
}

TEST_F(TablesContent, RewardsKeepsakeAndPetMarkerStayWhenUsed) {
  for (int i = 290; i <= 300; ++i) {
    ASSERT_TRUE(named(i)) << "item " << i << ": the game announces it by name";
    EXPECT_TRUE(kept_when_used(item(i).kind) && item(i).kind != 8)
        << describe(i) << ": kind " << item(i).kind << " is used up (or taken for a figure)";
  }
  // Its name is part of the message shown when the pet dies.
  EXPECT_EQ(item(299).name, "ヂャウの形見") << describe(299) << ": the keepsake's name";
  EXPECT_EQ(item(300).kind, 25) << describe(300) << ": the living pet's marker";
}

// ---- the generator's refusals ----------------------------------------------------------------

TEST(TablesGenerator, FailsWithFileAndLine) {
  struct Case {
    const char* table;
    const char* source;  // UTF-8
    int line;
    const char* why;
  };
  const Case cases[] = {
      {"name", "# x\n0 | ok\n1 | caf\xC3\xA9\n", 3, "no code page 932 form"},       // é
      {"name", "0 | ok\n\n2 | smile \xF0\x9F\x98\x80\n", 3, "no code page 932 form"},  // emoji
      {"item", "0 | a | b | 1 | 2\n1 | a2 | b | one | 2\n", 2, "integer"},
      {"item", "5 | a | b | 1\n", 1, "field"},
      {"name", "0 | a\n0 | b\n", 2, "already given"},
      {"name", "226 | too far\n", 1, "outside"},
      {"magic", "25.1 | no such skill\n", 1, "skill"},
      {"name", "0 | \xFF\xFE\n", 1, "UTF-8"},
  };
  const std::string dir = std::string(LUMINACLE3_BUILD_DIR) + "/tables_test_tmp";
  std::string mk = "mkdir -p '" + dir + "'";
  ASSERT_EQ(std::system(mk.c_str()), 0);
  int n = 0;
  for (const auto& c : cases) {
    const std::string src = dir + "/case" + std::to_string(n) + ".txt";
    const std::string out = dir + "/case" + std::to_string(n) + ".dat";
    const std::string err = dir + "/case" + std::to_string(n) + ".err";
    ++n;
    SCOPED_TRACE(src);
    std::ofstream(src, std::ios::binary) << c.source;
    std::remove(out.c_str());
    const std::string cmd = std::string("'") + LUMINACLE3_TABLEGEN + "' " + c.table + " '" + src +
                            "' '" + out + "' 2> '" + err + "'";
    EXPECT_NE(std::system(cmd.c_str()), 0) << "accepted a faulty source";
    const std::string message = read_bytes(err);
    EXPECT_NE(message.find(src + ":" + std::to_string(c.line) + ":"), std::string::npos)
        << "message does not name the file and line: " << message;
    EXPECT_NE(message.find(c.why), std::string::npos) << message;
    EXPECT_FALSE(std::ifstream(out).good()) << "left an output behind";
  }
  const std::string rm = "rm -rf '" + dir + "'";
  EXPECT_EQ(std::system(rm.c_str()), 0);
}

}  // namespace
