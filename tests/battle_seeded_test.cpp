#include <gtest/gtest.h>

#include <algorithm>

#include "battle/start.h"
#include "game/tables.h"
#include "platform/headless_host.h"
#include "platform/random.h"
#include "support/program_dir.h"
#include "ui/game.h"
#include "wiring/wiring.h"

namespace {

// Whole battles on the real tables with the seeded generator, played by a simple player:
// 魔術 when low, else 剣術 while the MP lasts, else でこぴん, always on the first living enemy.
struct Seeded : ::testing::Test {
  ProgramDir dir;
  platform::HeadlessHost host{dir.path()};
  std::string final_state;

  std::vector<std::string> play(std::uint64_t seed, int battles, std::vector<bool> answers = {}) {
    platform::SeededRandom rng(seed);
    ui::Game g(host, rng);
    wiring::wire_game(g);
    EXPECT_FALSE(game::load_tables(dir.path() + "/dat", g.tables).has_value());
    auto& my = g.my;
    my.hero_name = "ライズ";
    my.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
    my.lv = 3;
    my.max_hp = my.hp = 45;
    my.max_mp = my.mp = 8;
    my.spirits = 15;
    my.money = 50;
    my.life = 100;
    my.msg_wait = 700;
    my.skill_lv[1] = 3;
    my.skill_lv[2] = 1;
    my.skill_lv[9] = 1;
    g.area.area_no = 2;
    g.area.area_tier = 1;
    g.area.area_name = "ゆめの国";
    for (bool a : answers) host.answers.push_back(a);
    for (int b = 0; b < battles; ++b) {
      g.form.danjyon_box.set_visible(false);
      battle::start_battle(g);
      for (int turn = 0; turn < 200 && g.form.battle_box.visible(); ++turn) {
        ui::BattlePanels& p = g.form.battle;
        const int k = my.hp < 20 && my.mp >= 4 ? 9 : my.mp >= 1 ? 2 : 1;
        (k == 9 ? p.w2_b : p.w1_b).on_click();
        p.w(k).on_mouse_move(1, 1);
        p.w(k).on_click();
        if (g.form.e_who_box.visible()) {
          int s = 1;
          while (s < 4 && g.units[s].e_hp < 1) ++s;
          p.e(s).on_mouse_move(1, 1);
          p.e(s).on_click();
        }
      }
      EXPECT_FALSE(g.form.battle_box.visible()) << "the battle ended";
    }
    std::vector<std::string> out;
    for (const auto& m : host.messages) out.push_back(u8(m));
    for (const auto& q : host.questions) out.push_back("? " + u8(q));
    final_state = "lv " + std::to_string(my.lv) + " exp " + std::to_string(my.exp) + " hp " +
                  std::to_string(my.hp) + " mp " + std::to_string(my.mp) + " money " +
                  std::to_string(my.money) + " spirits " + std::to_string(my.spirits) + " " +
                  u8(my.spirit_name) + " clock " + std::to_string(host.clock);
    return out;
  }
};

}  // namespace

