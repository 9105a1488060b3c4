/*
 * Takes the hero from the map into an area. A map button passes its number to enter_area, which
 * hides the map panel, blacks out the picture and copies the area's table row into g.area before
 * it shows the dungeon. The walk, the boss's reward and the way out then read g.area and not the
 * table, so what is copied here holds until the next entry.
 */
#include "world/map.h"

#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/pacing.h"
#include "ui/sound.h"

namespace world {

namespace {

// clang-format off
const AreaRow areas[] = {
  // no  name                          km  tier boss                          boss spirit  boss line
  //     lv   HP     MP   attr job spirits
  { 2, "ゆめの国",                      30, 0, "聖戦士・滅びの人",            "滅びの人",  "君はだれだ・・・・",
        10,   100,  10, 4,  6,  44},
  { 3, "よるの国",                      60, 1, "亡霊ロマンシア",              "戦士",      "君は俺の妹を知っているかい？",
        20,   200,  10, 3,  3,  45},
  { 4, "太陽の国",                      40, 2, "カンフー",                    "司令杖",    "タキオン王子は素晴らしい御方です",
        30,   400,  20, 0, 11,  56},
  { 5, "うちゅう",                      50, 2, "猫人形",                      "生物の魂",  "にゃあああああああああ",
        40,   500,  20, 3, 13,  33},
  { 6, "天使の国",                      40, 3, "バンバ・エンヤ",              "七賢者",    "木星の人、リンダをさがしています・・・・",
        50,   777,  30, 2, 19,  99},
  { 7, "闇の塔",                        50, 3, "メフィスト",                  "パイプ",    "我が冥王の称号、偽り無し！",
        60,  1999,  40, 3, 20, 150},
  { 8, "地球塔地下",                   199, 4, "ビンタ・キング",              "Mの形見",   "宇宙の技、ビンタを極めろ！！",
        99,  9999, 999, 0, 24, 199},
  { 9, "幻の試合場・ｽﾍﾟｼｬﾘｽﾄ1",          2, 4, "スターダスト",                "ｵｸﾀﾋﾞｰ1",   "我が名はスターダスト、３３人いると言うのスペシャリストの１人なり",
       100,  3000, 999, 1, 20, 199},
  {10, "幻の試合場・ｽﾍﾟｼｬﾘｽﾄ2",          2, 4, "ｳﾞｧﾝﾊﾟｲｱ･ｳﾞﾗｯﾃﾞｨ･ｽﾀｰ",       "ｵｸﾀﾋﾞｰ2",   "我が名はｳﾞｧﾝﾊﾟｲｱ･ｳﾞﾗｯﾃﾞｨ･ｽﾀｰ、３３人いると言うのスペシャリストの１人なり",
       150,  6000, 999, 2, 20, 199},
  {11, "幻の試合場・ｽﾍﾟｼｬﾘｽﾄ3",          2, 4, "ｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰ",              "ｵｸﾀﾋﾞｰ3",   "我が名はｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰ、３３人いると言うのスペシャリストの１人なり",
       200,  9000, 999, 3, 20, 199},
  {12, "幻の試合場・ｽﾍﾟｼｬﾘｽﾄ4",          2, 4, "スターダンス",                "ｵｸﾀﾋﾞｰ4",   "我が名はスターダンス、３３人いると言うのスペシャリストの１人なり",
       300, 15000, 999, 4, 20, 199},
};
// clang-format on

}  // namespace

// Searches by number because the rows start at area 2, so a row's index is not its area number.
// The result points into a constant table that lives as long as the program; callers must check it
// for nullptr.
const AreaRow* area_row(int n) {
  for (const AreaRow& r : areas)
    if (r.no == n) return &r;
  return nullptr;
}

void zoom_in(ui::Game& g) {
  platform::Canvas& cg = ui::drawing_canvas(g.form.cg);
  ui::Pace pace(g);
  for (int i = 0; i <= 25; ++i) {
    const int a = (25 - i) * 4;
    // At i = 0 the square has no area, at i = 10 it spans 60 to 140, and at i = 25 it covers the
    // whole 200 by 200 picture.
    cg.fill_rect(a, a, 200 - a, 200 - a, platform::colors::black);
    pace.frame(1);
  }
}

void enter_area(ui::Game& g, std::uint8_t n) {
  ui::play_sound(g, "walk.wav");
  g.form.map_box.set_visible(false);
  zoom_in(g);
  g.form.d_state.set_visible(true);
  game::td& a = g.area;
  // Entry counts as position 1, so a single step back leads out again, and an area of length 30
  // takes 29 steps forward to its boss.
  a.area_pos = 1;
  a.area_no = n;
  if (const AreaRow* r = area_row(n)) {
    a.area_name = r->area_name;
    a.boss_line = r->boss_line;
    a.area_length = r->area_length;
    a.area_tier = r->area_tier;
    a.boss_name = r->boss_name;
    a.boss_spirit_name = r->boss_spirit_name;
    a.boss_lv = r->boss_lv;
    a.boss_hp = r->boss_hp;
    a.boss_mp = r->boss_mp;
    a.boss_attr = r->boss_attr;
    a.boss_job = r->boss_job;
    a.boss_spirits = r->boss_spirits;
  }
  ui::show_message_wait(g, "････" + g.my.hero_name + "は" + a.area_name + "に侵入した", 0);
  // Shown last, when the record is filled and the entry has been announced.
  g.form.danjyon_box.set_visible(true);
}

// A click handler receives only the game, so each button needs a function of its own to supply the
// area number.
void map2Click(ui::Game& g) { enter_area(g, 2); }
void map3Click(ui::Game& g) { enter_area(g, 3); }
void map4Click(ui::Game& g) { enter_area(g, 4); }
void map5Click(ui::Game& g) { enter_area(g, 5); }
void map6Click(ui::Game& g) { enter_area(g, 6); }
void map7Click(ui::Game& g) { enter_area(g, 7); }
void map8Click(ui::Game& g) { enter_area(g, 8); }
void map9Click(ui::Game& g) { enter_area(g, 9); }
void map10Click(ui::Game& g) { enter_area(g, 10); }
void map11Click(ui::Game& g) { enter_area(g, 11); }
void map12Click(ui::Game& g) { enter_area(g, 12); }

}  // namespace world
