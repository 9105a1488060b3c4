// The home room and the pet played from an input script, headless, as a player would: from the
// map into the room, a pet made, back out, the pet panel opened and closed.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <sstream>

#include "game/save.h"
#include "script/events.h"
#include "script/headless_run.h"
#include "support/program_dir.h"

namespace {

// This file is compiled as UTF-8 (Qt's JSON headers need it); the transcript is UTF-8 too.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(HomeScript, FromTheMapIntoTheRoomAPetItsPanelAndBack) {
  ProgramDir dir;
  game::tmy hero;
  game::new_game_values(hero, [](int) { return 0; });
  hero.stars = 20;  // enough for the pet button
  hero.lv = 120;
  hero.toys[2] = 1;
  hero.play_ticks = 16;
  hero.item_count[1] = 1;
  dir.write("dat/my.dat", game::serialize_save(hero));

  const char* text =
      "click Button39\n"  // コンティニュー
      "click Button23\n"  // おうち
      "snapshot\n"
      "click bokujyo_b\n"  // ペット
      "click bokujyo_b\n"  // a second one is refused
      "click Button24\n"   // 出る
      "click BitBtn5\n"    // the pet panel
      "wait 100\n"
      "snapshot\n"
      "click BitBtn6\n"  // 閉じる
      "snapshot\n"
      "close\n";
  script::Script s = script::parse_script(text);
  ASSERT_TRUE(s.error.empty()) << s.error;
  script::Source src(std::move(s.events));
  script::HeadlessOptions o;
  o.program_dir = dir.path();
  o.seed = 2026;
  o.transcript = dir.path() + "/t.jsonl";
  std::FILE* err = std::tmpfile();
  ASSERT_EQ(script::run_headless(o, src, err), 0);
  std::fclose(err);

  std::vector<QJsonObject> snaps;
  QStringList texts, sounds, refused;
  std::istringstream in(dir.read("t.jsonl"));
  for (std::string l; std::getline(in, l);) {
    QJsonObject j = QJsonDocument::fromJson(QByteArray::fromStdString(l)).object();
    if (j.contains("snapshot")) snaps.push_back(j["snapshot"].toObject());
    if (j.contains("text")) texts << j["text"].toString();
    if (j.contains("sound")) sounds << j["sound"].toString();
    if (j.contains("refused")) refused << j["refused"].toString();
  }
  EXPECT_TRUE(refused.isEmpty()) << refused.join(", ").toStdString();
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(texts, (QStringList{q("ペットができた！！"), q("既にペットがいます。")}));
  EXPECT_EQ(sounds, (QStringList{"1.wav", "1.wav", "on1.wav", "off1.wav", "1.wav"}));

  // In the room: the figure on its shelf, the item collected, the pencil on the podium.
  QJsonArray room = snaps[0]["visible"].toArray();
  EXPECT_TRUE(room.contains("my_box"));
  EXPECT_TRUE(room.contains("Image3"));
  EXPECT_FALSE(room.contains("Image1"));
  EXPECT_TRUE(room.contains("bokujyo_b"));
  EXPECT_FALSE(room.contains("map_box"));
  const QString status = snaps[0]["captions"].toObject()["state_my"].toString();
  EXPECT_TRUE(status.startsWith(q("アイテム取得\r達成率：1/"))) << status.toStdString();
  EXPECT_TRUE(status.endsWith(q("表彰台：【名前入り鉛筆】\r　　　　(Lv100達成)\r　称号：なし")))
      << status.toStdString();

  // On the map with the pet panel open, its text written by the timer.
  QJsonArray open = snaps[1]["visible"].toArray();
  EXPECT_TRUE(open.contains("map_box"));
  EXPECT_FALSE(open.contains("my_box"));
  EXPECT_TRUE(open.contains("p_box"));
  EXPECT_TRUE(open.contains("jau_cg"));
  QJsonObject my = snaps[1]["my"].toObject();
  EXPECT_EQ(my["item_count"].toArray()[300].toInt(), 1);
  const int friendship = my["pet_friendship"].toInt(), str = my["pet_str"].toInt(),
            life = my["pet_life"].toInt();
  EXPECT_TRUE(friendship >= 0 && friendship <= 9) << friendship;
  EXPECT_TRUE(str >= 1 && str <= 5) << str;
  EXPECT_EQ(my["pet_wis"].toInt(), 1);
  EXPECT_TRUE(life >= 8 && life <= 12) << life;
  const QString name = my["pet_name"].toString();
  EXPECT_FALSE(name.isEmpty());
  const QString mood = friendship <= 4 ? q("ご機嫌斜めのようだ") : q("あまりなついていない");
  EXPECT_EQ(snaps[1]["captions"].toObject()["p_state_l"].toString(),
            q("▼") + name + q("ちゃん-----------------\r友情：") + QString::number(friendship) +
                q("\r強さ：") + QString::number(str) + q("\r賢さ：1\r生命：") + QString::number(life) +
                "\r\r" + mood);

  EXPECT_FALSE(snaps[2]["visible"].toArray().contains("p_box"));

  // The pet is saved with the game.
  game::tmy back;
  ASSERT_FALSE(game::parse_save(dir.read("dat/my.dat"), back).has_value());
  EXPECT_EQ(back.item_count[300], 1);
  EXPECT_EQ(back.pet_friendship, friendship);
  EXPECT_EQ(back.pet_life, life);
  EXPECT_EQ(back.item_flags[1], 1);
}

}  // namespace
