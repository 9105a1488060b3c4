#include "town/exchange.h"

#include "town/inventory.h"
#include "ui/sound.h"

namespace town {

namespace {

// The counter starts with nothing chosen; the pointer shows the player where to press, and
// stays once shown.
void clear_choice(ui::Game& g) {
  ui::TownPanels& t = g.form.town;
  t.item_list.set_item_index(-1);
  t.item_about.set_caption("");
  t.item_mark.set_visible(true);
}

// Leaving closes the counter too. The message line keeps the tint of the last exchange until
// the next use or the inventory's Cancel.
void leave(ui::Game& g, ui::Component& shop) {
  ui::Form& f = g.form;
  ui::play_sound(g, "1.wav");
  shop.set_visible(false);
  f.item_box.set_visible(false);
  f.shop_box.set_visible(true);
}

}  // namespace

void ken_bClick(ui::Game& g) {
  ui::Form& f = g.form;
  ui::play_sound(g, "1.wav");
  f.town.item_use.set_caption("【剣】の解放");
  clear_sword_labels(g);
  // The shopkeeper speaks at once: the line is written, not typed.
  f.moji_l.set_caption(
      "ｿｰﾄﾞﾏｽﾀｰ「さぁ、あんたの持ってるアイテムの中から使いたい【剣】を選びな。選んだら【剣の解放】ボタンを押"
      "せ。」");
  clear_choice(g);
  refill_item_list(g);
  f.ken_box.set_visible(true);
  f.item_box.set_visible(true);
  f.shop_box.set_visible(false);
}

void card_bClick(ui::Game& g) {
  ui::Form& f = g.form;
  ui::play_sound(g, "1.wav");
  f.town.item_use.set_caption("【カード】の交換");
  clear_card_labels(g);
  refill_item_list(g);
  f.card_box.set_visible(true);
  f.item_box.set_visible(true);
  f.moji_l.set_caption(
      "ｶｰﾄﾞﾏｽﾀｰ「何かカードもってる？持っているカードを選択して、【カードの交換】ボタンを押してよ。」");
  clear_choice(g);
  f.shop_box.set_visible(false);
}

void Button18Click(ui::Game& g) { leave(g, g.form.ken_box); }
void Button30Click(ui::Game& g) { leave(g, g.form.card_box); }

}  // namespace town
