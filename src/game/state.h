#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace game {

using byte = std::uint8_t;

inline constexpr int item_slots = 769;

// Everything the game remembers about the player, in the order of the save file.
struct tmy {
  std::string hero_name;
  std::string spirit_name;
  std::int32_t hp = 0, mp = 0, max_hp = 0, max_mp = 0, spirits = 0, money = 0, lv = 0, exp = 0, stars = 0,
               life = 0, luck = 0;
  std::array<byte, 100> skill_lv{};   // skill k (1..24) and the unused pairs 0, 25..99
  std::array<byte, 100> skill_exp{};
  std::array<byte, 100> area_flags{};
  std::array<byte, item_slots> item_count{};
  std::int32_t attr_sun = 0, attr_water = 0, attr_magic = 0, attr_angel = 0, atk = 0, mag = 0, def = 0;
  std::array<byte, 100> toys{};
  std::string pet_name;
  std::int32_t pet_str = 0, pet_wis = 0, pet_life = 0, pet_friendship = 0, play_ticks = 0;
  std::array<byte, item_slots> item_flags{};
  std::int32_t msg_wait = 0;
  std::int32_t escape_count = 0;
  std::int32_t hero_state = 0;  // not saved: every start begins without an ailment

  bool operator==(const tmy&) const = default;
};

// The area being explored; filled on entering it, never saved.
struct td {
  std::string area_name;
  std::string boss_line;
  std::int32_t area_length = 0;
  std::int32_t area_pos = 0;
  std::int32_t area_tier = 0;
  std::string boss_name;
  std::string boss_spirit_name;
  std::int32_t area_no = 0;
  std::int32_t boss_lv = 0, boss_hp = 0, boss_mp = 0, boss_attr = 0, boss_job = 0, boss_spirits = 0;

  bool operator==(const td&) const = default;
};

// One battle unit; slots 1..4 of the unit array are the enemies of the current battle.
struct tenemy {
  std::string e_name;  // empty: the slot holds no unit
  std::string e_spirit_name;
  std::int32_t e_lv = 0, e_hp = 0, e_mp = 0, e_max_hp = 0, e_max_mp = 0, e_attr = 0, e_job = 0, e_spirits = 0;
  std::int32_t e_ailment = 0;  // 9: empty or gone

  bool operator==(const tenemy&) const = default;
};

// Ailment codes, shared by the hero and the units.
namespace ailment {
inline constexpr int none = 0, sleep = 1, poison = 2, stone = 3, regen = 4, berserk = 5, atk_sealed = 6,
                     mag_sealed = 7, confusion = 8, gone = 9;
}

// The status names of the 24 skills (index = skill number).
extern const std::array<const char*, 25> skill_status_names;
// The ailment labels of the status display (index = ailment code 0..8).
extern const std::array<const char*, 9> ailment_labels;

// Sets the fields a new game sets; `random` draws in the game's order (life, then money).
void new_game_values(tmy& my, const std::function<int(int)>& random);

}  // namespace game
