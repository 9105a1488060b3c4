#pragma once
#include <cstdint>
#include <string>

namespace ui {

// What the home room and the pet remember between events.
struct HomeVars {
  // The pet's line as its timer last made it, and what it was made from: a tick with the same
  // pet only shows it again.
  struct PetSeen {
    bool known = false;
    std::string name;
    std::int32_t friendship = 0, str = 0, wis = 0, life = 0;
    std::string text;
  } pet_seen;
};

}  // namespace ui
