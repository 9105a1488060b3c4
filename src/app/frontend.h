#pragma once
#include <QFont>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <unordered_map>

#include "ui/game.h"

namespace app {

class Surface;

// Mirrors the game's components in real widgets and forwards input back to the rules. Runs
// one handler at a time: while one runs (typing a message, an animation) input and timer ticks
// wait, and a close request is held until it returns.
class Frontend : public QObject {
 public:
  explicit Frontend(ui::Game& game);
  ~Frontend() override;

  QWidget* top() const;
  ui::Game& game() { return game_; }

  // Applies every component change to its widget.
  void sync();
  // Runs a rule handler, unless one is running already. `input`: it answers the player's input
  // (not a timer), so the game is idle for the player again when it returns.
  void dispatch(const std::function<void()>& handler, bool input = true);
  bool busy() const { return busy_; }
  // The close box, a signal or the end of the desktop session.
  void request_close();
  // Called by the window on a close event; true when it may close.
  bool close_requested();
  void start_timers();
  // The widget that shows a windowed component or a panel (nullptr for graphic components).
  QWidget* widget_of(const ui::Component& c) const;
  // Told when the game becomes idle after the player's input (input scripts and recording).
  std::function<void()> on_idle;
  // Told when the window is about to close and save (recording).
  std::function<void()> on_close;
  // The component a windowed widget shows (nullptr for others).
  ui::Component* component_of(const QWidget* w) const;

  // The real font for one of the game's font names.
  static QFont font_for(const platform::Font& f);
  static QString decode(const std::string& cp932);

 private:
  friend class Surface;
  struct Mirror {
    QWidget* widget = nullptr;  // windowed components and containers
    Surface* surface = nullptr;  // the container that paints a graphic component
    unsigned applied = 0;
    QRect last_rect;
    bool last_visible = false;
    bool rect_known = true;  // last_rect is where the component was last painted
  };
  void build(ui::Component& c, QWidget* parent_widget, Surface* parent_surface);
  void apply(ui::Component& c, Mirror& m);
  void fire_pending_timers();

  ui::Game& game_;
  Surface* top_ = nullptr;
  std::vector<std::pair<ui::Component*, Mirror>> mirrors_;
  std::unordered_map<ui::Component*, size_t> index_;
  unsigned long long synced_changes_ = ~0ULL;
  bool busy_ = false;
  bool close_pending_ = false;
  // Timers that came due while a handler ran: each fires once when it returns.
  std::vector<ui::Component*> pending_timers_;
};

}  // namespace app
