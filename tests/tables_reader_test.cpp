/*
 * Checks how the table parsers treat input that is too long, too short or malformed. The first two
 * tests call the parsers directly on small texts, while the last damages a catalogue in a scratch
 * folder and runs the game's start and close on it.
 */
#include <gtest/gtest.h>

#include "game/save.h"
#include "game/tables.h"
#include "support/game_fixture.h"
#include "ui/lifecycle.h"

TEST(TablesReader, ReadsExactlyItsCountAndLeavesAShortTailEmpty) {
  game::Tables t;
  std::string names;
  // The lines are numbered 0 to 229, more than the table takes, so index 225 must hold the 226th
  // line.
  for (int i = 0; i < 230; ++i) names += "名前" + std::to_string(i) + "\r\n";
  game::parse_name_table(names, t);
  EXPECT_EQ(t.name_table[225], "名前225");  // the lines after the count are not read

  // The stale entry proves that parsing clears what the text does not reach: two lines fill
  // entries 0 and 1, and entry 5 must come back empty.
  t.f_table[5] = "old";
  game::parse_f_table("グーグー\r\nビジョン\r\n", t);
  EXPECT_EQ(t.f_table[1], "ビジョン");
  EXPECT_EQ(t.f_table[2], "");
  EXPECT_EQ(t.f_table[5], "");

  // A record spans five lines with the comment last, so the sixth line is the name of record 1,
  // whose other fields stay empty.
  game::parse_magic_table("でこぴん\r\n\r\n★★\r\n0\r\nおでこ\r\n痛でこぴん\r\n", t);
  EXPECT_EQ(t.magic_table[0].comment, "おでこ");
  EXPECT_EQ(t.magic_table[1].name, "痛でこぴん");
  EXPECT_EQ(t.magic_table[1].power, "");
  EXPECT_EQ(t.magic_table[255].name, "");

  t.item_table[1].kind = 9;
  // Blanks around a number and words after it are accepted: "  0  " reads as 0 and "2 twenty" as
  // 2.
  ASSERT_FALSE(game::parse_item_table("ｽﾃｨｯｸﾊﾟﾝ\r\nＨｐを回復\r\n  0  \r\n2 twenty\r\n", t).has_value());
  EXPECT_EQ(t.item_table[0].kind, 0);
  EXPECT_EQ(t.item_table[0].value, 2);
  EXPECT_EQ(t.item_table[1].name, "");
  EXPECT_EQ(t.item_table[1].kind, 0);  // past the end, numbers read as 0
}

TEST(TablesReader, AMalformedItemNumberNamesItsLine) {
  game::Tables t;
  auto err = game::parse_item_table("a\r\nabout a\r\n1\r\n2\r\nb\r\nabout b\r\nthree\r\n4\r\n", t);
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->line, 7);
  EXPECT_EQ(err->why, game::ReadError::Why::malformed_number);
}

namespace {
using TablesStart = GameFixture;
}

TEST_F(TablesStart, ABrokenCatalogueStopsTheStartWithFileAndLine) {
  // This default save is the baseline for the last check: after the failed start and the close,
  // the file must still hold the same bytes.
  dir.write("dat/my.dat", game::serialize_save(game::tmy{}));
  std::string items = dir.read("dat/item.dat");
  // Record 3's kind is line 4 * 3 + 3 = 15.
  size_t pos = 0;
  for (int i = 0; i < 14; ++i) pos = items.find("\r\n", pos) + 2;
  items.replace(pos, items.find("\r\n", pos) - pos, "x1");
  dir.write("dat/item.dat", items);
  ui::FormCreate(g());
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_NE(host.errors[0].find("item.dat"), std::string::npos) << u8(host.errors[0]);
  EXPECT_NE(host.errors[0].find("15行目"), std::string::npos) << u8(host.errors[0]);
  EXPECT_EQ(g().tables.f_table[0], "");  // read after the catalogue: skipped
  EXPECT_EQ(g().my.money, 0);            // no 100 yen
  EXPECT_TRUE(ui::FormClose(g()));
  EXPECT_EQ(dir.read("dat/my.dat"), game::serialize_save(game::tmy{}));
}
