/*
 * Stores the click handlers of the town's panels and one mouse-down handler for the item list. The
 * stored lambdas hold the game by reference, so it has to live as long as its form can fire
 * events.
 */
#include "town/inn.h"
#include "town/inventory.h"
#include "town/items.h"
#include "town/tool_shop.h"
#include "wiring/wiring.h"

namespace wiring {

void wire_town(ui::Game& g) {
  ui::Form& f = g.form;
  ui::TownPanels& t = f.town;

  f.Button19.on_click = on(g, town::Button19Click);
  t.Button20.on_click = on(g, town::Button20Click);
  t.Button26.on_click = on(g, town::Button26Click);
  t.Button29.on_click = on(g, town::Button29Click);
  t.Button28.on_click = on(g, town::Button28Click);
  t.Button22.on_click = on(g, town::Button22Click);
  f.yado_b.on_click = on(g, town::yado_bClick);

  f.Button21.on_click = on(g, town::Button21Click);
  t.Button31.on_click = on(g, town::Button31Click);
  t.Button32.on_click = on(g, town::Button32Click);
  t.Button35.on_click = on(g, town::Button35Click);
  t.Button33.on_click = on(g, town::Button33Click);
  t.Button34.on_click = on(g, town::Button34Click);
  f.dougu_b.on_click = on(g, town::dougu_bClick);

  f.BitBtn1.on_click = on(g, town::BitBtn1Click);
  // A mouse-down event passes two ints, which the lambda made by on() cannot accept, so this one
  // takes and drops them.
  t.item_list.on_mouse_down = [&g](int, int) { town::item_listMouseDown(g); };
  t.item_use.on_click = on(g, town::item_useClick);
  t.Button17.on_click = on(g, town::Button17Click);
}

}  // namespace wiring
