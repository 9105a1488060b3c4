#include "town/home.h"

#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/sound.h"

// The inventory keeps the collection record up to date whenever it lists the items; a build
// without it still records what the hero owns.
#include "town/inventory.h"

namespace town {

namespace {

struct Band {
  std::int32_t first, last;
  const char* text;
};

const char* const nothing = "なし";

template <std::size_t N>
const char* look_up(const Band (&rows)[N], std::int32_t v, const char* otherwise) {
  for (const Band& b : rows)
    if (v >= b.first && v <= b.last) return b.text;
  return otherwise;
}

// clang-format off
const Band plants[] = {
    { 0,  4, "hana1"},
    { 5,  9, "hana2"},
    {10, 14, "hana3"},
    {15, 19, "hana4"},
};
// Full grown from 20 on; a clock that ran over into the negatives shows the grown plant too.
const char* const plant_grown = "hana5";

const Band trophies[] = {
    {  50,   99, "【ｷｰﾎﾙﾀﾞｰ】\r　　　　(Lv50達成)"},
    { 100,  149, "【名前入り鉛筆】\r　　　　(Lv100達成)"},
    { 150,  199, "【くろい立て】\r　　　　(Lv150達成)"},
    { 200,  249, "【立派な彰状】\r　　　　(Lv200達成)"},
    { 250,  299, "【金トロフィー】\r　　　　(Lv250達成)"},
    { 300,  349, "【きみの銅像】\r　　　　(Lv300達成)"},
    { 350,  399, "【英雄の言い伝え】\r　　　　(Lv350達成)"},
    { 400,  999, "【星の名残..】\r　　　　(Lv400以上達成)"},
    {1000, 9999, "【幻となった..】\r　　　　(Lv1000以上達成!!)"},
};

const Band titles[] = {
    {   50,    99, "【探検家】\r　　　　(☆50達成)"},
    {  100,   499, "【コレクター】\r　　　　(☆100達成)"},
    {  500,   999, "【マニアック】\r　　　　(☆500達成)"},
    { 1000,  1999, "【星士】\r　　　　(☆1000達成)"},
    { 2000,  2999, "【ｽﾍﾟｼｬﾘｽﾄ】\r　　　　(☆2000達成)"},
    { 3000,  3999, "【ミサイリスト】\r　　　　(☆3000達成)"},
    { 4000,  4999, "【天帝】\r　　　　(☆4000達成)"},
    { 5000,  9999, "【幻の創世として..】\r　　　　(☆5000以上達成)"},
    {10000, 99999, "【過去のこと..】\r　　　　(☆10000以上達成)"},
};
// clang-format on

void record_collection(ui::Game& g) {
  refill_item_list(g);
}

}  // namespace

const char* plant_picture(std::int32_t play_ticks) { return look_up(plants, play_ticks, plant_grown); }
const char* level_trophy(std::int32_t lv) { return look_up(trophies, lv, nothing); }
const char* star_title(std::int32_t stars) { return look_up(titles, stars, nothing); }

std::string room_status(const ui::Game& g) {
  int owned = 0, catalogue = 0;
  for (int i = 0; i < game::item_slots; ++i) {
    if (g.my.item_flags[i] == 1) ++owned;
    if (!g.tables.item_table[i].name.empty()) ++catalogue;
  }
  return "アイテム取得\r達成率：" + text::dec(owned) + "/" + text::dec(catalogue) + "\r" + "\r" + "表彰台：" +
         level_trophy(g.my.lv) + "\r" + "　称号：" + star_title(g.my.stars);
}

void Button23Click(ui::Game& g) {
  ui::Form& f = g.form;
  ui::play_sound(g, "1.wav");
  f.map_box.set_visible(false);
  f.my_box.set_visible(true);

  // A figure once bought stays on its shelf: nothing here ever takes one down.
  for (int i = 0; i < 16; ++i)
    if (g.my.toys[i] == 1) f.image(i + 1).set_visible(true);

  // Should the grown stage be missing, the seedling stands in; should that be missing as well,
  // the plant stays as it was, as every other picture does.
  ui::Component& hana = f.home.hana;
  if (!ui::load_picture(g, hana, std::string(plant_picture(g.my.play_ticks)) + ".bmp"))
    ui::load_picture(g, hana, "hana1.bmp");

  record_collection(g);
  f.home.state_my.set_caption(room_status(g));
}

void Button24Click(ui::Game& g) {
  ui::play_sound(g, "1.wav");
  g.form.my_box.set_visible(false);
  g.form.map_box.set_visible(true);
}

}  // namespace town
