#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/focus_ring.h"
#include "app/widgets.h"
#include "script/keys.h"

namespace app {

// Qt moves the focus on by itself when the focused button is hidden or disabled; the game's
// focus then rests on the window, and the next Tab starts from the first button again.
bool Surface::focusNextPrevChild(bool) {
  fe_.top_->setFocus(Qt::OtherFocusReason);
  return true;
}

double contrast_ratio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void paint_focus_ring(QPainter& p, const QRect& r, int zoom) {
  const int w = std::max(1, zoom);
  p.setPen(QPen(kRingDark, 2 * w));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(r).adjusted(w, w, -w, -w));
  p.setPen(QPen(kRingLight, w));
  p.drawRect(QRectF(r).adjusted(2.5 * w, 2.5 * w, -2.5 * w, -2.5 * w));
}

void Frontend::show_ring(bool on) {
  if (ring_ == on) return;
  ring_ = on;
  if (QWidget* fw = top_->focusWidget()) fw->update();
}

void Frontend::follow_game() {
  if (!ring_ || following_ || busy_) return;
  // The window's own backlog button keeps the focus while the box in front stays.
  const bool on_backlog = backlog_button_ && top_->focusWidget() == backlog_button_ && backlog_button_->isVisible();
  Component* cur = focused();
  if (on_backlog && script::front_box(game_.form) == focus_box_) return;
  following_ = true;
  focus_on(script::settle_focus(game_.form, cur, focus_box_));
  following_ = false;
}

ui::Component* Frontend::focused() const {
  QWidget* fw = top_->focusWidget();
  if (!fw || fw == top_) return nullptr;
  return component_of(fw);
}

void Frontend::focus_on(Component* c) {
  if (!c) return;
  QWidget* w = widget_of(*c);
  if (!w || w == top_->focusWidget()) return;
  QWidget* before = top_->focusWidget();
  w->setFocus(Qt::TabFocusReason);
  // The ring moves even while the window is not the active one.
  if (before) before->update();
  w->update();
  dispatch([c] { script::hover_focus(*c); });
}

bool Frontend::key(int qt_key, Qt::KeyboardModifiers mods) {
  using script::Key;
  const bool ctrl = mods & Qt::ControlModifier;
  const bool shift = mods & Qt::ShiftModifier;
  std::optional<Key> k;
  switch (qt_key) {
    case Qt::Key_Tab:
      k = shift ? Key::back_tab : Key::tab;
      break;
    case Qt::Key_Backtab:
      k = Key::back_tab;
      break;
    case Qt::Key_Left:
      k = Key::left;
      break;
    case Qt::Key_Right:
      k = Key::right;
      break;
    case Qt::Key_Up:
      k = Key::up;
      break;
    case Qt::Key_Down:
      k = Key::down;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      k = Key::enter;
      break;
    case Qt::Key_Space:
      k = Key::space;
      break;
    case Qt::Key_Escape:
      k = Key::escape;
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      if (ctrl) k = Key::zoom_in;
      break;
    case Qt::Key_Minus:
      if (ctrl) k = Key::zoom_out;
      break;
    case Qt::Key_L:
      if (!ctrl) k = Key::backlog;
      break;
    default:
      break;
  }
  if (!k || busy_) return false;
  ui::Form& f = game_.form;
  // The first key shows the ring where the player is; from then on a box that opens or closes
  // moves the focus, the player's own moves do not (as script::press).
  if (script::moves_or_uses_focus(*k)) {
    if (!ring_) focus_box_ = script::front_box(f);
    show_ring(true);
  }
  Component* cur = focused();
  if (!script::can_focus(f, cur)) cur = nullptr;
  const bool arrow = *k == Key::left || *k == Key::right || *k == Key::up || *k == Key::down;
  // The slider's own keys move it (and are written as track lines); a list's up and down keys
  // move its current row.
  if (arrow && cur && cur->kind() == Kind::track_bar) return false;
  if (on_key) on_key(script::key_name(*k));
  if (arrow && cur && cur->kind() == Kind::list_box && (*k == Key::up || *k == Key::down)) return false;
  // The help page's backlog button is the window's own: it comes after the game's last button.
  const bool on_backlog =
      backlog_button_ && top_->focusWidget() == backlog_button_ && backlog_button_->isVisible();
  if ((*k == Key::enter || *k == Key::space) && on_backlog) {
    static_cast<QPushButton*>(backlog_button_)->click();
    return true;
  }
  if ((*k == Key::tab || *k == Key::back_tab) && backlog_button_ && backlog_button_->isVisible()) {
    const auto order = script::focus_order(f);
    const bool forward = *k == Key::tab;
    Component* edge = order.empty() ? nullptr : (forward ? order.back() : order.front());
    if (on_backlog) {
      focus_on(order.empty() ? nullptr : (forward ? order.front() : order.back()));
      return true;
    }
    if (cur && cur == edge) {
      backlog_button_->setFocus(Qt::TabFocusReason);
      widget_of(*cur)->update();
      return true;
    }
  }
  switch (*k) {
    case Key::tab:
    case Key::back_tab:
      focus_on(script::next_focus(f, cur, *k == Key::tab));
      focus_box_ = script::front_box(f);
      break;
    case Key::left:
    case Key::right:
    case Key::up:
    case Key::down:
      focus_on(script::focus_toward(f, cur, *k));
      focus_box_ = script::front_box(f);
      break;
    case Key::enter:
    case Key::space:
      if (!cur) break;
      if (cur->kind() == Kind::button) {
        static_cast<QPushButton*>(widget_of(*cur))->click();
      } else if (cur->kind() == Kind::list_box) {
        auto* l = static_cast<QListWidget*>(widget_of(*cur));
        const int row = std::max(0, l->currentRow());
        if (row < static_cast<int>(cur->items().size()))
          dispatch([cur, row] {
            cur->set_item_index(row);
            if (cur->on_mouse_down) cur->on_mouse_down(cur->width() / 2, cur->height() / 2);
          });
      }
      break;
    case Key::escape:
      if (Component* cancel = script::cancel_button(f))
        static_cast<QPushButton*>(widget_of(*cancel))->click();
      break;
    case Key::zoom_in:
    case Key::zoom_out: {
      const int before = zoom_;
      set_zoom(zoom_ + (*k == Key::zoom_in ? 1 : -1));
      if (zoom_ != before && on_zoom) on_zoom(zoom_);
      break;
    }
    case Key::backlog:
      show_backlog();
      break;
  }
  follow_game();
  return true;
}

bool Frontend::key_event(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::MouseButtonPress) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || (w != top_ && !top_->isAncestorOf(w))) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    show_ring(false);  // as desktop toolkits do: the ring is for the keyboard
    return false;
  }
  // Each key once, where it was sent (not again as it passes up to the boxes beneath).
  QWidget* target = top_->focusWidget();
  if (!target) target = top_;
  if (w != target) return false;
  auto* ke = static_cast<QKeyEvent*>(event);
  return key(ke->key(), ke->modifiers());
}

bool Frontend::hurried() const {
  return top_->isActiveWindow() && (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
}

}  // namespace app
