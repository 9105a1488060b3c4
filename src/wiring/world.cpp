/*
 * Connects the map buttons map2 to map12 to the handlers that enter the area of the same number,
 * and the dungeon's five buttons to walking, searching and trap handling. The buttons map0 and
 * map1 are not set here, because wire_market gives them their handlers.
 */
#include "wiring/wiring.h"
#include "world/dungeon.h"
#include "world/map.h"
#include "world/search.h"

namespace wiring {

void wire_world(ui::Game& g) {
  ui::Form& f = g.form;
  f.map2.on_click = on(g, world::map2Click);
  f.map3.on_click = on(g, world::map3Click);
  f.map4.on_click = on(g, world::map4Click);
  f.map5.on_click = on(g, world::map5Click);
  f.map6.on_click = on(g, world::map6Click);
  f.map7.on_click = on(g, world::map7Click);
  f.map8.on_click = on(g, world::map8Click);
  f.map9.on_click = on(g, world::map9Click);
  f.map10.on_click = on(g, world::map10Click);
  f.map11.on_click = on(g, world::map11Click);
  f.map12.on_click = on(g, world::map12Click);

  ui::DungeonPanel& d = f.dungeon;
  d.Button27.on_click = on(g, world::Button27Click);
  d.Button16.on_click = on(g, world::Button16Click);
  d.sira_b.on_click = on(g, world::sira_bClick);
  d.wana_b.on_click = on(g, world::wana_bClick);
  d.d_wana_b.on_click = on(g, world::d_wana_bClick);
}

}  // namespace wiring
