#pragma once
#include <QAbstractNativeEventFilter>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <deque>
#include <memory>
#include <unordered_map>

#include "ui/game.h"

namespace app {

class Surface;
class LabelProxy;

// Mirrors the game's components in real widgets and forwards input back to the rules. Runs
// one handler at a time: while one runs (typing a message, an animation) input and timer ticks
// wait. A close request while one runs lets the rest of it run without pauses, then closes.
class Frontend : public QObject {
 public:
  explicit Frontend(ui::Game& game);
  ~Frontend() override;

  QWidget* top() const;
  ui::Game& game() { return game_; }

  // Applies every component change to its widget.
  void sync();
  // The same, and paints what changed at once: before a box opens over the window.
  void show_current();
  // Runs a rule handler, unless one is running already. `input`: it answers the player's input
  // (not a timer), so the game is idle for the player again when it returns.
  void dispatch(const std::function<void()>& handler, bool input = true);
  bool busy() const { return busy_; }
  // Runs the window's pending events within a handler's pause (expose, paint, timers, the close
  // box) while the player's input waits: it reaches the window, in its order, once the handler
  // has returned.
  void pump();
  // The close box, a signal or the end of the desktop session.
  void request_close();
  // On X11: the window manager's close box of the window also while a box is up.
  void take_close_under_boxes();
  // Called by the window on a close event; true when it may close.
  bool close_requested();
  // True while a close waits for the running handler (its pauses are skipped, questions No).
  bool closing() const { return closing_; }
  // Told when a close starts waiting for the running handler (to take down a box on screen).
  std::function<void()> on_closing;
  void start_timers();
  // The widget that shows a windowed component or a panel (nullptr for graphic components).
  QWidget* widget_of(const ui::Component& c) const;
  // Told when the game becomes idle after the player's input (input scripts and recording).
  std::function<void()> on_idle;
  // Told when the window is about to close and save (recording).
  std::function<void()> on_close;
  // The component a windowed widget shows (nullptr for others).
  ui::Component* component_of(const QWidget* w) const;

  // The real font for one of the game's font names, at a zoom.
  static QFont font_for(const platform::Font& f, int zoom = 1);
  // The same, made anew (for any thread; font_for keeps them for the window's).
  static QFont make_font(const platform::Font& f, int zoom = 1);
  static QString decode(const std::string& cp932);
  // A game text as the player reads it: decoded, and translated when the game is shown in
  // another language than Japanese (see src/i18n).
  static QString display(const std::string& cp932);
  // A text of the front end's own (UTF-8), in the language shown.
  static QString own(const char* utf8);
  // A component's caption as shown; the message line shows the translation of the message
  // being typed in the share the rules have typed of the original.
  QString caption_shown(const ui::Component& c) const;

  // The whole window at 1 to 4 times its size: pictures pixel for pixel, text drawn at the
  // zoomed size. Components keep the game's own coordinates.
  int zoom() const { return zoom_; }
  void set_zoom(int z);
  // Told when the player changes the zoom (so it is remembered).
  std::function<void(int)> on_zoom;

  // Keys of the window (focus, Enter, Escape, zoom, backlog); see script/keys.h. True when the
  // key was the game's.
  bool key(int qt_key, Qt::KeyboardModifiers mods);
  // A gamepad's button or stick, as the key it stands for (see gamepad.h).
  void pad_key(int qt_key);
  // Told once, at the player's first input: the pointer moved over a window of the game, a
  // mouse button, the wheel, a key, a touch, a pad's button (what the window system delivers,
  // not an input script's events). The sound starts then, ahead of the first cue.
  std::function<void()> on_player;
  // Whether the player has shown up so.
  bool player_seen() const { return player_seen_; }
  // Told of every key the game took, by its script name (recording).
  std::function<void(const std::string&)> on_key;
  // Told first of each key pressed on the window's widgets (the fullscreen key); true takes it.
  std::function<bool(QObject* watched, QEvent* event)> on_key_press;
  // The component with the keyboard focus, if any.
  ui::Component* focused() const;
  // Whether the focus ring shows: from a key press to the next click in the window.
  bool ring_shown() const { return ring_; }
  // After a handler: while the ring shows, a box that opened or closed takes the focus to the
  // first useful control of the box in front (see script::settle_focus).
  void follow_game();

