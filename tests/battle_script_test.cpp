// A battle played from an input script on the headless run: a figure steps in at the first
// turn, and the hero gazes at the stars and finishes with the Sylvia sword.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "game/save.h"
#include "script/events.h"
#include "script/headless_run.h"
#include "script/source.h"
#include "support/program_dir.h"
#include "text/cp932.h"

namespace {

// The value of `key` in each transcript line that has it, in order ("text", "draw", ...).
std::vector<std::string> values_of(const std::string& transcript, const std::string& key,
                                   bool quoted = true) {
  std::vector<std::string> out;
  std::istringstream in(transcript);
  const std::string tag = "\"" + key + "\":" + (quoted ? "\"" : "");
  for (std::string l; std::getline(in, l);) {
    const size_t at = l.find(tag);
    if (at == std::string::npos) continue;
    const size_t from = at + tag.size();
    out.push_back(l.substr(from, (quoted ? l.find('"', from) : l.find_first_of(",}", from)) - from));
  }
  return out;
}

// A seasoned hero with two special skills, a lucky hand (figures come one time in 15), the
// figure ネムリナ and a pet.
game::tmy hero() {
  game::tmy h;
  h.hero_name = "ライズ";
  h.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
  h.hp = h.max_hp = 300;
  h.mp = h.max_mp = 80;
  h.lv = 20;
  h.life = 100;
  h.spirits = 150;
  h.money = 100;
  h.luck = 40;
  h.def = 5;
  h.msg_wait = 100;
  h.skill_lv[1] = 1;
  h.skill_lv[19] = 10;   // シルヴィア剣
  h.skill_lv[24] = 3;    // 星を見上げる
  h.item_count[37] = 1;  // figure 3, ネムリナ
  h.item_count[300] = 1;
  h.pet_name = "ポチ";
  h.pet_str = 3;
  h.pet_wis = 10;
  h.pet_life = 20;
  h.pet_friendship = 30;
  return h;
}

}  // namespace

TEST(BattleScript, AFigureStepsInAndTheSpecialSkillsWin) {
  ProgramDir dir;
  dir.write("dat/my.dat", game::serialize_save(hero()));
  std::string text = R"(click Button39   # continue
click BitBtn5            # the pet's panel, open and closed: its picture is loaded
click BitBtn5
click map2               # ゆめの国
)";
  for (int i = 0; i < 10; ++i) text += "click Button27\n";
  text += R"(click w3_b              # とくしゅ
hover w24
click w24                # 星を見上げる
click w3_b
hover w19
click w19                # シルヴィア剣
answer no                # keep the hero's own spirit
)";
  script::Script s = script::parse_script(text);
  ASSERT_TRUE(s.error.empty()) << s.error;
  script::Source src(std::move(s.events));
  script::HeadlessOptions o;
  o.program_dir = dir.path();
  o.seed = 2;
  o.transcript = dir.path() + "/t.jsonl";
  std::FILE* err = std::tmpfile();
  ASSERT_EQ(script::run_headless(o, src, err), 0);
  std::fclose(err);
  const std::string transcript = dir.read("t.jsonl");

  // Read by hand: a trap on the way costs 152 yen; レオン appears; Random(10) = 2, so the hero
  // strikes first; the assist draw random(max(15, 50 - 40)) = 0 is a figure attempt, and the
  // figure draws 6, 4, 8, 8, 2 are not carried before 3, ネムリナ, whose sleeping kiss acts.
  // 星を見上げる at level 3 rolls 1: three stars. The sleeping enemy stays asleep. シルヴィア剣 at
  // level 10 with 149 spirits: (149 / 15 + 1) x 10 + 3 = 103, which fells レオン.
  const std::vector<std::string> texts = values_of(transcript, "text");
  std::vector<std::string> battle;
  bool on = false;
  for (const std::string& t : texts) {
    on = on || t == u8("レオンが現れた\\r");
    if (on) battle.push_back(t);
  }
  std::vector<std::string> expected;
  for (const char* t :
       {"レオンが現れた\\r", "ﾌｨｷﾞｭｱ【ネムリナ】の攻撃", "【眠りのキッス】\\r↓\\r↓\\r敵全員を眠らせた！",
        "ライズの攻撃", "【夕焼けの星】を使った", "ライズ「星が奇麗だな・・・・」",
        "ライズ「わあ、星がたくさん」", "星を3コ手に入れた", "レオンは眠っている････", "ライズの攻撃",
        "【シルヴィア・極光】を使った", "103ダメージ与えた", "レオンを倒した",
        "1expの経験値を得た\\r13円手に入れた"})
    expected.push_back(u8(t));
  EXPECT_EQ(battle, expected);
  EXPECT_NE(
      std::find(texts.begin(), texts.end(), u8("ライズはつまづいた。\\r↓\\rお金を152円落としてしまった")),
      texts.end());
  EXPECT_EQ(values_of(transcript, "question").size(), 1u);

  // The draws from the encounter's first-strike roll to the figure that acts.
  const std::vector<std::string> draws = values_of(transcript, "draw", false);
  const std::vector<std::string> results = values_of(transcript, "result", false);
  ASSERT_EQ(draws.size(), results.size());
  std::vector<std::string> pairs;
  for (size_t i = 0; i < draws.size(); ++i) pairs.push_back(draws[i] + ":" + results[i]);
  const std::vector<std::string> assist = {"10:2", "15:0", "10:5", "10:3", "10:7", "10:7", "10:1", "10:2"};
  EXPECT_NE(std::search(pairs.begin(), pairs.end(), assist.begin(), assist.end()), pairs.end());

  game::tmy saved;
  ASSERT_FALSE(game::parse_save(dir.read("dat/my.dat"), saved).has_value());
  EXPECT_EQ(saved.stars, 3);
  EXPECT_EQ(saved.money, 100 + 100 - 152 + 13);
  EXPECT_EQ(saved.item_count[37], 1) << "figures are never used up";
  EXPECT_EQ(saved.pet_life, 20) << "the pet did not come";
  EXPECT_EQ(saved.skill_exp[24], 1);
}
