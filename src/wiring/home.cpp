#include "town/home.h"

#include "town/pet.h"
#include "ui/status.h"
#include "wiring/wiring.h"

namespace wiring {

void wire_home(ui::Game& g) {
  ui::Form& f = g.form;
  f.Button23.on_click = on(g, town::Button23Click);
  f.home.Button24.on_click = on(g, town::Button24Click);
  f.bokujyo_b.on_click = on(g, town::bokujyo_bClick);
  f.BitBtn5.on_click = on(g, town::BitBtn5Click);
  f.home.BitBtn6.on_click = on(g, town::BitBtn5Click);
  // Set after the window's own wiring, which leaves the pet panel's timer empty.
  f.Timer3.on_timer = [&g] {
    town::Timer3Timer(g);
    ui::status_unaffected(g);  // the pet's fields and its panel's label only
  };
}

}  // namespace wiring
