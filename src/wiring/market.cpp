/*
 * Stores the click handlers of the market's buttons and, for ten of them, a hover handler as well.
 * Nothing runs here: each handler is called later, when its component fires the event. The buttons
 * that react to the pointer go through a local table, which keeps a button, its click handler and
 * its hover handler together in one row.
 */
#include "town/exchange.h"
#include "town/star_shop.h"
#include "town/toy_shop.h"
#include "wiring/wiring.h"

namespace wiring {

namespace {

// Fits a handler that takes only the game to the mouse-move event by dropping the pointer's
// position. The handler pointer is copied, while the game is held by reference and must outlive
// the component.
auto on_move(ui::Game& g, void (*handler)(ui::Game&)) {
  return [&g, handler](int, int) { handler(g); };
}

}  // namespace

void wire_market(ui::Game& g) {
  ui::Form& f = g.form;
  ui::MarketPanels& m = f.market;

  f.map0.on_click = on(g, town::map0Click);
  f.map1.on_click = on(g, town::map1Click);
  m.s_out.on_click = on(g, town::s_outClick);
  m.Button13.on_click = on(g, town::Button13Click);
  m.Button38.on_click = on(g, town::Button38Click);
  m.Button36.on_click = on(g, town::Button36Click);
  m.Button37.on_click = on(g, town::Button37Click);
  m.Button7.on_click = on(g, town::Button7Click);
  m.Button9.on_click = on(g, town::Button9Click);
  m.Button11.on_click = on(g, town::Button11Click);
  m.Button12.on_click = on(g, town::Button12Click);
  m.Button51.on_click = on(g, town::Button51Click);
  m.Button52.on_click = on(g, town::Button52Click);
  m.Button53.on_click = on(g, town::Button53Click);
  m.Button56.on_click = on(g, town::Button56Click);

  f.toy_b.on_click = on(g, town::toy_bClick);
  m.Button41.on_click = on(g, town::Button41Click);
  struct FigureButton {
    ui::Component* button;
    void (*click)(ui::Game&);
    void (*move)(ui::Game&);
  };
  // The table is needed only during the loop below: on and on_move copy the function pointers out
  // of it, so the stored events don't refer to it once wire_market returns. Two of its buttons
  // belong to the form itself and not to the market panels.
  const FigureButton figures[] = {
      {&m.Button42, town::Button42Click, town::Button42MouseMove},
      {&m.Button43, town::Button43Click, town::Button43MouseMove},
      {&m.Button45, town::Button45Click, town::Button45MouseMove},
      {&m.Button44, town::Button44Click, town::Button44MouseMove},
      {&m.Button48, town::Button48Click, town::Button48MouseMove},
      {&m.Button47, town::Button47Click, town::Button47MouseMove},
      {&m.Button46, town::Button46Click, town::Button46MouseMove},
      {&m.Button49, town::Button49Click, town::Button49MouseMove},
      {&f.f_b, town::f_bClick, town::f_bMouseMove},
      {&f.f_b2, town::f_b2Click, town::f_b2MouseMove},
  };
  for (const FigureButton& b : figures) {
    b.button->on_click = on(g, b.click);
    b.button->on_mouse_move = on_move(g, b.move);
  }

  f.ken_b.on_click = on(g, town::ken_bClick);
  f.card_b.on_click = on(g, town::card_bClick);
  m.Button18.on_click = on(g, town::Button18Click);
  m.Button30.on_click = on(g, town::Button30Click);
}

}  // namespace wiring
