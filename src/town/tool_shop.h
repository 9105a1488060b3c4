#pragma once
#include "ui/game.h"

namespace town {

void Button21Click(ui::Game& g);  // こびとのどうぐや of the shop list
void Button31Click(ui::Game& g);  // 出る
void Button32Click(ui::Game& g);  // ｽﾃｨｯｸﾊﾟﾝ, item 0
void Button35Click(ui::Game& g);  // Ｌ・ｽﾃｨｯｸﾊﾟﾝ, item 1
void Button33Click(ui::Game& g);  // スミレ草, item 14
void Button34Click(ui::Game& g);  // ｴﾘｽ石の欠片, item 47
void dougu_bClick(ui::Game& g);   // ヂャウ・ﾌﾚﾝｽﾞ, item 226

}  // namespace town
