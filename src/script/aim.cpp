/*
 * Decides whether a scripted event can happen on the form as it stands, and delivers mouse events
 * to the form's components. aim() only looks: it returns either a refusal with its reason or the
 * point and component concerned. The move, click and pick functions then run the handlers, and
 * pick_row relies on aim() having accepted the event first.
 */
#include "script/aim.h"

#include "script/screen.h"

namespace script {

using platform::Kind;
using ui::Component;

namespace {

Aim refuse(std::string why) {
  Aim a;
  a.why = std::move(why);
  return a;
}

Aim at_point(ui::Game& g, int x, int y) {
  Aim a;
  a.target = component_at(g.form, x, y);
  if (!a.target) return refuse("the point lies outside the game's 707 x 368 area");
  a.ok = true;
  a.x = x;
  a.y = y;
  return a;
}

}  // namespace

Aim aim(ui::Game& g, const Event& e, bool question_shown) {
  using T = Event::Type;
  Component* named = nullptr;
  // Checked before the question, so a wrong name is reported as such even while a question is up.
  // A timer counts as unknown.
  if (!e.name.empty()) {
    named = g.form.find(e.name);
    if (!named || named->kind() == Kind::timer) return refuse("there is no component named " + e.name);
  }
  if (question_shown && e.type != T::answer) return refuse("a question is waiting for its answer");
  switch (e.type) {
    case T::click:
    case T::hover: {
      int x = e.x, y = e.y;
      // For a named component, centre_of supplies the point in place of the event's own x and y.
      if (named && !centre_of(g.form, *named, x, y)) return refuse(e.name + " is not on screen");
      Aim a = at_point(g, x, y);
      // named and target can differ: when something else covers the centre of the named component,
      // target is what covers it.
      a.named = named;
      if (a.ok && e.type == T::click && a.target->kind() == Kind::track_bar)
        return refuse("a track bar is moved with track N");
      if (a.ok && e.type == T::click && a.target->kind() == Kind::list_box)
        return refuse("a row of a list box is chosen with pick NAME ROW");
      return a;
    }
    case T::pick: {
      if (named->kind() != Kind::list_box) return refuse(e.name + " is not a list box");
      if (!on_screen(*named)) return refuse(e.name + " is not on screen");
      // Only the upper end is checked here, as parse_line already refuses negative rows. With 3
      // items, rows 0 to 2 pass and row 3 is refused.
      if (e.row >= static_cast<int>(named->items().size()))
        return refuse(e.name + " has no row " + std::to_string(e.row));
      Aim a;
      a.ok = true;
      a.named = a.target = named;
      centre_of(g.form, *named, a.x, a.y);
      return a;
    }
    case T::track: {
      Component& bar = g.form.e_sp_l;
      if (!on_screen(bar)) return refuse("the text-speed bar is not on screen");
      if (e.value < bar.min() || e.value > bar.max())
        return refuse("the text-speed bar goes from " + std::to_string(bar.min()) + " to " + std::to_string(bar.max()));
      Aim a;
      a.ok = true;
      a.named = a.target = &bar;
      return a;
    }
    case T::answer:
      return refuse("no question is shown");
    case T::key:
    case T::wait:
    case T::snapshot:
    case T::close: {
      Aim a;
      a.ok = true;
      return a;
    }
  }
  return refuse("unknown event");
}

void move_mouse(ui::Game& g, int x, int y) {
  Component* c = component_at(g.form, x, y);
  if (!c || !c->on_mouse_move) return;
  Rect r = client_rect(*c);
  // Handlers take coordinates relative to their component: a point at 120, 80 over one whose
  // corner is at 100, 50 arrives as 20, 30.
  c->on_mouse_move(x - r.left, y - r.top);
}

void click_at(ui::Game& g, int x, int y) {
  move_mouse(g, x, y);
  Component* c = component_at(g.form, x, y);
  if (!c || !c->enabled()) return;
  // A handler run by the move may have changed what lies there; the click goes to what is there now.
  if (c->kind() == Kind::button) {
    if (c->on_click) c->on_click();
  }
}

void pick_row(ui::Game& g, Component& list, int row) {
  int x = 0, y = 0;
  centre_of(g.form, list, x, y);
  move_mouse(g, x, y);
  Rect r = client_rect(list);
  // The row is set before the handler runs, so the handler finds the new choice in place. The
  // point passed is the list's centre whatever the row, and says nothing about which was picked.
  list.set_item_index(row);
  if (list.on_mouse_down) list.on_mouse_down(x - r.left, y - r.top);
}

}  // namespace script
