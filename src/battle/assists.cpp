/*
 * Gives the hero a chance of help in battle: roll_assists draws for a carried figure first, and
 * only if that draw misses for the pet. Figures are looked up in a table by number and the pet's
 * moves in a table of roll ranges; each entry pairs an effect with a pause that follows it. The
 * effects change the shared game state directly. g.sel_target names the enemy for single blows, so
 * it has to be set before a pet move runs.
 */
#include "battle/assists.h"

#include <iterator>
#include <utility>

#include "battle/effects.h"
#include "battle/ops.h"
#include "battle/units.h"
#include "text/cp932.h"
#include "town/pet.h"
#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/pacing.h"
#include "ui/status.h"

namespace battle {

using text::dec;

namespace {

bool alive(const game::tenemy& e) { return e.e_hp >= 1; }
const std::string& hero(ui::Game& g) { return g.my.hero_name; }
// Figures count from 1: figure 1 is item 35 and figure 10 is item 44.
int item_of(int figure) { return first_figure_item - 1 + figure; }

// Every living enemy, slot by slot, takes the blow.
void strike_all(ui::Game& g, int amount) {
  for (int s = 1; s <= 4; ++s) {
    if (!alive(g.units[s])) continue;
    // damage_enemy is given no slot, so the target is set before each blow. It stays on the last
    // enemy struck.
    g.sel_target = s;
    damage_enemy(g, amount);
  }
}

// Replaces whatever ailment a living enemy already had; empty and fallen slots are left alone.
void ail_all(ui::Game& g, int ailment) {
  for (int s = 1; s <= 4; ++s)
    if (alive(g.units[s])) g.units[s].e_ailment = ailment;
  ui::refresh_status(g);
}

// --- the figures -------------------------------------------------------------------------

void f_star_sword(ui::Game& g) {
  ui::show_message(g, "【スターソード】\r↓\r↓");
  // The pet's strength even without a pet: it stays after a pet's death.
  strike_all(g, 10 * g.my.pet_str);
}
void f_poison(ui::Game& g) {
  ail_all(g, game::ailment::poison);
  ui::show_message(g, "【毒攻撃】\r↓\r↓\r敵全員を毒におかさせた！");
}
void f_kiss(ui::Game& g) {
  ail_all(g, game::ailment::sleep);
  ui::show_message(g, "【眠りのキッス】\r↓\r↓\r敵全員を眠らせた！");
}
void f_baiser(ui::Game& g) {
  ail_all(g, game::ailment::stone);
  ui::show_message(g, "【悪魔のベーゼ】\r↓\r↓\r敵全員を石化させた！");
}
void f_scar(ui::Game& g) {
  g.my.hero_state = game::ailment::regen;
  ui::refresh_status(g);
  ui::show_message(g, "【優しさの傷跡】\r↓\r↓\r" + hero(g) + "を癒し状態にした");
}
void f_water(ui::Game& g) {
  g.my.hp = g.my.max_hp;
  g.my.hero_state = game::ailment::none;
  ui::refresh_status(g);
  ui::show_message(g, "【神様の御水】\r↓\r↓\r" + hero(g) + "のHpを完全回復させた");
}
void f_power(ui::Game& g) {
  g.my.mp = g.my.max_mp;
  ui::refresh_status(g);
  ui::show_message(g, "【沸き上がる力】\r↓\r↓\r" + hero(g) + "のMpを完全回復させた");
}
void f_call(ui::Game& g) {
  g.my.spirits += 33;
  ui::refresh_status(g);
  ui::show_message(g, "【精霊への呼びかけ】\r↓\r↓\r" + hero(g) + "の精霊を33上昇させた");
}
void f_seal(ui::Game& g) {
  // Subtracting the rounded-down half leaves the larger part: 7 becomes 4, and 1 stays 1, so this
  // never defeats anyone.
  for (int s = 1; s <= 4; ++s)
    if (alive(g.units[s])) g.units[s].e_hp -= g.units[s].e_hp / 2;
  ui::refresh_status(g);
  ui::show_message(g, "【ｍ刻印】\r↓\r↓\r敵全員のHpを1/2にした！");
}
void f_prank(ui::Game& g) {
  const int t = pick_random_enemy(g);
  g.sel_target = t;
  // With nobody standing there is no one to swap with: the hero's hit points are not traded
  // for an empty slot's.
  if (t == 0) return;
  std::swap(g.units[t].e_hp, g.my.hp);
  ui::show_message(
      g, "【イタズラ】\r↓\r↓\r" + g.units[t].e_name + "と" + hero(g) + "のHpを入れ替えてしまった！");
  ui::refresh_status(g);
}

// Row 0 of the table is a filler that lets figures be indexed from 1; figure_acts turns 0 away
// before the null effect could be called. A pause of 0 means no sleep.
struct Figure {
  void (*effect)(ui::Game&);
  int pause_ms;
};
// clang-format off
const Figure figures[figure_count + 1] = {
    {nullptr, 0},
    {f_star_sword, 0}, {f_poison, 200}, {f_kiss, 200}, {f_baiser, 200}, {f_scar, 200},
    {f_water, 200},    {f_power, 200},  {f_call, 200}, {f_seal, 200},   {f_prank, 200},
};
// clang-format on

// --- the pet -----------------------------------------------------------------------------

// The pet rises from below the picture, halts, and leaves at the top; each frame is drawn over
// the picture as it was.
void pet_rises(ui::Game& g) {
  platform::Canvas& cg = ui::drawing_canvas(g.form.cg);
  // Keeps a copy of the picture, which is put back after each frame so that the pet leaves no
  // trail and the canvas ends as it began.
  ui::drawing_canvas(g.form.cg_bak).copy_rect(0, 0, 200, 200, cg, 0, 0, 200, 200);
  const platform::Canvas& pet = town::pet_picture(g);
  ui::Pace pace(g);
  for (int i = 0; i <= 70; ++i) {
    // The pet's top edge starts at 200, just below the picture, stands at 100 for the halt at i =
    // 25, and ends at -80.
    cg.copy_rect(30, 200 - 4 * i, 170, 340 - 4 * i, pet, 0, 0, 140, 140);
    pace.frame(1);
    cg.copy_rect(0, 0, 200, 200, g.form.cg_bak.canvas(), 0, 0, 200, 200);
    if (i == 25) pace.pause(300);
  }
}

// Shared by the heal and its message so the two agree; a strength of 3 gives 30.
int pet_gift(const ui::Game& g) { return 10 * g.my.pet_str; }

void p_kick(ui::Game& g) {
  ui::show_message(g, "【きっく】\r↓\r↓");
  damage_enemy(g, 8 * g.my.pet_str);
}
void p_play(ui::Game& g) {
  ui::show_message(g, "【遊んでる】\r↓\r↓\r何も起きなかった");
  ui::refresh_status(g);
}
void p_pat(ui::Game& g) {
  g.my.hp += pet_gift(g);
  g.my.hero_state = game::ailment::none;
  ui::refresh_status(g);
  ui::show_message(g, "【なでなで】\r↓\r↓\r" + hero(g) + "のHpを" + dec(pet_gift(g)) + "回復させた");
}
void p_peck(ui::Game& g) {
  // Relies on the target that pet_assist picked beforehand.
  game::tenemy& e = g.units[g.sel_target];
  e.e_ailment = game::ailment::sleep;
  ui::refresh_status(g);
  ui::show_message(g, "【ちゅっ】\r↓\r↓\r" + e.e_name + "を眠らせた！");
}
void p_tilt(ui::Game& g) {
  g.my.mp += pet_gift(g);
  ui::refresh_status(g);
  ui::show_message(g, "【首をかしげる】\r↓\r↓\r" + hero(g) + "のMp" + dec(pet_gift(g)) + "回復させた");
}
void p_soul(ui::Game& g) {
  ui::show_message(g, "【獣の魂】\r↓\r↓");
  strike_all(g, 7 * g.my.pet_str);
}

// The range is inclusive at both ends. A move may have several rows, as p_kick does for rolls 0
// and 2.
struct Move {
  int first, last;
  void (*effect)(ui::Game&);
  int pause_ms;
};
// clang-format off
const Move moves[] = {
    {0, 0, p_kick, 0},   {2, 2, p_kick, 0},
    {1, 1, p_play, 0},
    {3, 4, p_pat, 200},
    {5, 6, p_peck, 100},
    {7, 7, p_tilt, 200},
    {8, 9, p_soul, 0},
};
// clang-format on

void pet_dies(ui::Game& g) {
  const std::string& name = g.my.pet_name;
  ui::show_message(g, name + "「ヂャウ、ヂャウ・・・・バタ」");
  g.host.sleep(200);
  ui::show_message(g, "↓\r↓\r↓\r" + name + "ちゃんは息絶えてしまった・・・・");
  g.host.sleep(300);
  // The count is read before pet_passes_away runs, so the message depends on what the hero held
  // until then.
  if (g.my.item_count[town::keepsake_item] == 0) ui::show_message(g, "「ヂャウの形見」を入手した");
  g.host.sleep(300);
  town::pet_passes_away(g);
}

}  // namespace

void figure_acts(ui::Game& g, int i) {
  if (i < 1 || i > figure_count) return;
  const game::titem& item = g.tables.item_table[item_of(i)];
  // The count must be exactly 1 and the item of the figure kind; otherwise nothing is shown and
  // nothing happens.
  if (g.my.item_count[item_of(i)] != 1 || item.kind != figure_kind) return;
  rise_caption(g, item.name);
  ui::show_message(g, "ﾌｨｷﾞｭｱ【" + item.name + "】の攻撃");
  figures[i].effect(g);
  if (figures[i].pause_ms > 0) g.host.sleep(figures[i].pause_ms);
}

void figure_attempt(ui::Game& g) {
  int i = g.random(figure_count) + 1;
  // The first draw and up to ten redraws look for a carried figure. With one of the ten carried
  // and even draws, about 69% of attempts find it; after the last miss figure_acts simply returns.
  for (int redraws = 0; g.my.item_count[item_of(i)] == 0 && redraws < 10; ++redraws)
    i = g.random(figure_count) + 1;
  figure_acts(g, i);
}

void pet_move(ui::Game& g, int roll) {
  // The first matching row wins. A roll above 9 matches none, and the pet makes no move.
  for (const Move& m : moves) {
    if (roll < m.first || roll > m.last) continue;
    m.effect(g);
    if (m.pause_ms > 0) g.host.sleep(m.pause_ms);
    return;
  }
}

void pet_assist(ui::Game& g) {
  pet_rises(g);
  ui::show_message(g, "ﾊﾟｰﾄﾅｰ【" + g.my.pet_name + "】ちゃんの攻撃");
  g.sel_target = pick_random_enemy(g);
  // Wisdom sets how far down the table the roll can reach: at 4 the rolls are 0 to 3, so the pet
  // can kick, play or pat but not yet use the later moves.
  pet_move(g, g.random(g.my.pet_wis));
  // Every assist costs one life, even when the move did nothing.
  g.my.pet_life -= 1;
  if (g.my.pet_life <= 0) pet_dies(g);
}

void roll_assists(ui::Game& g) {
  // Luck 20 gives one chance in 30; from luck 35 on it stays at one in 15.
  int m = 50 - g.my.luck;
  if (m < 15) m = 15;
  if (g.random(m) == 0) {
    figure_attempt(g);
    // The attempt uses up the step even if no figure acted, so the pet gets no draw.
    return;
  }
  // has_pet is tested first, so no random number is drawn without a pet. A friendship of 30 gives
  // one chance in 20.
  if (town::has_pet(g) && g.random(50 - g.my.pet_friendship) == 0) pet_assist(g);
}

}  // namespace battle
