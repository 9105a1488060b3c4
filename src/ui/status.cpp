#include "ui/status.h"

#include <algorithm>
#include <charconv>

#include "text/cp932.h"
#include "ui/message.h"

namespace ui {

namespace {

using text::dec;
constexpr char CR[] = "\r";

// Labels are rewritten a hundred times a second with mostly the same text: build each text in
// one reused buffer and let the label keep its caption when nothing changed.
inline void append(std::string& b, const std::string& s) { b += s; }
inline void append(std::string& b, const char* s) { b += s; }
inline void append(std::string& b, std::int32_t n) {
  // Sixteen characters hold any 32-bit value, at most 11 with the sign. to_chars writes no
  // terminating zero, so r.ptr marks the end.
  char digits[16];
  auto r = std::to_chars(digits, digits + sizeof digits, n);
  b.append(digits, r.ptr);
}
template <typename... Parts>
void set_text(Component& c, const Parts&... parts) {
  thread_local std::string buf;
  buf.clear();
  (append(buf, parts), ...);
  c.set_caption(buf);
}

const char* const attribute_labels[5] = {"<無>", "<太陽>", "<水>", "<魔>", "<天使>"};

const std::string& level_name(const Game& g, int k, int level) {
  static const std::string none;
  // Each skill owns ten consecutive rows, one per level from 1 to 10: skill 2 at level 3 is row
  // 12. An index outside the table gives the empty name.
  int i = (k - 1) * 10 + (level - 1);
  if (i < 0 || i >= game::magic_count) return none;
  return g.tables.magic_table[i].name;
}

const std::string& item_name(const Game& g, int item) { return g.tables.item_table[item].name; }

void show_reward(Game& g, const std::string& second) {
  show_message(g, "なんと・・・・");
  show_message(g, second);
  g.host.sleep(300);
}

void give_item(Game& g, int item) {
  // Set before the messages, so whatever runs during their pause already sees the item as owned.
  // Callers check for a count of 0 first.
  g.my.item_count[item] = 1;
  show_reward(g, "【" + item_name(g, item) + "】を入手した！");
}

// Only ever shows buttons and never hides them, so a star count that drops later does not lock
// anything again here.
void unlocks(Game& g) {
  auto& my = g.my;
  Form& f = g.form;
  // Each row: stars needed, the button shown, and the price label it relabels (if any).
  struct StarUnlock {
    int stars;
    Component Form::*button;
    Component Form::*label;
    const char* label_text;
  };
  if (my.stars >= 80 && my.area_flags[0] == 1) f.map1.set_visible(true);
  static const StarUnlock by_stars[] = {
      {70, &Form::yado_b, nullptr, nullptr},
      {60, &Form::map8, nullptr, nullptr},
      {50, &Form::dougu_b, nullptr, nullptr},
      {40, &Form::f_b, &Form::f_l, "9000円／ｵｸﾀﾋﾞｱﾝの別ver."},
      {30, &Form::f_b2, &Form::f_l2, "1000円／ロラン"},
      {20, &Form::bokujyo_b, nullptr, nullptr},
      {10, &Form::toy_b, nullptr, nullptr},
      {5, &Form::ken_b, nullptr, nullptr},
      {1, &Form::card_b, nullptr, nullptr}};
  // Every row is tested on its own: 45 stars skip the rows for 70, 60 and 50 and unlock all those
  // from 40 down.
  for (const auto& u : by_stars) {
    if (my.stars < u.stars) continue;
    (f.*u.button).set_visible(true);
    if (u.label) (f.*u.label).set_caption(u.label_text);
  }

  // These flags are raised before the flags are read below, so map10 and map11 appear in the same
  // run.
  if (my.lv > 100 && my.area_flags[4] == 1) my.area_flags[10] = 1;
  if (my.stars >= 200 && my.area_flags[5] == 1) my.area_flags[11] = 1;

  const auto& a = my.area_flags;
  if (a[0]) f.map0.set_visible(true);
  if (a[3]) f.map3.set_visible(true);
  if (a[4]) f.map4.set_visible(true);
  if (a[5]) f.map5.set_visible(true);
  if (a[6]) f.map6.set_visible(true);
  if (a[7]) f.map7.set_visible(true);
  if (a[9] && a[3]) f.map9.set_visible(true);
  if (a[10]) f.map10.set_visible(true);
  if (a[11]) f.map11.set_visible(true);
  if (a[12] && a[7]) f.map12.set_visible(true);
}

// Enemy slots 1 to 4 are units[1..4] but labels[0..3]. A slot that is gone or has no name hides
// its label and skips the clamps too.
void enemy_labels(Game& g) {
  auto labels = g.form.enemy_labels();
  for (int s = 1; s <= 4; ++s) {
    game::tenemy& e = g.units[s];
    Component& label = *labels[s - 1];
    if (e.e_ailment == game::ailment::gone || e.e_name.empty()) {
      label.set_visible(false);
      continue;
    }
    label.set_visible(true);
    const std::string job =
        e.e_job >= 0 && e.e_job < 26 ? g.tables.job_table[e.e_job] : std::string("キャット");
    const char* attr = e.e_attr >= 0 && e.e_attr <= 4 ? attribute_labels[e.e_attr] : "";
    const char* ail = e.e_ailment >= 1 && e.e_ailment <= 7 ? game::ailment_labels[e.e_ailment] : "";
    set_text(label, "▼:", e.e_name, "／", job, CR, "Lv:", e.e_lv, CR, "Hp:", e.e_hp, "/", e.e_max_hp, CR,
             "Mp:", e.e_mp, "/", e.e_max_mp, CR, "精霊【", e.e_spirit_name, "】△", e.e_spirits, CR, "属性 ",
             attr, ail);
    // Clamped after the text is built: 120 of 100 Hp is drawn once as 120, and the changed record
    // makes status_tick run again.
    if (e.e_hp >= e.e_max_hp) e.e_hp = e.e_max_hp;
    if (e.e_mp >= e.e_max_mp) e.e_mp = e.e_max_mp;
  }
}

void hero_labels(Game& g) {
  auto& my = g.my;
  Form& f = g.form;
  const char* ail = my.hero_state >= 0 && my.hero_state <= 8 ? game::ailment_labels[my.hero_state] : "";
  set_text(f.state_l, my.hero_name, CR, "Lv：", my.lv, "　exp：", my.exp, "/100", CR, "Hp：", my.hp, "/",
           my.max_hp, CR, CR, "Mp：", my.mp, "/", my.max_mp, CR, CR, "攻撃：", my.atk, " 魔力：", my.mag, CR,
           "防御：", my.def, " 　運：", my.luck, CR, "寿命：", my.life, CR, CR, "精霊【", my.spirit_name,
           "】△", my.spirits);
  f.state_state.set_caption(ail);
  set_text(f.state_l2, my.money, "円");

  // A tenth of the maximum, rounded down, is the red threshold: with 95 max Hp, 9 is red and 10 is
  // white. At 0 Hp the last test fails, so maroon stays.
  const int q = my.max_hp / 10;
  if (q >= my.hp && my.hp > 0) f.state_l.set_font_color(platform::colors::red);
  if (my.hp <= 0) {
    my.hp = 0;
    f.state_l.set_font_color(platform::colors::maroon);
  }
  if (q < my.hp) f.state_l.set_font_color(platform::colors::white);
}

void clamps_and_gauges(Game& g) {
  auto& my = g.my;
  if (my.hp >= my.max_hp) my.hp = my.max_hp;
  if (my.mp >= my.max_mp) my.mp = my.max_mp;
  if (my.life >= 150) my.life = 150;
  if (my.def > 1000) my.def = 1000;
  for (std::int32_t* v : {&my.atk, &my.mag, &my.attr_sun, &my.attr_angel, &my.attr_water, &my.attr_magic})
    if (*v > 99) *v = 99;
  // Each gauge gets its new maximum before its position, so the position is not set against an old
  // range.
  g.form.hp_l.set_max(my.max_hp);
  g.form.mp_l.set_max(my.max_mp);
  g.form.hp_l.set_position(my.hp);
  g.form.mp_l.set_position(my.mp);
}

void skill_information(Game& g) {
  Form& f = g.form;
  const int k = g.sel_skill;
  if (k == 0) {
    f.w_lv.set_caption("");
    f.w_exp.set_caption("");
    f.w_about.set_caption("");
    f.w_name.set_caption("");
    f.w_exp2.set_visible(false);
    return;
  }
  // References into the record, so the cap below changes the game itself and not just the panel.
  auto& lv = g.my.skill_lv[k];
  auto& xp = g.my.skill_exp[k];
  if (lv >= 10) {
    f.w_exp2.set_fore_color(platform::rgb(255, 0, 255));
    f.w_exp2.set_visible(true);
    // Runs before skill_level_ups, so a selected skill already at level 10 has no experience left
    // there to raise it further.
    xp = 0;
    f.w_exp.set_caption("Max");
    f.w_exp2.set_position(10);
    f.w_lv.set_caption("Max");
    lv = 10;
  } else {
    f.w_lv.set_caption("Lv." + dec(lv));
    f.w_exp2.set_fore_color(platform::rgb(0, 128, 255));
    f.w_exp.set_caption(dec(xp) + "exp");
    f.w_exp2.set_visible(true);
    f.w_exp2.set_position(xp);
  }
  const char* status_name = k <= 24 ? game::skill_status_names[k] : "";
  f.w_name.set_caption(std::string(status_name) + CR + "【" + level_name(g, k, lv) + "】");
  // Power, cost and comment come from the skill's level 1 row whatever its level; only the name
  // above follows the level.
  const int first = (k - 1) * 10;
  if (first < 0 || first >= game::magic_count) return;
  game::tmagic& m = g.tables.magic_table[first];
  // A comment of "0" stands for no text. It is cleared in the shared table, so this happens once
  // per row.
  if (m.comment == "0") m.comment.clear();
  f.w_about.set_caption("精霊力：" + m.power + "／消費Mp：" + m.mp_cost + CR + m.comment);
}

void skill_level_ups(Game& g) {
  auto& my = g.my;
  for (int k = 1; k <= 24; ++k) {
    // One level per run, and experience above 10 is dropped: 13 becomes one level and 0
    // experience.
    if (my.skill_exp[k] < 10) continue;
    const int old_level = my.skill_lv[k];
    my.skill_lv[k] += 1;
    show_message(g, "【" + level_name(g, k, old_level) + "】" + CR + "↓" + CR + "【" +
                        level_name(g, k, my.skill_lv[k]) + "】へLvup！");
    my.skill_exp[k] = 0;

    struct SkillReward {
      int when_skill, gives_skill;
      const char* message;
    };
    static const SkillReward skill_rewards[] = {{1, 17, "【でこぴん２】を修得した！"},
                                                {2, 18, "【タマネギ剣】を修得した！"},
                                                {16, 23, "【食べる】を修得した！"}};
    // Checked after any level-up, for all rows and not just skill k. The test for level 0 keeps a
    // learned skill from being granted again.
    for (const auto& r : skill_rewards) {
      if (my.skill_lv[r.when_skill] == 10 && my.skill_lv[r.gives_skill] == 0) {
        my.skill_lv[r.gives_skill] = 1;
        show_reward(g, r.message);
      }
    }
    // Pairs of the skill that must reach level 10 and the item it gives.
    static const int item_rewards[][2] = {{3, 298}, {21, 297}, {13, 296}, {24, 295}, {16, 294}};
    for (const auto& r : item_rewards)
      if (my.skill_lv[r[0]] == 10 && my.item_count[r[1]] == 0) give_item(g, r[1]);
  }
}

// The item counts are the only memory of these rewards, so each is given only while its count is
// 0.
void total_rewards(Game& g) {
  auto& my = g.my;
  bool all_max = true;
  for (int k = 1; k <= 24; ++k) all_max = all_max && my.skill_lv[k] >= 10;
  if (all_max && my.item_count[290] == 0) give_item(g, 290);
  if (my.escape_count >= 100 && my.item_count[292] == 0) give_item(g, 292);
  if (my.spirits >= 100000 && my.item_count[293] == 0) give_item(g, 293);
  if (my.money >= 100000 && my.item_count[291] == 0) give_item(g, 291);
}

}  // namespace

void refresh_status(Game& g) {
  auto& my = g.my;
  Form& f = g.form;

  if (my.stars >= 100 && my.skill_lv[22] == 0) {
    my.skill_lv[22] = 1;
    show_message(g, "【カード化】の技を修得した！");
  }
  unlocks(g);
  // Comes before hero_labels, so a negative sum is never drawn.
  if (my.money < 1) my.money = 0;
  set_text(f.z_l, "属性：陽", my.attr_sun, " 水", my.attr_water, " 魔", my.attr_magic, " 天", my.attr_angel);
  set_text(f.star_l, "Star ", my.stars, "個");
  set_text(f.star_cl, my.stars, "個の星が天へ昇った････");
  enemy_labels(g);
  hero_labels(g);
  clamps_and_gauges(g);
  skill_information(g);
  skill_level_ups(g);
  total_rewards(g);
  set_text(f.d_state, g.area.area_name, CR, "残り距離：", g.area.area_length - g.area.area_pos, "km");
}

namespace {

// What refresh_status reads of the record, and so what the tick compares, 100 times a second:
// a third of the record. The rest (the pet, the toys, the item flags, the other items, the play
// time, the message speed) it never reads, or only on its way to a message, which a run that
// changed nothing did not take. Whoever makes the refresh read more of the record adds it here.
bool same_for_status(const game::tmy& a, const game::tmy& b) {
  constexpr int first_reward = 290, last_reward = 298;  // the items the one-time rewards give
  return a.hp == b.hp && a.mp == b.mp && a.max_hp == b.max_hp && a.max_mp == b.max_mp && a.spirits == b.spirits &&
         a.money == b.money && a.lv == b.lv && a.exp == b.exp && a.stars == b.stars && a.life == b.life &&
         a.luck == b.luck && a.attr_sun == b.attr_sun && a.attr_water == b.attr_water &&
         a.attr_magic == b.attr_magic && a.attr_angel == b.attr_angel && a.atk == b.atk && a.mag == b.mag &&
         a.def == b.def && a.escape_count == b.escape_count && a.hero_state == b.hero_state &&
         a.skill_lv == b.skill_lv && a.skill_exp == b.skill_exp && a.area_flags == b.area_flags &&
         std::equal(a.item_count.begin() + first_reward, a.item_count.begin() + last_reward + 1,
                    b.item_count.begin() + first_reward) &&
         a.hero_name == b.hero_name && a.spirit_name == b.spirit_name;
}

// An enemy's label shows its numbers; a slot that is empty or whose enemy is gone only hides its
// label, whatever the rest of the slot holds.
bool same_enemy_for_status(const game::tenemy& a, const game::tenemy& b) {
  const bool a_shown = a.e_ailment != game::ailment::gone && !a.e_name.empty();
  const bool b_shown = b.e_ailment != game::ailment::gone && !b.e_name.empty();
  return a_shown == b_shown && (!a_shown || a == b);
}

// The mark blinks 13 times a second (Timer1), and the refresh neither reads nor writes it: a
// change count that moved by the mark's changes alone is as good as unmoved. Every change of a
// component moves the count by one and that component's revision by one.
bool components_unchanged_since(const Game::StatusSeen& seen, const Game& g) {
  return seen.changes + (g.form.mark.revision() - seen.mark) == platform::change_count();
}

bool unchanged_since(const Game::StatusSeen& seen, const Game& g) {
  return components_unchanged_since(seen, g) && seen.sel_skill == g.sel_skill && same_for_status(seen.my, g.my) &&
         seen.area.area_name == g.area.area_name && seen.area.area_length == g.area.area_length &&
         seen.area.area_pos == g.area.area_pos &&
         std::equal(seen.enemies.begin(), seen.enemies.end(), g.units.begin() + 1, same_enemy_for_status);
}

}  // namespace

void status_tick(Game& g) {
  Game::StatusSeen& seen = g.status_seen;
  // In the window, when no handler but this tick's own started since the last run, the record
  // is as that run left it: only the components are looked at.
  const bool alone = g.handlers_started == seen.handlers + 1;
  seen.handlers = g.handlers_started;
  if (seen.known && (alone ? components_unchanged_since(seen, g) : unchanged_since(seen, g))) return;
  seen.my = g.my;
  seen.area = g.area;
  std::copy(g.units.begin() + 1, g.units.begin() + 1 + seen.enemies.size(), seen.enemies.begin());
  seen.sel_skill = g.sel_skill;
  seen.changes = platform::change_count();
  seen.mark = g.form.mark.revision();
  refresh_status(g);
  // A run that changed nothing shows that the next one would not either. One that changed
  // something (a label shows a number before its clamp) may still change more.
  seen.known = unchanged_since(seen, g);
}

void status_unaffected(Game& g) {
  Game::StatusSeen& seen = g.status_seen;
  if (g.handlers_started == seen.handlers + 1) seen.handlers = g.handlers_started;
}

}  // namespace ui
