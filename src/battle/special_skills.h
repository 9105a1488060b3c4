#pragma once
#include "battle/skills.h"

// The effects of the special skills (17..24) and their outcome tables.
namespace battle {

bool decopin2(ui::Game& g, const SkillUse& u);      // 17 でこぴん２
bool tamanegi(ui::Game& g, const SkillUse& u);      // 18 タマネギ剣
bool sylvia_sword(ui::Game& g, const SkillUse& u);  // 19 シルヴィア剣
bool steal(ui::Game& g, const SkillUse& u);         // 20 盗む
bool cry(ui::Game& g, const SkillUse& u);           // 21 泣く
bool card(ui::Game& g, const SkillUse& u);          // 22 カード化
bool eat(ui::Game& g, const SkillUse& u);           // 23 食べる
bool star_gazing(ui::Game& g, const SkillUse& u);   // 24 星を見上げる

// The outcome tables by roll: 盗む Random(3), 泣く Random(L + 1) on sel_target, 食べる
// Random(10), 星を見上げる Random(4). A roll outside its table does nothing.
void steal_outcome(ui::Game& g, int roll);
void cry_outcome(ui::Game& g, int roll);
void eat_outcome(ui::Game& g, int roll);
void star_outcome(ui::Game& g, int roll, int level);

// The card item of an enemy's job: 256 + job, jobs from 26 on sharing the last card.
int card_item(int job);

}  // namespace battle
