/*
 * Copies the game's state into one JSON object for output, without changing the game. The three
 * record helpers flatten the hero, the area and a battle unit under their field names, and
 * snapshot joins them with the selections. It then makes one pass over the shown components to
 * gather what the player sees. Game texts are decoded from code page 932 on the way, since JSON
 * strings are Unicode.
 */
#include "script/snapshot.h"

#include <QJsonArray>

#include "i18n/language.h"
#include "script/screen.h"
#include "text/cp932.h"

namespace script {

namespace {

QString utf8(const std::string& cp932) { return QString::fromStdString(text::to_utf8(cp932)); }

template <std::size_t N>
QJsonArray array(const std::array<game::byte, N>& a) {
  // Each byte becomes a number at its own index, so readers can address the list just as the game
  // does.
  QJsonArray out;
  for (game::byte b : a) out.append(static_cast<int>(b));
  return out;
}

QJsonObject hero(const game::tmy& m) {
  // Fields are listed by hand: one added to the record appears in snapshots only once it gets a
  // line here.
  QJsonObject o;
  o["hero_name"] = utf8(m.hero_name);
  o["spirit_name"] = utf8(m.spirit_name);
  o["hp"] = m.hp;
  o["mp"] = m.mp;
  o["max_hp"] = m.max_hp;
  o["max_mp"] = m.max_mp;
  o["spirits"] = m.spirits;
  o["money"] = m.money;
  o["lv"] = m.lv;
  o["exp"] = m.exp;
  o["stars"] = m.stars;
  o["life"] = m.life;
  o["luck"] = m.luck;
  o["skill_lv"] = array(m.skill_lv);
  o["skill_exp"] = array(m.skill_exp);
  o["area_flags"] = array(m.area_flags);
  o["item_count"] = array(m.item_count);
  o["attr_sun"] = m.attr_sun;
  o["attr_water"] = m.attr_water;
  o["attr_magic"] = m.attr_magic;
  o["attr_angel"] = m.attr_angel;
  o["atk"] = m.atk;
  o["mag"] = m.mag;
  o["def"] = m.def;
  o["toys"] = array(m.toys);
  o["pet_name"] = utf8(m.pet_name);
  o["pet_str"] = m.pet_str;
  o["pet_wis"] = m.pet_wis;
  o["pet_life"] = m.pet_life;
  o["pet_friendship"] = m.pet_friendship;
  o["play_ticks"] = m.play_ticks;
  o["item_flags"] = array(m.item_flags);
  o["msg_wait"] = m.msg_wait;
  o["escape_count"] = m.escape_count;
  o["hero_state"] = m.hero_state;
  return o;
}

QJsonObject area(const game::td& a) {
  QJsonObject o;
  o["area_name"] = utf8(a.area_name);
  o["boss_line"] = utf8(a.boss_line);
  o["area_length"] = a.area_length;
  o["area_pos"] = a.area_pos;
  o["area_tier"] = a.area_tier;
  o["boss_name"] = utf8(a.boss_name);
  o["boss_spirit_name"] = utf8(a.boss_spirit_name);
  o["area_no"] = a.area_no;
  o["boss_lv"] = a.boss_lv;
  o["boss_hp"] = a.boss_hp;
  o["boss_mp"] = a.boss_mp;
  o["boss_attr"] = a.boss_attr;
  o["boss_job"] = a.boss_job;
  o["boss_spirits"] = a.boss_spirits;
  return o;
}

QJsonObject unit(const game::tenemy& u) {
  QJsonObject o;
  o["e_name"] = utf8(u.e_name);
  o["e_spirit_name"] = utf8(u.e_spirit_name);
  o["e_lv"] = u.e_lv;
  o["e_hp"] = u.e_hp;
  o["e_mp"] = u.e_mp;
  o["e_max_hp"] = u.e_max_hp;
  o["e_max_mp"] = u.e_max_mp;
  o["e_attr"] = u.e_attr;
  o["e_job"] = u.e_job;
  o["e_spirits"] = u.e_spirits;
  o["e_ailment"] = u.e_ailment;
  return o;
}

}  // namespace

QJsonObject snapshot(ui::Game& g) {
  QJsonObject o;
  o["my"] = hero(g.my);
  o["area"] = area(g.area);
  QJsonArray units;
  // No slot is skipped, even one not in use, so the position in the array is the slot number.
  for (int s = 0; s <= 4; ++s) units.append(unit(g.units[s]));
  o["units"] = units;
  o["boss_battle"] = g.boss_battle;
  o["sel_skill"] = static_cast<int>(g.sel_skill);
  o["sel_target"] = g.sel_target;
  o["acting_slot"] = g.acting_slot;
  o["sel_item"] = g.sel_item;
  QJsonArray visible;
  QJsonObject captions;
  // In another language, also what the player reads: the captions of every component on
  // screen, box titles and list rows included, translated (a Japanese run's snapshot is as
  // it always was).
  const bool translated = i18n::active() != nullptr;
  // Filled in the same pass as the other two, but added to the result only when a language is
  // active.
  QJsonObject shown;
  for (ui::Component* c : shown_components(g.form)) {
    const QString name = QString::fromStdString(c->name());
    visible.append(name);
    // Captions keep the game's own text even in a translated run; the translation goes to the
    // separate object below.
    if (c->kind() == platform::Kind::label || c->kind() == platform::Kind::button) captions[name] = utf8(c->caption());
    if (!translated) continue;
    if (!c->caption().empty()) shown[name] = QString::fromStdString(i18n::shown(c->caption()));
    // This must come after the caption is stored, because it replaces that entry with the name
    // taken from the battle slot.
    for (int s = 1; s <= 4; ++s)  // a target button: its enemy's name, whole (the window cuts it to fit)
      if (c == &g.form.battle.e(s)) shown[name] = QString::fromStdString(i18n::shown_name(g.units[s].e_name));
    // Rows are keyed by the box's name and a zero-based index, so the third row of a box named
    // "list" is "list.2". The same index picks the row in a script.
    for (std::size_t i = 0; i < c->items().size(); ++i)
      shown[name + '.' + QString::number(i)] = QString::fromStdString(i18n::shown(c->items()[i]));
  }
  o["visible"] = visible;
  o["captions"] = captions;
  if (translated) o["shown"] = shown;
  return o;
}

}  // namespace script
