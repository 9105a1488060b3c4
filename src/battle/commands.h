#pragma once
#include "ui/game.h"

// The hero's command input: the family buttons, the skill buttons (hovering selects), the MP
// check and the target box.
namespace battle {

void w1_bClick(ui::Game& g);           // こうげき
void w2_bClick(ui::Game& g);           // まほう
void w3_bClick(ui::Game& g);           // とくしゅ
void skill_hover(ui::Game& g, int k);  // w1MouseMove .. w24MouseMove
void w1Click(ui::Game& g);             // every skill button: the skill in sel_skill
// A click on w<k>: w1Click, with w<k>'s own skill when none is selected.
void skill_click(ui::Game& g, int k);
void show_target_box(ui::Game& g);
void target_hover(ui::Game& g, int slot);  // e1MouseMove .. e4MouseMove
void target_click(ui::Game& g, int slot);  // e1Click .. e4Click
void Button8Click(ui::Game& g);            // Cancel

// Skills that need no target.
bool without_target(int k);

}  // namespace battle
