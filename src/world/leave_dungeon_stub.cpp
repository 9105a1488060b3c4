// A stand-in until the dungeon walk lands: out of the area, back on the map.
#include "world/battle_end.h"

namespace world {

void leave_dungeon(ui::Game& g) {
  g.form.danjyon_box.set_visible(false);
  g.form.d_state.set_visible(false);
  g.form.map_box.set_visible(true);
}

}  // namespace world
