/*
 * Lists the owned items, describes the one pressed and keeps its number in g.sel_item, which item
 * use reads later. The rows carry names and no numbers, so a press has to search the item table
 * again. Sword and card shops borrow this panel, which is why opening and closing it look at their
 * boxes.
 */
#include "town/inventory.h"

#include "text/cp932.h"
#include "town/items.h"
#include "ui/sound.h"

namespace town {

using text::dec;

void BitBtn1Click(ui::Game& g) {
  ui::Form& f = g.form;
  ui::play_sound(g, "1.wav");
  f.item_box.set_visible(true);
  refill_item_list(g);
  if (!f.ken_box.visible() && !f.card_box.visible()) f.town.item_use.set_caption(use_caption);
}

void refill_item_list(ui::Game& g) {
  ui::TownPanels& t = g.form.town;
  game::tmy& my = g.my;
  t.item_about.set_caption("");
  std::vector<std::string> rows;
  // item_flags is set here and not cleared when an item is used up, so the collection still counts
  // it. sel_item is left alone too; the row index of -1 is what marks that nothing is chosen.
  for (int i = 0; i < game::item_slots; ++i)
    if (my.item_count[i] == 1) rows.push_back(g.tables.item_table[i].name);
  t.item_list.set_items(std::move(rows));
  t.item_list.set_item_index(-1);
  for (int i = 0; i < game::item_slots; ++i)
    if (my.item_count[i] == 1) my.item_flags[i] = 1;
}

void item_listMouseDown(ui::Game& g) {
  ui::TownPanels& t = g.form.town;
  g.sel_item = 0;
  const int row = t.item_list.item_index();
  if (row < 0 || row >= static_cast<int>(t.item_list.items().size())) return;
  const std::string& clicked = t.item_list.items()[row];
  // Rows are known by their names. Only owned items are looked at, so an item that shares its
  // name with one the hero does not hold is never taken for it; of two owned namesakes the later
  // one wins.
  for (int i = 0; i < game::item_slots; ++i)
    if (g.my.item_count[i] == 1 && g.tables.item_table[i].name == clicked) g.sel_item = i;

  const game::titem& item = g.tables.item_table[g.sel_item];
  t.item_about.set_caption(item.about);
  if (is_sword(item.kind)) {
    t.ken_l.set_caption(item.name);
    t.ken_l2.set_caption("解放料金 " + dec(sword_fee(item)) + "円");
  } else {
    clear_sword_labels(g);
  }
  if (item.kind == card_kind) {
    t.card_l.set_caption(item.name);
    t.card_l2.set_caption("交換料金 " + dec(card_fee) + "円");
    t.item_about.set_caption("クロニクルカード number " + dec(g.sel_item));
  } else {
    clear_card_labels(g);
  }
  // Replaces the description set above. The number shown is counted from 34, so item 35 reads as
  // figure 1.
  if (item.kind == figure_kind)
    t.item_about.set_caption("フィギュア - " + dec(g.sel_item - 34) + "\r神様【" + item.name +
                             "】\r\r（全10体）");
}

void Button17Click(ui::Game& g) {
  ui::Form& f = g.form;
  ui::play_sound(g, "1.wav");
  // Must come before the boxes are hidden, since their visibility tells whether the shop list has
  // to return.
  if (f.card_box.visible() || f.ken_box.visible()) f.shop_box.set_visible(true);
  f.card_box.set_visible(false);
  f.ken_box.set_visible(false);
  f.item_box.set_visible(false);
  f.moji_l.set_color(platform::colors::white);
}

void clear_sword_labels(ui::Game& g) {
  g.form.town.ken_l.set_caption("");
  g.form.town.ken_l2.set_caption("解放料金 0円");
}

void clear_card_labels(ui::Game& g) {
  g.form.town.card_l.set_caption("");
  g.form.town.card_l2.set_caption("交換料金 0円");
}

}  // namespace town
