/*
 * Keeps the hero's one pet, whose state lives in g.my: item_count[pet_item] says whether it exists
 * and the pet_ fields hold its values. bokujyo_bClick makes it, BitBtn5Click opens or closes its
 * panel, and Timer3Timer keeps the panel's text current and the values under their limits. The
 * picture is chosen from the friendship when the panel opens, so a later change reaches the text
 * before the picture.
 */
#include "town/pet.h"

#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/sound.h"

#include "battle/units.h"

namespace town {

namespace {

struct Mood {
  std::int32_t first, last;
  const char* text;
};

// clang-format off
const Mood moods[] = {
    { 0,  4, "ご機嫌斜めのようだ"},
    { 5,  9, "あまりなついていない"},
    {10, 14, "ニコニコしている"},
    {15, 19, "擦り寄ってくる。"},
    {20, 24, "とても君のことが好きみたい"},
    {25, 30, "目がハートマーク♪"},
};
// clang-format on

std::string random_name(ui::Game& g) { return battle::make_random_name(g); }

}  // namespace

bool has_pet(const ui::Game& g) { return g.my.item_count[pet_item] == 1; }

const char* pet_mood(std::int32_t friendship) {
  // Bands include both ends and do not overlap, so 14 matches the third row and 15 the fourth.
  for (const Mood& m : moods)
    if (friendship >= m.first && friendship <= m.last) return m.text;
  return "";
}

std::string pet_text(const ui::Game& g) {
  const game::tmy& my = g.my;
  return "▼" + my.pet_name + "ちゃん-----------------" + "\r" + "友情：" + text::dec(my.pet_friendship) +
         "\r" + "強さ：" + text::dec(my.pet_str) + "\r" + "賢さ：" + text::dec(my.pet_wis) + "\r" + "生命：" +
         text::dec(my.pet_life) + "\r" + "\r" + pet_mood(my.pet_friendship);
}

void load_pet_picture(ui::Game& g) {
  ui::Component& jau = g.form.jau_cg;
  const std::int32_t friendship = g.my.pet_friendship;
  // Later loads replace earlier ones; the first that fails ends the loading.
  if (friendship <= 14 && !ui::load_picture(g, jau, "jau.bmp")) return;
  // At 30 this loads jau2 first and jau3 then replaces it, so jau2 is the fallback if jau3 fails.
  if (friendship >= 15 && !ui::load_picture(g, jau, "jau2.bmp")) return;
  if (friendship >= 30) ui::load_picture(g, jau, "jau3.bmp");
}

const platform::Canvas& pet_picture(const ui::Game& g) { return g.form.jau_cg.canvas(); }

void pet_passes_away(ui::Game& g) {
  g.my.item_count[keepsake_item] = 1;
  g.my.item_count[pet_item] = 0;
}

void bokujyo_bClick(ui::Game& g) {
  game::tmy& my = g.my;
  if (has_pet(g)) {
    ui::play_sound(g, "off1.wav");
    ui::show_message(g, "既にペットがいます。");
    return;
  }
  ui::play_sound(g, "on1.wav");
  ui::show_message(g, "ペットができた！！");
  // Every pet field is written anew, since those of a dead pet are still there.
  my.item_count[pet_item] = 1;
  my.pet_friendship = g.random(10);
  my.pet_str = g.random(5) + 1;
  my.pet_wis = 1;
  my.pet_name = random_name(g);
  my.pet_life = g.random(5) + 8;
}

void BitBtn5Click(ui::Game& g) {
  ui::Component& panel = g.form.p_box;
  if (!has_pet(g)) {
    ui::play_sound(g, "off1.wav");
    ui::show_message(g, "今はペットがいません");
    panel.set_visible(false);
    return;
  }
  if (panel.visible()) {
    panel.set_visible(false);
    return;
  }
  panel.set_visible(true);
  load_pet_picture(g);
}

void Timer3Timer(ui::Game& g) {
  game::tmy& my = g.my;
  auto& seen = g.home.pet_seen;
  // The text is rebuilt only when a shown value differs from the copy in seen; known forces the
  // first build.
  if (!seen.known || seen.name != my.pet_name || seen.friendship != my.pet_friendship || seen.str != my.pet_str ||
      seen.wis != my.pet_wis || seen.life != my.pet_life) {
    seen = {true, my.pet_name, my.pet_friendship, my.pet_str, my.pet_wis, my.pet_life, pet_text(g)};
  }
  g.form.home.p_state_l.set_caption(seen.text);
  // Clamping follows the caption: a friendship of 31 is shown for one tick, then becomes 30 and
  // the next tick rebuilds the text.
  if (my.pet_wis >= pet_max_wis) my.pet_wis = pet_max_wis;
  if (my.pet_friendship >= pet_max_friendship) my.pet_friendship = pet_max_friendship;
  if (my.pet_life >= pet_max_life) my.pet_life = pet_max_life;
}

}  // namespace town
