#include "app/window_fit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/frontend.h"

namespace app {

int largest_zoom(QSize game, QSize room) {
  // A 640x480 game in a 1920x1080 room fails at 4 (2560 wide) and at 3 (1440 high), so 2 is
  // returned.
  int z = 4;
  while (z > 1 && (game.width() * z > room.width() || game.height() * z > room.height())) --z;
  return z;
}

int fitting_zoom(const QWidget* top, QSize game) {
  const QScreen* screen = top->screen();
  if (!screen) return 4;
  if (!top->isWindow()) return largest_zoom(game, screen->geometry().size());
  // The frame is known once the window has been shown; before that only the inside is counted.
  const QSize frame = top->frameGeometry().size() - top->geometry().size();
  return largest_zoom(game, screen->availableGeometry().size() - frame);
}

QRect kept_on_screen(const QWidget* top, QRect frame) {
  const QScreen* screen = top->screen();
  if (!screen) return frame;
  const QRect area = screen->availableGeometry();
  // QRect::right() is left + width - 1, hence the + 1. An 800 wide frame at 1500 in an area 1920
  // wide moves to 1120. The max comes last, so a frame too wide for the area keeps its left edge
  // visible.
  frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
  frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
  return frame;
}

// F11 on the game's widgets comes through the window's own filter (the application's would see
// every timer's tick); on the stage, through this one's.
Fullscreen::Fullscreen(Frontend& fe) : fe_(fe) {
  fe_.on_key_press = [this](QObject* watched, QEvent* event) { return eventFilter(watched, event); };
}

Fullscreen::~Fullscreen() {
  fe_.on_key_press = nullptr;
  if (stage_) fe_.top()->setParent(nullptr);  // the frontend owns its widget
  delete stage_;
}

void Fullscreen::enter() {
  if (stage_) return;
  QWidget* top = fe_.top();
  QWidget* focus = top->focusWidget();
  const bool was_active = top->isActiveWindow();
  window_zoom_ = fe_.zoom();
  window_flags_ = top->windowFlags();
  stage_ = new QWidget;
  QPalette black = stage_->palette();
  black.setColor(QPalette::Window, Qt::black);
  stage_->setPalette(black);
  stage_->setAutoFillBackground(true);
  stage_->setWindowTitle(top->windowTitle());
  stage_->setWindowIcon(top->windowIcon());
  if (QScreen* screen = top->screen()) stage_->setGeometry(screen->geometry());
  top->setParent(stage_);
  fe_.set_zoom(4);  // as large as the screen takes
  centre();
  // setParent hides a widget, so it has to be shown again.
  top->show();
  stage_->installEventFilter(this);
  top->installEventFilter(this);
  stage_->showFullScreen();
  if (focus) focus->setFocus();
  if (was_active) stage_->activateWindow();
}

void Fullscreen::leave() {
  if (!stage_) return;
  QWidget* top = fe_.top();
  QWidget* focus = top->focusWidget();
  // The filter goes before setParent hides the widget; otherwise that Hide could be taken for the
  // game closing itself.
  top->removeEventFilter(this);
  top->setParent(nullptr, window_flags_);
  fe_.set_zoom(window_zoom_);
  if (QScreen* screen = stage_->screen()) {
    QRect frame = top->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    top->move(frame.topLeft());
  }
  top->show();
  if (focus) focus->setFocus();
  top->activateWindow();
  QWidget* stage = stage_;
  stage_ = nullptr;
  stage->hide();
  stage->deleteLater();
}

void Fullscreen::centre() {
  QWidget* top = fe_.top();
  top->move((stage_->width() - top->width()) / 2, (stage_->height() - top->height()) / 2);
}

bool Fullscreen::eventFilter(QObject* watched, QEvent* event) {
  QWidget* top = fe_.top();
  if (event->type() == QEvent::KeyPress) {
    // Once, where the key is delivered: a widget of the game or its stage.
    auto* w = qobject_cast<QWidget*>(watched);
    auto* ke = static_cast<QKeyEvent*>(event);
    if (!w || ke->key() != Qt::Key_F11 || ke->modifiers() != Qt::NoModifier) return false;
    if (w != top && !top->isAncestorOf(w) && w != stage_) return false;
    // Queued, so the widget is not reparented while its key event is still being delivered.
    // Repeats of a held key are swallowed without toggling.
    if (!ke->isAutoRepeat()) QTimer::singleShot(0, this, [this] { toggle(); });
    return true;
  }
  if (!stage_) return false;
  if (watched == stage_ && event->type() == QEvent::Resize) centre();
  if (watched == top && event->type() == QEvent::Resize) centre();
  // The game closed itself (its close box's way: saved, or told to end): so does its stage.
  if (watched == top && event->type() == QEvent::Hide && top->parentWidget() == stage_)
    QTimer::singleShot(0, stage_, [stage = stage_] { stage->close(); });
  if (watched == stage_ && event->type() == QEvent::Close && top->isVisible()) {
    // The desktop's close of the whole screen is the game's close box.
    event->ignore();
    // If the game agrees to close, its Hide event queues a second close of the stage, which passes
    // because the widget is no longer visible.
    top->close();
    return true;
  }
  return false;
}

}  // namespace app
