/*
 * Resolves the dungeon's three cues: a place to search, a trap to disarm and a trap box to open. A
 * search and an opened box first ask candidate_item for an item and then draw from a table whether
 * that item, something else or nothing is found; without a candidate the table is not drawn at
 * all. Disarming a trap deals only in exp and hp. Each handler hides its button at the end, so one
 * cue is resolved once.
 */
#include "world/search.h"

#include "battle/shake.h"
#include "text/cp932.h"
#include "ui/message.h"
#include "ui/status.h"

namespace world {

namespace {

constexpr int card_kind = 111;
constexpr int redraws = 253;  // the redraws of owned items before the search gives up

const char* const nothing_found = "↓\r↓\r何も無かった････";
const char* const found_something = "↓\r↓\r↓\r何かを発見した！";

bool usable(const ui::Game& g, int i) {
  const game::titem& item = g.tables.item_table[i];
  return !item.name.empty() && item.kind != card_kind;
}
// An item counts as owned at exactly 1, the value take_item sets, so finding things does not pile
// up copies.
bool owned(const ui::Game& g, int i) { return g.my.item_count[i] == 1; }

bool any_usable(const ui::Game& g) {
  for (int i = 0; i < 253; ++i)
    if (usable(g, i)) return true;
  return false;
}

void take_item(ui::Game& g, int i) {
  g.my.item_count[i] = 1;
  ui::show_message(g, "【" + g.tables.item_table[i].name + "】を手に入れた");
}
void gain_money(ui::Game& g, int n) {
  g.my.money += n;
  ui::show_message(g, "お金" + text::dec(n) + "円を手に入れた");
}
void gain_star(ui::Game& g) {
  g.my.stars += 1;
  ui::show_message(g, "なんと星を1個見つけた！");
}

// --- Search -----------------------------------------------------------------------------------

void search_item(ui::Game& g, int i) {
  ui::show_message(g, found_something);
  take_item(g, i);
}
void search_spirits(ui::Game& g, int) {
  ui::show_message(g, found_something);
  // The 5 is added after the draw, so a draw of 3 gives 8 spirits; a higher level widens the draw.
  const int n = g.random(g.my.lv) + 5;
  g.my.spirits += n;
  ui::show_message(g, "精霊達を見つけた！\r精霊が" + text::dec(n) + "増えた");
}
void search_money(ui::Game& g, int) {
  ui::show_message(g, found_something);
  gain_money(g, g.random(g.my.lv) + 100);
}
void search_star(ui::Game& g, int) {
  ui::show_message(g, found_something);
  gain_star(g);
}
void search_nothing(ui::Game& g, int) { ui::show_message(g, nothing_found); }
void search_spring(ui::Game& g, int) {
  ui::show_message(g, "↓\r↓\r「天使の泉」");
  ui::show_message(g, "Hp,Mpを回復した");
  g.my.hp = g.my.max_hp;
  g.my.mp = g.my.max_mp;
}

// --- Trap box ---------------------------------------------------------------------------------

void box_item(ui::Game& g, int i) { take_item(g, i); }
void box_money(ui::Game& g, int) {
  const int r = g.random(g.my.lv);
  // Only the drawn part is doubled: a draw of 7 gives 114 here and 107 in search_money.
  gain_money(g, 2 * r + 100);
}
void box_star(ui::Game& g, int) { gain_star(g); }

// Both ends belong to the range. Every outcome receives the candidate item so that one pointer
// type fits them all, but only search_item and box_item use it. Rolls 0 to 5 give the item in both
// tables, which is 6 of 12 for a search and 6 of 10 for a box.
struct FindRow {
  int first, last;
  void (*outcome)(ui::Game&, int item);  // nullptr: nothing more happens
};

// clang-format off
const FindRow search_table[] = {   // Random(12)
  {0,  5,  search_item},
  {6,  6,  search_spirits},
  {7,  8,  search_money},
  {9,  9,  search_star},
  {10, 10, search_nothing},
  {11, 11, search_spring},
};
const FindRow box_table[] = {      // Random(10)
  {0, 5, box_item},
  {6, 6, nullptr},  // the box was empty after all
  {7, 8, box_money},
  {9, 9, box_star},
};
// clang-format on

template <std::size_t N>
void draw_find(ui::Game& g, const FindRow (&table)[N], int n, int item) {
  const int roll = g.random(n);
  for (const FindRow& row : table)
    if (roll >= row.first && roll <= row.last) {
      if (row.outcome) row.outcome(g, item);
      return;
    }
}

}  // namespace

std::optional<int> candidate_item(ui::Game& g) {
  // A table without a single usable item (damaged or edited) would redraw for ever: there the
  // redraws are bounded like those of owned items, and the search finds nothing.
  const bool bounded = !any_usable(g);
  int i = g.random(252);
  int tries = 0;
  for (;;) {
    // An unusable entry is redrawn without limit as long as the table holds a usable one. These
    // redraws count in tries too, so after 253 of them the next usable entry ends the loop, even
    // an owned one.
    if (!usable(g, i)) {
      if (bounded && tries >= redraws) return std::nullopt;
    } else if (!owned(g, i) || tries >= redraws) {
      break;
    }
    i = g.random(253);
    tries += 1;
  }
  // The loop can also end on an owned item, when the redraws have run out; that counts as no find.
  if (owned(g, i)) return std::nullopt;
  return i;
}

void sira_bClick(ui::Game& g) {
  ui::show_message(g, "ゴソゴソ\r↓\r↓\r↓");
  if (std::optional<int> item = candidate_item(g))
    draw_find(g, search_table, 12, *item);
  else
    ui::show_message(g, nothing_found);
  g.form.dungeon.sira_b.set_visible(false);
}

void wana_bClick(ui::Game& g) {
  ui::show_message(g, "カチャカチャ\r↓\r↓\r↓");
  // A true one_in(5) means failure, here and for the trap box below.
  if (!g.one_in(5)) {
    ui::show_message(g, "↓\r↓\r↓\rワナの解除に成功した！");
    g.my.exp += 10;
    // exp stops at 100: from 95 the sum 105 is cut back to 100.
    if (g.my.exp >= 100) g.my.exp = 100;
    ui::refresh_status(g);
    ui::show_message(g, "経験値を10取得した");
  } else {
    ui::show_message(g, "↓\r↓\r失敗！！");
    battle::shake_window(g);
    g.my.hp -= 10;
    // From 8 hp the loss gives -2, which is raised to 1, so a failed attempt does not bring the
    // hero to 0.
    if (g.my.hp <= 1) g.my.hp = 1;
    ui::refresh_status(g);
    ui::show_message(g, "Hpが10減った");
  }
  g.form.dungeon.wana_b.set_visible(false);
}

void d_wana_bClick(ui::Game& g) {
  ui::show_message(g, "ガチャリ・・・\r↓\r↓\r↓");
  if (g.one_in(5)) {
    ui::show_message(g, "↓\r↓\r大失敗！！");
    battle::shake_window(g);
    g.my.mp -= 20;
    if (g.my.mp <= 1) g.my.mp = 1;
    ui::refresh_status(g);
    ui::show_message(g, "Mpが20減った");
  } else {
    ui::show_message(g, "↓\r↓\r↓\rトラップ箱の解除に成功した！");
    if (std::optional<int> item = candidate_item(g))
      draw_find(g, box_table, 10, *item);
    else
      ui::show_message(g, nothing_found);
  }
  // Hidden on both paths, after the messages: a failed opening uses up the box as well.
  g.form.dungeon.d_wana_b.set_visible(false);
}

}  // namespace world
