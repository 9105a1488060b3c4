#pragma once
#include "ui/game.h"

// The star shop: stars, attribute and defence points, six figures and the plant's water. One
// panel in two widths: the apprentice's narrow shop and the new shop with the figures.
namespace town {

void map0Click(ui::Game& g);   // 星屋見習い: the narrow shop
void map1Click(ui::Game& g);   // 新・星屋☆: the full shop
void s_outClick(ui::Game& g);  // 出る: back to the map

// Points, bought as often as the money lasts.
void Button13Click(ui::Game& g);  // 星
void Button38Click(ui::Game& g);  // 太陽
void Button36Click(ui::Game& g);  // 天使
void Button37Click(ui::Game& g);  // Ｍ (defence)

// Goods owned once: the figures 10..15 and the water.
void Button9Click(ui::Game& g);   // ヂャウfin., opens the first specialist's arena
void Button11Click(ui::Game& g);  // ビクトリ
void Button12Click(ui::Game& g);  // オーロラ
void Button51Click(ui::Game& g);  // ｵｸﾀﾋﾞｱﾝ･Yn.
void Button52Click(ui::Game& g);  // Ｍ, opens the fourth specialist's arena
void Button53Click(ui::Game& g);  // ハジメロボット
void Button56Click(ui::Game& g);  // 水

}  // namespace town
