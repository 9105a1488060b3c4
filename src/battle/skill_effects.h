#pragma once
#include "battle/skills.h"

// The effects of the attack skills (1..8) and the magic skills (9..16).
namespace battle {

bool decopin(ui::Game& g, const SkillUse& u);      // 1 でこぴん
bool kenjutsu(ui::Game& g, const SkillUse& u);     // 2 剣術
bool yumiya(ui::Game& g, const SkillUse& u);       // 3 弓矢狼
bool kikai(ui::Game& g, const SkillUse& u);        // 4 機械
bool ankoku(ui::Game& g, const SkillUse& u);       // 5 暗黒剣
bool kemono(ui::Game& g, const SkillUse& u);       // 6 獣
bool star_sword(ui::Game& g, const SkillUse& u);   // 7 スターソード
bool binta(ui::Game& g, const SkillUse& u);        // 8 ビンタ
bool majutsu(ui::Game& g, const SkillUse& u);      // 9 魔術
bool senseijutsu(ui::Game& g, const SkillUse& u);  // 10 占星術
bool ryugengo(ui::Game& g, const SkillUse& u);     // 11 竜言語魔法
bool neko_shokan(ui::Game& g, const SkillUse& u);  // 12 猫召喚
bool jujutsu(ui::Game& g, const SkillUse& u);      // 13 呪術
bool m_hou(ui::Game& g, const SkillUse& u);        // 14 Ｍ法
bool yousei(ui::Game& g, const SkillUse& u);       // 15 妖精術
bool dance(ui::Game& g, const SkillUse& u);        // 16 ダンス

// A blow that may be critical (one time in max(2, 10 - luck / 10): the message, and three times
// the amount), dealt by damage_enemy on sel_target.
bool flick(ui::Game& g, int amount, const char* critical_message);

// The blow of a skill without the bonuses of damage_enemy.
void hurt_plain(ui::Game& g, int slot, int amount);

// The outcome tables of 猫召喚 (Random(12)) and ダンス (Random(L + 5)), by roll.
void summon(ui::Game& g, int roll);
void dance_outcome(ui::Game& g, int roll, int level);

}  // namespace battle