  // The messages typed so far, the last 200, oldest first; and the backlog box that shows them.
  void message_started(const std::string& cp932);
  const std::deque<std::string>& backlog() const { return backlog_; }
  void show_backlog();
  static constexpr std::size_t kBacklogSize = 200;
  // Told of each announcement to the screen reader: a message typed out whole, a cue flash.
  std::function<void(const QString&)> on_announce;
  // The object a screen reader sees for a label drawn on a box or the battle picture (nullptr
  // for others), and the last announcement's (nullptr before the first).
  QObject* accessible_label(const ui::Component& c) const;
  QObject* announcer() const;

  // A file dropped on the start panel: asks whether to take it in as the save (as --import
  // does) and, on Yes, starts from it. False when nothing was taken in.
  bool take_dropped_save(const std::string& path);
  bool accepts_drop() const;

  // Whether the player is holding the key that types a message out at once.
  bool hurried() const;

 private:
  friend class Surface;
  friend class InputHold;
  struct Mirror {
    QWidget* widget = nullptr;   // windowed components and containers
    Surface* surface = nullptr;  // the container that paints a graphic component
    unsigned applied = 0;
    QRect last_rect;
    bool last_visible = false;
    bool rect_known = true;  // last_rect is where the component was last painted
    unsigned own_applied = 0;  // the revision of its own properties, without its picture's
  };
  void build(ui::Component& c, QWidget* parent_widget, Surface* parent_surface);
  void build_children(ui::Component& c, Surface* s);
  // Builds the widgets of a panel left folded at the start; false when it has them already.
  bool unfold(ui::Component& panel);
  void apply(ui::Component& c, Mirror& m);
  // One mirror's part of a pass: applies its component's changes, if it has any and may.
  void sync_mirror(std::size_t i, bool& placed_only);
  // The pass over what the change log names (and the pictures, when a canvas changed); false
  // when the pass must look at every mirror instead.
  bool sync_logged();
  bool logging() const { return game_.form.window.change_log() == &changed_; }
  void forget_changed();
  // Only the geometry and visibility of a widget (before the window's first show).
  void place(ui::Component& c, Mirror& m);
  void make_backlog_button(QWidget* help);
  void fire_pending_timers();
  void focus_on(ui::Component* c);
  // Announces a message typed out whole and a cue that has just flashed.
  void announce_news();
  void announce(const QString& text);
  // The window's own widgets and its window are watched (keys, clicks, the first expose), not
  // the whole application: a timer's tick passes no filter of ours.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void watch(QWidget* w);
  void watch_window();
  // The part of eventFilter that takes the window's keys (and hides the ring on a click).
  bool key_event(QObject* watched, QEvent* event);
  void show_ring(bool on);
  // Notes the player's first input (see on_player).
  void player_here();

  ui::Game& game_;
  Surface* top_ = nullptr;
  std::vector<std::pair<ui::Component*, Mirror>> mirrors_;
  std::unordered_map<ui::Component*, size_t> index_;
  unsigned long long synced_changes_ = ~0ULL;  // ~0: the next pass looks at every mirror
  unsigned long long synced_canvas_changes_ = ~0ULL;
  // The components changed since the last pass, each once (see Component::log_changes_to), and
  // the mirrors of the pictures, whose drawing is not logged.
  std::vector<ui::Component*> changed_;
  std::vector<std::size_t> picture_mirrors_;
  std::vector<std::size_t> to_sync_;
  std::unordered_map<ui::Component*, Surface*> folded_;  // panels whose widgets are not made yet
  bool busy_ = false;
  bool pumping_ = false;
  // While pump runs: holds the player's input where the window system delivers it.
  std::unique_ptr<QObject> input_hold_;
  QPointer<QWindow> watched_window_;
  // Input that came while a handler ran, for the window it was sent to.
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_input_;
  bool hold_input(QObject* watched, QEvent* event);
  bool close_pending_ = false;
  bool closing_ = false;
  void hold_close();
  std::unique_ptr<QAbstractNativeEventFilter> close_under_box_;
  // Timers that came due while a handler ran: each fires once when it returns.
  std::vector<ui::Component*> pending_timers_;
  std::unordered_map<int, QTimer*> qt_timers_;  // by interval
  int zoom_ = 1;
  std::deque<std::string> backlog_;
  std::string typing_;  // the message being typed, until it is whole on the message line
  std::string message_;  // the last message started
  std::unordered_map<const ui::Component*, LabelProxy*> label_proxies_;
  QWidget* backlog_button_ = nullptr;
  bool ring_ = false;
  bool player_seen_ = false;
  const ui::Component* focus_box_ = nullptr;  // the box in front when the focus was last placed
  bool following_ = false;
  std::deque<QObject*> announcements_;  // the last few, the newest last
  std::array<bool, 3> cue_shown_{};  // the white, red and yellow cues' buttons, at the last pass
};

}  // namespace app
