#include "script/keys.h"

#include <algorithm>
#include <climits>

#include "script/aim.h"
#include "script/screen.h"
#include "text/cp932.h"

namespace script {

using platform::Kind;
using ui::Component;

namespace {

bool focus_kind(const Component& c) {
  return c.kind() == Kind::button || c.kind() == Kind::list_box || c.kind() == Kind::track_bar;
}

// Cancel buttons, by what they say.
bool is_cancel(const Component& c) {
  const std::string caption = text::to_utf8(c.caption());
  return caption == "Cancel" || caption == "キャンセル";
}

}  // namespace

bool can_focus(ui::Form& f, const Component* c) {
  if (!c || !focus_kind(*c) || !c->enabled()) return false;
  int x = 0, y = 0;
  if (!centre_of(f, const_cast<Component&>(*c), x, y)) return false;
  return component_at(f, x, y) == c;
}

std::vector<Component*> focus_order(ui::Form& f) {
  std::vector<Component*> out;
  for (Component* c : f.all())
    if (can_focus(f, c)) out.push_back(c);
  return out;
}

Component* next_focus(ui::Form& f, const Component* current, bool forward) {
  const std::vector<Component*> order = focus_order(f);
  if (order.empty()) return nullptr;
  auto it = std::find(order.begin(), order.end(), current);
  if (it == order.end()) return forward ? order.front() : order.back();
  const std::size_t i = static_cast<std::size_t>(it - order.begin());
  return forward ? order[(i + 1) % order.size()] : order[(i + order.size() - 1) % order.size()];
}

namespace {

// The nearest of `candidates` that way from `current` (nullptr when none lies ahead).
Component* nearest_toward(const std::vector<Component*>& candidates, const Component* current, Key arrow) {
  const Rect from = visible_rect(*current);
  const int cx = from.left + from.width / 2, cy = from.top + from.height / 2;
  Component* best = nullptr;
  long long best_cost = LLONG_MAX;
  for (Component* c : candidates) {
    if (c == current) continue;
    const Rect r = visible_rect(*c);
    const int x = r.left + r.width / 2, y = r.top + r.height / 2;
    // Along the arrow it must lie ahead; across it, straying counts double, so the neighbour in
    // the same row or column wins over a nearer one beside it.
    long long along = 0, across = 0;
    switch (arrow) {
      case Key::left:
        along = cx - x, across = y - cy;
        break;
      case Key::right:
        along = x - cx, across = y - cy;
        break;
      case Key::up:
        along = cy - y, across = x - cx;
        break;
      case Key::down:
        along = y - cy, across = x - cx;
        break;
      default:
        return nullptr;
    }
    if (along <= 0) continue;
    const long long cost = along + 2 * (across < 0 ? -across : across);
    if (cost < best_cost) {
      best_cost = cost;
      best = c;
    }
  }
  return best;
}

// Ways out of a box, by what they say: the first control of a box is never one of them while
// there is something else (Return on a new panel must not flee or leave).
bool is_way_out(const Component& c) {
  if (is_cancel(c)) return true;
  const std::string caption = text::to_utf8(c.caption());
  return caption == "出る" || caption == "逃亡" || caption == "さがる";
}

}  // namespace

Component* focus_toward(ui::Form& f, const Component* current, Key arrow) {
  if (!can_focus(f, current)) return next_focus(f, nullptr, arrow == Key::right || arrow == Key::down);
  const std::vector<Component*> order = focus_order(f);
  const Component* home = box_of(*current);
  std::vector<Component*> inside;
  for (Component* c : order)
    if (box_of(*c) == home) inside.push_back(c);
  if (Component* c = nearest_toward(inside, current, arrow)) return c;
  Component* c = nearest_toward(order, current, arrow);
  if (!c) return const_cast<Component*>(current);
  Component* first = first_control(f, box_of(*c));
  return first ? first : c;
}

const Component* box_of(const Component& c) {
  const Component* p = c.parent();
  while (p && p->kind() != Kind::panel && p->kind() != Kind::window) p = p->parent();
  return p;
}

const Component* front_box(ui::Form& f) {
  // Declaration order is z-order, and a panel inside another comes after it: the box declared
  // last among those with something to focus lies in front.
  const Component* front = nullptr;
  std::size_t front_at = 0;
  const std::vector<Component*> all = f.all();
  for (Component* c : focus_order(f)) {
    const Component* b = box_of(*c);
    const std::size_t at = static_cast<std::size_t>(std::find(all.begin(), all.end(), b) - all.begin());
    if (!front || at > front_at) front = b, front_at = at;
  }
  return front;
}

Component* first_control(ui::Form& f, const Component* box) {
  std::vector<Component*> on_box;
  for (Component* c : focus_order(f))
    if (box_of(*c) == box) on_box.push_back(c);
  std::stable_sort(on_box.begin(), on_box.end(), [](const Component* a, const Component* b) {
    const Rect ra = visible_rect(*a), rb = visible_rect(*b);
    return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
  });
  for (Component* c : on_box)
    if (!is_way_out(*c)) return c;
  return on_box.empty() ? nullptr : on_box.front();
}

Component* settle_focus(ui::Form& f, const Component* current, const Component*& box) {
  const Component* front = front_box(f);
  if (front == box && can_focus(f, current)) return nullptr;
  box = front;
  Component* first = first_control(f, front);
  return first == current ? nullptr : first;
}

Component* cancel_button(ui::Form& f) {
  Component* found = nullptr;
  for (Component* c : focus_order(f))
    if (c->kind() == Kind::button && is_cancel(*c)) found = c;  // the topmost box's, when several
  return found;
}

void hover_focus(Component& c) {
  if (c.on_mouse_move) c.on_mouse_move(std::max(0, c.width() / 2), std::max(0, c.height() / 2));
}

namespace {

void focus_on(Keyboard& kb, Component* c) {
  if (!c || c == kb.focus) return;
  kb.focus = c;
  kb.list_row = c->kind() == Kind::list_box ? std::max(0, c->item_index()) : 0;
  hover_focus(*c);
}

void apply(ui::Game& g, Keyboard& kb, Key k) {
  ui::Form& f = g.form;
  if (!can_focus(f, kb.focus)) kb.focus = nullptr;
  Component* c = kb.focus;
  switch (k) {
    case Key::tab:
    case Key::back_tab:
      focus_on(kb, next_focus(f, c, k == Key::tab));
      return;
    case Key::left:
    case Key::right:
    case Key::up:
    case Key::down:
      if (c && c->kind() == Kind::list_box && (k == Key::up || k == Key::down)) {
        const int rows = static_cast<int>(c->items().size());
        kb.list_row = std::clamp(kb.list_row + (k == Key::down ? 1 : -1), 0, std::max(0, rows - 1));
        return;
      }
      if (c && c->kind() == Kind::track_bar) {
        const int step = (k == Key::right || k == Key::up) ? 1 : -1;
        const int v = std::clamp(c->position() + step, c->min(), c->max());
        if (v != c->position()) c->set_position(v);
        return;
      }
      focus_on(kb, focus_toward(f, c, k));
      return;
    case Key::enter:
    case Key::space:
      if (!c) return;
      if (c->kind() == Kind::button) {
        if (c->on_click) c->on_click();
      } else if (c->kind() == Kind::list_box && kb.list_row < static_cast<int>(c->items().size())) {
        c->set_item_index(kb.list_row);
        if (c->on_mouse_down) c->on_mouse_down(c->width() / 2, c->height() / 2);
      }
      return;
    case Key::escape:
      if (Component* cancel = cancel_button(f); cancel && cancel->on_click) cancel->on_click();
      return;
    case Key::zoom_in:
    case Key::zoom_out:
    case Key::backlog:
      return;  // the window's own: nothing to show without one
  }
}

}  // namespace

bool moves_or_uses_focus(Key k) { return k != Key::zoom_in && k != Key::zoom_out && k != Key::backlog; }

void press(ui::Game& g, Keyboard& kb, Key k) {
  if (!moves_or_uses_focus(k)) return apply(g, kb, k);
  // The first key shows the ring where the player is; from then on a box that opens or closes
  // moves the focus, the player's own moves do not.
  if (!kb.ring) kb.box = front_box(g.form);
  kb.ring = true;
  apply(g, kb, k);
  if (kb.focus && (k == Key::tab || k == Key::back_tab || k == Key::left || k == Key::right ||
                   k == Key::up || k == Key::down))
    kb.box = front_box(g.form);
  follow_game(g, kb);
}

void follow_game(ui::Game& g, Keyboard& kb) {
  if (!kb.ring) return;
  focus_on(kb, settle_focus(g.form, kb.focus, kb.box));
}

}  // namespace script