// Transcripts read and checked by hand: the blows (剣術 (s / 10 + 1) x L + 5 as the spirits
// wear down, the critical tripling), 魔術's 45 / 10 + 1, the experience by level difference,
// the 1-in-10 hundred yen, the spirit offers showing the count as it stands, the drop, and the
// virtual time of every message and effect.
TEST_F(Seeded, WholeBattlesFollowTheirTranscripts) {
  struct Case {
    std::uint64_t seed;
    const char* state;
    std::vector<std::string> transcript;
  };
  // clang-format off
  const Case cases[] = {
      {7,
       "lv 3 exp 16 hp 21 mp 2 money 60 spirits 1 ほこり clock 36481",
       {
          "ﾌﾞﾗｯｸｽが現れた\rティナが現れた\r",
          "ライズの攻撃",
          "【剣術】で攻撃した",
          "7ダメージ与えた",
          "ﾌﾞﾗｯｸｽの攻撃",
          "でこぴん>Lv1でこぴん",
          "6のダメージを受けた",
          "ティナの攻撃",
          "でこぴん>Lv1でこぴん",
          "6のダメージを受けた",
          "ライズの攻撃",
          "【剣術】で攻撃した",
          "7ダメージ与えた",
          "ﾌﾞﾗｯｸｽの攻撃",
          "でこぴん>Lv1でこぴん\r\rミスした",
          "ティナの攻撃",
          "でこぴん>Lv1でこぴん",
          "6のダメージを受けた",
          "ライズの攻撃",
          "【剣術】で攻撃した",
          "7ダメージ与えた",
          "ﾌﾞﾗｯｸｽを倒した",
          "11expの経験値を得た\r5円手に入れた",
          "敵の精霊【ほこり】を奪った",
          "ティナの攻撃",
          "でこぴん>Lv1でこぴん",
          "6のダメージを受けた",
          "ライズの攻撃",
          "【剣術】で攻撃した",
          "6ダメージ与えた",
          "ティナの攻撃",
          "でこぴん>Lv1でこぴん",
          "6のダメージを受けた",
          "ライズの攻撃",
          "【魔術】を唱えた",
          "ライズは5回復した",
          "ティナの攻撃",
          "でこぴん>Lv1でこぴん",
          "5のダメージを受けた",
          "ライズの攻撃",
          "【ダブルでこぴん】で攻撃した",
          "6ダメージ与えた",
          "ティナの攻撃",
          "でこぴん>Lv1でこぴん",
          "5のダメージを受けた",
          "ライズの攻撃",
          "【ダブルでこぴん】で攻撃した",
          "6ダメージ与えた",
          "ティナを倒した",
          "5expの経験値を得た\r5円手に入れた",
          "ライズは【水晶玉】を見つけた！",
          "? 敵の精霊【ほこり】△5を奪いますか？\r\rアナタの精霊\r＞【ｽﾀｰﾀﾞﾝｽ】△12",
          "? 敵の精霊【ほこり】△3を奪いますか？\r\rアナタの精霊\r＞【ほこり】△1",
       }},
      {3,
       "lv 3 exp 32 hp 17 mp 3 money 60 spirits 5 朝つゆ clock 34086",
       {
          "ツキが現れた\rブリギッタが現れた\r",
          "ライズの攻撃",
          "【剣術】で攻撃した",
          "7ダメージ与えた",
          "ツキの攻撃",
          "でこぴん>Lv1でこぴん",
          "5のダメージを受けた",
          "ブリギッタの攻撃",
          "でこぴん>Lv2でこぴん",
          "7のダメージを受けた",
          "ライズの攻撃",
          "【剣術】で攻撃した",
          "剣ｸﾘﾃｨｶﾙ！",
          "21ダメージ与えた",
          "ツキを倒した",
          "11expの経験値を得た\r5円手に入れた",
          "敵の精霊【朝つゆ】を奪った",
          "ブリギッタの攻撃",
          "でこぴん>Lv2でこぴん",
          "7のダメージを受けた",
          "ライズの攻撃",
          "【剣術】で攻撃した",
          "6ダメージ与えた",
          "ブリギッタの攻撃",
          "でこぴん>Lv1でこぴん",
          "6のダメージを受けた",
          "ライズの攻撃",
          "【剣術】で攻撃した",
          "6ダメージ与えた",
          "ブリギッタの攻撃",
          "でこぴん>Lv1でこぴん\r\rミスした",
          "ライズの攻撃",
          "【剣術】で攻撃した",
          "6ダメージ与えた",
          "ブリギッタの攻撃",
          "でこぴん>Lv1でこぴん",
          "7のダメージを受けた",
          "ライズの攻撃",
          "【剣術】で攻撃した",
          "6ダメージ与えた",
          "ブリギッタの攻撃",
          "でこぴん>Lv1でこぴん",
          "7のダメージを受けた",
          "ライズの攻撃",
          "【剣術】で攻撃した",
          "6ダメージ与えた",
          "ブリギッタを倒した",
          "21expの経験値を得た\r5円手に入れた",
          "? 敵の精霊【朝つゆ】△10を奪いますか？\r\rアナタの精霊\r＞【ｽﾀｰﾀﾞﾝｽ】△13",
          "? 敵の精霊【朝つゆ】△6を奪いますか？\r\rアナタの精霊\r＞【朝つゆ】△5",
       }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    host.messages.clear();
    host.questions.clear();
    host.clock = 0;
    const auto t = play(c.seed, 1, {true});
    std::vector<std::string> want;
    for (const std::string& m : c.transcript)
      want.push_back(m.rfind("? ", 0) == 0 ? "? " + u8(m.substr(2)) : u8(m));
    EXPECT_EQ(t, want);
    EXPECT_EQ(final_state, u8(c.state));
  }
}

// Players who pick any learned skill of the three families, any target, sometimes flee, and
// answer offers at random, with figures and a pet that step in, in ordinary and boss battles of
// every area: every battle ends, and the sanitizers stay quiet.
TEST_F(Seeded, RandomPlayersAlwaysFinish) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    platform::SeededRandom rng(seed);
    platform::SeededRandom player(seed * 7919);
    ui::Game g(host, rng);
    wiring::wire_game(g);
    ASSERT_FALSE(game::load_tables(dir.path() + "/dat", g.tables).has_value());
    auto& my = g.my;
    my.hero_name = "ライズ";
    my.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
    my.lv = 1 + player.random(40);
    my.max_hp = my.hp = 30 + 12 * my.lv;
    my.max_mp = my.mp = 10 + 2 * my.lv;
    my.spirits = player.random(300);
    my.luck = player.random(60) - 10;
    my.msg_wait = 0;
    for (int k = 1; k <= 24; ++k) my.skill_lv[k] = static_cast<game::byte>(player.random(11));
    // Some figures, and now and then a pet, so the assists step in too.
    for (int i = 35; i <= 44; ++i) my.item_count[i] = static_cast<game::byte>(player.random(2));
    if (player.random(2) == 0) {
      my.item_count[300] = 1;
      my.pet_name = "ポチ";
      my.pet_str = player.random(10);
      my.pet_wis = player.random(11);
      my.pet_life = 1 + player.random(20);
      my.pet_friendship = player.random(31);
    }
    my.skill_lv[1] = 1;
    const int area = 2 + player.random(11);
    g.area.area_no = area;
    g.area.area_tier = std::min(area - 2, 4);
    g.area.boss_name = "ボス";
    g.area.boss_line = "来い";
    g.area.boss_lv = my.lv + 2;
    g.area.boss_hp = 40 + 10 * my.lv;
    g.area.boss_mp = 50;
    g.area.boss_attr = player.random(5);
    g.area.boss_job = player.random(28);
    g.area.boss_spirits = 100;
    for (int i = 0; i < 8; ++i) host.answers.push_back(player.random(2) == 0);
    g.boss_battle = seed % 3 == 0;
    if (g.boss_battle)
      battle::start_boss_battle(g);
    else
      battle::start_battle(g);
    int turns = 0;
    for (; turns < 3000 && g.form.battle_box.visible(); ++turns) {
      ui::BattlePanels& p = g.form.battle;
      my.hp = std::max(my.hp, my.max_hp / 2);  // a long fight, not a quick defeat
      // Drained below 0, the MP would refuse every skill, でこぴん too, and a lucky hero who
      // cannot flee would stand there for ever while the line above keeps him alive.
      my.mp = std::max(my.mp, 0);
      if (player.random(12) == 0) {
        p.Button50.on_click();
        continue;
      }
      std::vector<int> usable;
      auto family = [&](int k) -> ui::Component& { return k > 16 ? p.w3_b : k > 8 ? p.w2_b : p.w1_b; };
      for (int k = 1; k <= 24; ++k)
        if (my.skill_lv[k] && k / 2 <= my.mp && family(k).visible()) usable.push_back(k);
      if (usable.empty()) {
        p.Button50.on_click();
        continue;
      }
      const int k = usable[player.random(static_cast<int>(usable.size()))];
      family(k).on_click();
      p.w(k).on_mouse_move(1, 1);
      p.w(k).on_click();
      if (g.form.e_who_box.visible()) {
        std::vector<int> living;
        for (int s = 1; s <= 4; ++s)
          if (p.e(s).visible()) living.push_back(s);
        ASSERT_FALSE(living.empty()) << "a target box without a target";
        p.e(living[player.random(static_cast<int>(living.size()))]).on_click();
      }
    }
    EXPECT_LT(turns, 3000) << "the battle never ended";
    EXPECT_FALSE(g.form.battle_box.visible());
    host.answers.clear();
  }
}
