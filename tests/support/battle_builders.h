#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/game_fixture.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"

// A hero ready to fight and enemies put straight into slots, so a battle test sets only what it
// is about. Messages are compared decoded, so a failure reads as Japanese.
struct BattleFixture : GameFixture {
  BattleFixture() {
    auto& my = g().my;
    my.hero_name = "ライズ";
    my.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
    my.max_hp = my.hp = 60;
    my.max_mp = my.mp = 20;
    my.lv = 5;
    my.spirits = 15;
    my.money = 100;
    my.life = 100;
    my.msg_wait = 0;
    my.skill_lv[1] = 1;
    auto& t = g().tables;
    // Names that say which record they are, so a wrong index shows.
    for (int i = 0; i < game::magic_count; ++i) t.magic_table[i].name = "L" + text::dec(i);
    for (int i = 0; i < game::aiko_count; ++i) t.aiko_table[i] = "霊" + text::dec(i);
    for (int i = 0; i < game::name_count; ++i) t.name_table[i] = "名" + text::dec(i);
    for (int i = 0; i < 26; ++i) t.job_table[i] = "職" + text::dec(i);
    for (int s = 1; s <= 4; ++s) {
      g().units[s].e_ailment = game::ailment::gone;
      // Each portrait a colour of its own, so a redraw shows whose it is.
      ui::Component* holders[4] = {&f().bak, &f().bak2, &f().bak3, &f().bak4};
      holders[s - 1]->canvas().resize(64, 64);
      holders[s - 1]->canvas().fill_rect(0, 0, 64, 64, portrait_colour(s));
    }
    ui::drawing_canvas(f().cg).fill_rect(0, 0, 200, 200, platform::colors::black);
  }

  static platform::Color portrait_colour(int slot) { return platform::rgb(10 * slot, 20 * slot, 30 * slot); }

  game::tenemy& enemy(int slot, const std::string& name, int hp, int attr = 0, int job = 0, int lv = 1) {
    game::tenemy& e = g().units[slot];
    e.e_name = name;
    e.e_spirit_name = "敵霊" + text::dec(slot);
    e.e_hp = e.e_max_hp = hp;
    e.e_mp = e.e_max_mp = 20;
    e.e_attr = attr;
    e.e_job = job;
    e.e_lv = lv;
    e.e_spirits = 10;
    e.e_ailment = 0;
    return e;
  }

  // The draw of the assist step that opens every hero's turn, coming out as nothing: no
  // figure attempt, and no pet asked.
  void no_assist() {
    const int m = 50 - g().my.luck;
    rng.expect(m < 15 ? 15 : m, 1);
  }

  void script(std::initializer_list<std::pair<int, int>> draws) {
    for (auto [n, r] : draws) rng.expect(n, r);
  }

  // Messages typed since the last call, decoded.
  std::vector<std::string> said() {
    std::vector<std::string> out;
    for (std::size_t i = seen_; i < host.messages.size(); ++i) out.push_back(u8(host.messages[i]));
    seen_ = host.messages.size();
    return out;
  }
  // Expected messages, written in the source's UTF-8 but compiled to code page 932: decoded
  // the same way.
  static std::vector<std::string> lines(std::initializer_list<std::string> l) {
    std::vector<std::string> out;
    for (const std::string& s : l) out.push_back(u8(s));
    return out;
  }
  platform::Color pixel(int x, int y) { return f().cg.canvas().pixel(x, y); }

 private:
  std::size_t seen_ = 0;
};
