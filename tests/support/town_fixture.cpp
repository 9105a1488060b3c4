/*
 * Turns a hero record into one line of labelled values, plain fields first and then the arrays, of
 * which only the non-zero slots are listed by index.
 */
#include "support/town_fixture.h"

#include <sstream>

#include "support/program_dir.h"

std::string numbers(const game::tmy& my) {
  std::ostringstream o;
  o << "name=" << u8(my.hero_name) << " spirit=" << u8(my.spirit_name) << " hp=" << my.hp << "/" << my.max_hp
    << " mp=" << my.mp << "/" << my.max_mp << " spirits=" << my.spirits << " money=" << my.money
    << " lv=" << my.lv << " exp=" << my.exp << " stars=" << my.stars << " life=" << my.life
    << " luck=" << my.luck << " attr=" << my.attr_sun << "," << my.attr_water << "," << my.attr_magic << ","
    << my.attr_angel << " atk=" << my.atk << " mag=" << my.mag << " def=" << my.def
    << " pet=" << u8(my.pet_name) << ":" << my.pet_str << "," << my.pet_wis << "," << my.pet_life << ","
    << my.pet_friendship << " ticks=" << my.play_ticks << " state=" << my.hero_state
    << " wait=" << my.msg_wait << " escapes=" << my.escape_count << " skills=";
  // A skill appears if either its level or its experience is set: level 1 without experience at
  // index 1 gives "1:1/0". The int casts force numeric output even if the elements are of a
  // character type.
  for (int k = 0; k < 100; ++k)
    if (my.skill_lv[k] || my.skill_exp[k])
      o << k << ":" << int(my.skill_lv[k]) << "/" << int(my.skill_exp[k]) << " ";
  o << "items=";
  // A count of 1 prints the bare index and any other non-zero count adds a question mark, so slot
  // 300 holding 2 reads "300?".
  for (int i = 0; i < game::item_slots; ++i)
    if (my.item_count[i]) o << i << (my.item_count[i] == 1 ? "" : "?") << " ";
  o << "seen=";
  for (int i = 0; i < game::item_slots; ++i)
    if (my.item_flags[i]) o << i << " ";
  o << "flags=";
  for (int i = 0; i < 100; ++i)
    if (my.area_flags[i]) o << i << " ";
  o << "toys=";
  for (int i = 0; i < 100; ++i)
    if (my.toys[i]) o << i << " ";
  return o.str();
}
