#pragma once
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace app {

class Frontend;

// The largest whole zoom, 1 to 4, at which `game` pixels fit `room` (1 when none does).
int largest_zoom(QSize game, QSize room);

// The largest zoom at which the game's window fits its screen: the available area (without the
// desktop's panels) with the window's frame, or the whole screen when the game is shown
// fullscreen (its widget no window of its own). 4 when there is no screen to ask.
int fitting_zoom(const QWidget* top, QSize game);

// `frame` (a window's frame) moved, as little as may be, into its screen's available area.
QRect kept_on_screen(const QWidget* top, QRect frame);

// Fullscreen (F11, --fullscreen): the game's widget on a black window that covers the screen,
// centred, at the largest whole zoom that fits; back in its own window at the zoom it had. A close
// while fullscreen closes the game the way its own close box does.
class Fullscreen : public QObject {
 public:
  explicit Fullscreen(Frontend& fe);
  ~Fullscreen() override;
  void enter();
  void leave();
  void toggle() { active() ? leave() : enter(); }
  bool active() const { return stage_ != nullptr; }
  QWidget* stage() const { return stage_; }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void centre();

  Frontend& fe_;
  QWidget* stage_ = nullptr;
  int window_zoom_ = 1;
  Qt::WindowFlags window_flags_;
};

}  // namespace app
