#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "text/cp932.h"
#include "town/inventory.h"

// A hero in town with round, distinct numbers (so a wrong field shows), a pet, and a small item
// catalogue that tests fill item by item.
struct TownFixture : GameFixture {
  TownFixture() { hero(g()); }

  static void hero(ui::Game& g) {
    game::tmy& my = g.my;
    my.hero_name = "ライズ";
    my.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
    my.hp = 20;
    my.max_hp = 60;
    my.mp = 4;
    my.max_mp = 30;
    my.spirits = 15;
    my.money = 1000;
    my.lv = 3;
    my.stars = 4;
    my.life = 100;
    my.luck = 2;
    my.attr_sun = 11;
    my.attr_water = 12;
    my.attr_magic = 13;
    my.attr_angel = 14;
    my.atk = 21;
    my.mag = 22;
    my.def = 23;
    my.skill_lv[1] = 1;
    my.pet_name = "ヂャウ";
    my.pet_str = 31;
    my.pet_wis = 32;
    my.pet_life = 33;
    my.pet_friendship = 34;
    my.item_count[300] = 1;  // the pet is here, with its bond in the list
    g.tables.item_table[300] = {"ヂャウとの絆", "説明300", 25, 0};
    my.msg_wait = 700;
  }

  void fresh() {
    auto g2 = make();
    game.swap(g2);
    hero(g());
    host.messages.clear();
    host.sounds.clear();
    host.questions.clear();
    host.answers.clear();
  }

  // Catalogues item n and gives it to the hero.
  void own(int n, int kind, int value = 0, const std::string& name = "") {
    game::titem& it = g().tables.item_table[n];
    it.name = name.empty() ? "品" + text::dec(n) : name;
    it.about = "説明" + text::dec(n);
    it.kind = kind;
    it.value = value;
    g().my.item_count[n] = 1;
  }

  // Fills the list and clicks the row named like item n, as the player does; then forgets what
  // was heard so far.
  void choose(int n) {
    auto& list = f().town.item_list;
    town::refill_item_list(g());
    const auto& rows = list.items();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
      if (rows[i] == g().tables.item_table[n].name) {
        list.set_item_index(i);
        break;
      }
    list.on_mouse_down(10, 10);
    host.messages.clear();
    host.sounds.clear();
  }

  void click(const char* name) {
    platform::Component* c = f().find(name);
    ASSERT_NE(c, nullptr) << name;
    ASSERT_TRUE(c->on_click) << name << " is not wired";
    c->on_click();
  }
};

// Every number, name and owned mark of the record as one readable line, so a comparison of two
// records names the field that differs.
std::string numbers(const game::tmy& my);

#define EXPECT_SAME_HERO(a, b) EXPECT_EQ(numbers(a), numbers(b))
