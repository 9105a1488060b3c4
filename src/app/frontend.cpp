#include "app/frontend.h"
#include "app/window_fit.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "app/accessibility.h"
#include "app/widgets.h"
#include "i18n/language.h"
#include "text/cp932.h"

namespace app {

namespace {

template <typename F>
void for_each_component(Component& c, const F& f) {
  f(c);
  for (Component* ch : c.children()) for_each_component(*ch, f);
}

}  // namespace

// Installed on the whole application only while a handler's pause runs the window's events.
class InputHold : public QObject {
 public:
  explicit InputHold(Frontend& fe) : fe_(fe) {}
  bool eventFilter(QObject* watched, QEvent* event) override { return fe_.hold_input(watched, event); }

 private:
  Frontend& fe_;
};

Frontend::Frontend(ui::Game& game) : game_(game) {
  static bool factory_installed = false;
  if (!factory_installed) {
    QAccessible::installFactory(accessible_factory);
    factory_installed = true;
  }
  // Every component tells this window when it changes, so that the pass after a handler looks
  // at what the handler changed, not at all of them (a blink of the mark changes one of some
  // three hundred, 13 times a second).
  for_each_component(game_.form.window, [this](Component& c) { c.log_changes_to(&changed_); });
  build(game_.form.window, nullptr, nullptr);
  top_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  if (!folded_.count(&game_.form.help_box))
    make_backlog_button(mirrors_[index_.at(&game_.form.help_box)].second.widget);
  top_->setAcceptDrops(true);
  input_hold_ = std::make_unique<InputHold>(*this);
  // At ×1 the first pass lays out what is on screen; widgets on hidden panels wait until their
  // panel shows (sync), which keeps dozens of them off the start.
  const Component& w = game_.form.window;
  top_->setFixedSize(w.width(), w.height());
  sync();
}

Frontend::~Frontend() {
  // Another window made on the same game since has the log now.
  if (logging()) for_each_component(game_.form.window, [](Component& c) { c.log_changes_to(nullptr); });
  delete top_;
}

QWidget* Frontend::top() const { return top_; }

namespace {
QString lines(QString s) {
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace('\r', '\n');
  return s;
}
}  // namespace

QString Frontend::decode(const std::string& cp932) { return lines(QString::fromStdString(text::to_utf8(cp932))); }

QString Frontend::display(const std::string& cp932) {
  return i18n::active() ? lines(QString::fromStdString(i18n::shown(cp932))) : decode(cp932);
}

QString Frontend::own(const char* utf8) {
  const i18n::Catalog* c = i18n::active();
  return QString::fromStdString(c ? c->translate(utf8) : std::string(utf8));
}

QString Frontend::caption_shown(const ui::Component& c) const {
  const std::string& cap = c.caption();
  if (!i18n::active()) return decode(cap);
  if (&c == &game_.form.moji_l) {
    if (cap.size() >= message_.size() || message_.compare(0, cap.size(), cap) != 0) return display(cap);
    return lines(QString::fromStdString(i18n::typed_share(i18n::shown(message_), cap.size(), message_.size())));
  }
  // A target button shows an enemy's name, cut to 8 bytes and ".." when it is long, as the
  // button is narrow: the translated name is cut the same way, to whole characters that fit.
  for (int s = 1; s <= 4; ++s) {
    const std::string& name = game_.units[s].e_name;
    if (&c != &game_.form.battle.e(s) || name.empty()) continue;
    const bool cut = cap.size() > 2 && cap.ends_with("..") && name.starts_with(cap.substr(0, cap.size() - 2));
    if (cap != name && !cut) break;
    QString shown = QString::fromStdString(i18n::shown_name(name));
    const QFontMetrics fm(font_for(c.font()));
    const int room = c.width() - 6;
    if (fm.horizontalAdvance(shown) <= room) return shown;
    while (shown.size() > 1 && fm.horizontalAdvance(shown + QStringLiteral("..")) > room) shown.chop(1);
    return shown + QStringLiteral("..");
  }
  return display(cap);
}

QFont Frontend::font_for(const platform::Font& f, int zoom) {
  static std::unordered_map<std::string, QFont> cache;
  std::string key = f.face + '|' + std::to_string(f.px * zoom) + (f.bold ? "b" : "") + (f.italic ? "i" : "") +
                    (i18n::active() ? "L" : "");
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QFont font = make_font(f, zoom);
  cache.emplace(key, font);
  return font;
}

QFont Frontend::make_font(const platform::Font& f, int zoom) {
  // The IPA fonts stand in for the Windows fonts the game was laid out with; Latin text in
  // another language is shown in a Latin font of the same kind, the IPA fonts behind it.
  const QString family = QString::fromLatin1(platform::font_family(f));
  QFont font;
  QStringList families{family, QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                       QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")};
  if (i18n::active()) families.prepend(QString::fromLatin1(platform::latin_font_family(f)));
  font.setFamilies(families);
  font.setPixelSize(f.px * zoom);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  // One rendering at every size: anti-aliased, and hinted as the desktop hints every size.
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferDefaultHinting);
  return font;
}

void Frontend::build(Component& c, QWidget* parent_widget, Surface* parent_surface) {
  Mirror m;
  switch (c.kind()) {
    case Kind::window:
    case Kind::panel: {
      auto* s = new Surface(*this, c, parent_widget);
      if (c.kind() == Kind::window) top_ = s;
      watch(s);
      m.widget = s;
      index_[&c] = mirrors_.size();
      mirrors_.emplace_back(&c, m);
      // A panel hidden at the start gets its widgets when it first shows (or when one of them
      // is asked for): most panels are, and making their dozens of widgets delays the window.
      if (c.kind() == Kind::panel && !c.visible()) {
        folded_[&c] = s;
        return;
      }
      build_children(c, s);
      return;
    }
    case Kind::button:
      m.widget = new ButtonWidget(*this, c, parent_widget);
      watch(m.widget);
      break;
    case Kind::track_bar: {
      auto* slider = new QSlider(Qt::Horizontal, parent_widget);
      slider->setTickPosition(QSlider::TicksBelow);
      slider->setTickInterval(1);
      slider->setPageStep(1);
      slider->setFocusPolicy(Qt::TabFocus);
      slider->setMouseTracking(true);
      QObject::connect(slider, &QSlider::valueChanged, this, [this, &c](int v) {
        if (v != c.position()) dispatch([&c, v] { c.set_position(v); });
      });
      m.widget = slider;
      watch(slider);
      break;
    }
    case Kind::list_box:
      m.widget = new ListWidget(*this, c, parent_widget);
      watch(m.widget);
      break;
    case Kind::timer: {
      // Timers of one interval share one Qt timer: a wake-up runs their rules in the order they
      // were declared, as separate timers started together would.
      QTimer*& t = qt_timers_[c.interval()];
      if (!t) {
        t = new QTimer(this);
        t->setInterval(c.interval());
      }
      QObject::connect(t, &QTimer::timeout, this, [this, &c] {
        if (!c.on_timer) return;
        // A tick that falls inside a running handler waits for it; ticks do not pile up, but
        // none is lost (the play-time tick would fall behind).
        if (busy_) {
          if (std::find(pending_timers_.begin(), pending_timers_.end(), &c) == pending_timers_.end())
            pending_timers_.push_back(&c);
          return;
        }
        dispatch(c.on_timer, false);
      });
      break;
    }
    default:
      m.surface = parent_surface;
      if ((c.kind() == Kind::label || &c == &game_.form.cg) && parent_surface)
        label_proxies_[&c] = new LabelProxy(*this, c, parent_surface);
      if (c.kind() == Kind::picture) picture_mirrors_.push_back(mirrors_.size());
      break;
  }
  index_[&c] = mirrors_.size();
  mirrors_.emplace_back(&c, m);
}

void Frontend::build_children(Component& c, Surface* s) {
  // Graphic children are painted by this surface; windowed ones are widgets above it.
  for (Component* ch : c.children())
    if (!ch->windowed()) build(*ch, s, s);
  for (Component* ch : c.children())
    if (ch->windowed()) build(*ch, s, s);
}

bool Frontend::unfold(Component& panel) {
  auto it = folded_.find(&panel);
  if (it == folded_.end()) return false;
  Surface* s = it->second;
  folded_.erase(it);
  build_children(panel, s);
  if (&panel == &game_.form.help_box) make_backlog_button(s);  // above the page's own widgets
  synced_changes_ = ~0ULL;  // the new widgets are laid out by the next pass
  return true;
}

QWidget* Frontend::widget_of(const ui::Component& c) const {
  auto* self = const_cast<Frontend*>(this);
  if (!index_.count(const_cast<ui::Component*>(&c))) {
    // Inside panels not unfolded yet: unfold them from the outermost in.
    std::vector<Component*> outer;
    for (Component* p = c.parent(); p; p = p->parent()) outer.push_back(p);
    for (auto p = outer.rbegin(); p != outer.rend(); ++p) self->unfold(**p);
  }
  auto it = index_.find(const_cast<ui::Component*>(&c));
  if (it == index_.end()) return nullptr;
  auto& [component, m] = const_cast<Frontend*>(this)->mirrors_[it->second];
  // A widget left behind on a hidden panel is brought up to date for whoever asks for it.
  if (m.widget && component->revision() != m.applied) {
    m.applied = component->revision();
    const_cast<Frontend*>(this)->apply(*component, m);
  }
  return m.widget;
}

ui::Component* Frontend::component_of(const QWidget* w) const {
  for (const auto& [c, m] : mirrors_)
    if (m.widget == w) return c;
  return nullptr;
}

void Frontend::start_timers() {
  for (QTimer* t : findChildren<QTimer*>()) t->start();
}

void Frontend::apply(Component& c, Mirror& m) {
  if (c.kind() == Kind::timer) return;
  if (m.surface) {
    // A label's size costs its font; before the window shows, or on a hidden panel, nothing is
    // on screen to repaint, so it waits until the label changes while shown (then, its old place
    // being unknown, the whole panel is repainted once).
    const unsigned own = c.revision() - c.canvas().revision();
    const bool same_props = own == m.own_applied;
    m.own_applied = own;
    // The part of a picture drawn on since the last pass (its surface keeps it scaled).
    QRect drawn;
    if (c.kind() == Kind::picture) {
      drawn = c.canvas().take_changed_area();
      m.surface->picture_drawn(c, drawn);
    }
    if (!top_->isVisible() || !m.surface->isVisibleTo(top_)) {
      m.last_visible = false;
      m.rect_known = false;
      return;
    }
    QRect r = zoomed(paint_rect(c), zoom_);
    // A frame of an animation: only what it drew is painted anew.
    if (same_props && m.rect_known && m.last_visible && c.visible() && r == m.last_rect && !c.stretch() &&
        c.kind() == Kind::picture) {
      if (!drawn.isEmpty()) m.surface->update(zoomed(drawn.translated(c.left(), c.top()), zoom_) & r);
      return;
    }
    // A label wholly outside its box, as it was (the blinking mark waits below the window's
    // edge): its blinks show nothing, so nothing of it is laid out or painted.
    if (c.kind() == Kind::label && m.rect_known && !r.intersects(m.surface->rect()) &&
        (!m.last_visible || !m.last_rect.intersects(m.surface->rect()))) {
      m.surface->forget_label(c);
      m.last_rect = r;
      m.last_visible = c.visible();
      return;
    }
    // A label whose text alone changed (a message typed a character on): only what changed of
    // its lines is painted anew.
    if (c.kind() == Kind::label)
      if (const std::optional<QRegion> changed = m.surface->relabel(c);
          changed && m.rect_known && m.last_visible && r == m.last_rect) {
        m.surface->update(*changed);
        return;
      }
    if (!m.rect_known) m.surface->update();
    if (m.last_visible) m.surface->update(m.last_rect);
    if (c.visible()) m.surface->update(r);
    m.last_rect = r;
    m.last_visible = c.visible();
    m.rect_known = true;
    return;
  }
  QWidget* w = m.widget;
  if (!w) return;
  if (c.kind() == Kind::window) {
    w->setWindowTitle(display(c.caption()));
    w->update();
    return;
  }
  w->setGeometry(zoomed(rect_of(c), zoom_));
  w->setFont(font_for(c.font(), zoom_));
  w->setEnabled(c.enabled());
  QPalette pal = w->palette();
  pal.setColor(QPalette::Button, qcolor(c.color()));
  pal.setColor(QPalette::Window, qcolor(c.color()));
  pal.setColor(QPalette::ButtonText, qcolor(c.font_color()));
  pal.setColor(QPalette::WindowText, qcolor(c.font_color()));
  pal.setColor(QPalette::Text, qcolor(c.font_color()));
  pal.setColor(QPalette::Base, qcolor(c.color()));
  w->setPalette(pal);
  w->setToolTip(display(c.tooltip()));
  {
    // A list's rows lie on its viewport, which has a pointer of its own.
    QWidget* pointed = c.kind() == Kind::list_box ? static_cast<QListWidget*>(w)->viewport() : w;
    pointed->setCursor(c.cursor() == platform::Cursor::hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  switch (c.kind()) {
    case Kind::panel:
      w->setAccessibleName(accessible_name(c));
      w->update();
      break;
    case Kind::button: {
      const QString shown = caption_shown(c);
      static_cast<QPushButton*>(w)->setText(shown);
      // A screen reader reads the caption on one line (the default), or the name of a button
      // without one.
      w->setAccessibleName(shown.simplified().isEmpty() ? accessible_name(c) : shown.simplified());
      break;
    }
    case Kind::track_bar: {
      auto* s = static_cast<QSlider*>(w);
      QSignalBlocker block(s);
      s->setAccessibleName(own("文字スピード"));
      s->setRange(c.min(), c.max());
      s->setValue(c.position());
      break;
    }
    case Kind::list_box: {
      auto* l = static_cast<QListWidget*>(w);
      w->setAccessibleName(accessible_name(c));
      QSignalBlocker block(l);
      if (l->count() != static_cast<int>(c.items().size()) || [&] {
            for (int i = 0; i < l->count(); ++i)
              if (l->item(i)->text() != display(c.items()[i])) return true;
            return false;
          }()) {
        l->clear();
        for (const auto& item : c.items()) l->addItem(display(item));
      }
      l->setCurrentRow(c.item_index());
      l->doItemsLayout();  // the rows' height follows the zoom
      break;
    }
    default:
      break;
  }
  w->setVisible(c.visible() && c.kind() != Kind::window);
}

namespace {

// Whether the game shows every panel around the component (whatever Qt shows yet: before the
// window's first show, nothing is visible to Qt).
bool on_shown_panels(const Component& c) {
  for (const Component* p = c.parent(); p && p->kind() != Kind::window; p = p->parent())
    if (!p->visible()) return false;
  return true;
}

}  // namespace

void Frontend::place(Component& c, Mirror& m) {
  if (c.kind() == Kind::window || c.kind() == Kind::timer) return;
  m.widget->setGeometry(zoomed(rect_of(c), zoom_));
  // Shown by the pass after the window's show: a widget shown with the window tells Qt's
  // accessibility before the window is mapped.
  m.widget->setVisible(false);
}

void Frontend::sync() {
  if (platform::change_count() == synced_changes_) return;
  bool placed_only = false;
  if (!sync_logged()) {
    forget_changed();
    // By index: a panel unfolded on the way appends its widgets, which this same pass then lays out.
    for (std::size_t i = 0; i < mirrors_.size(); ++i) sync_mirror(i, placed_only);
  }
  synced_changes_ = placed_only ? ~0ULL : platform::change_count();
  synced_canvas_changes_ = platform::canvas_change_count();
  announce_news();
}

bool Frontend::sync_logged() {
  // Before the window's first show, after a zoom or a panel's first show, and when a panel or the
  // window itself changed (a box shown or hidden brings up widgets left waiting beneath it),
  // every mirror is looked at.
  if (synced_changes_ == ~0ULL || !top_->isVisible() || !logging()) return false;
  for (const Component* c : changed_)
    if (c->kind() == Kind::panel || c->kind() == Kind::window) return false;
  to_sync_.clear();
  for (Component* c : changed_) {
    c->forget_logged();
    // Components on panels whose widgets are not made yet have no mirror: the panel's first
    // show lays them out.
    if (auto it = index_.find(c); it != index_.end()) to_sync_.push_back(it->second);
  }
  changed_.clear();
  if (platform::canvas_change_count() != synced_canvas_changes_)
    to_sync_.insert(to_sync_.end(), picture_mirrors_.begin(), picture_mirrors_.end());
  // In the order of the whole pass.
  std::sort(to_sync_.begin(), to_sync_.end());
  to_sync_.erase(std::unique(to_sync_.begin(), to_sync_.end()), to_sync_.end());
  bool placed_only = false;
  for (std::size_t i : to_sync_) sync_mirror(i, placed_only);
  return true;
}

void Frontend::forget_changed() {
  if (logging())
    for (Component* c : changed_) c->forget_logged();
  changed_.clear();
}

void Frontend::sync_mirror(std::size_t i, bool& placed_only) {
  Component* c = mirrors_[i].first;
  Mirror& m = mirrors_[i].second;
  unsigned rev = c->revision();
  if (rev == m.applied) return;
  // A widget on a hidden panel waits until the panel shows (later in this same pass, as a
  // panel comes before its children, or at the pass after the change that shows it): nothing
  // of it is on screen, and the start makes dozens. Those on shown panels are laid out even
  // before the window's first show, so that the show has nothing left to size.
  if (m.widget && m.widget != top_ && !on_shown_panels(*c)) return;
  if (!top_->isVisible() && m.widget && m.widget != top_) {
    // Before the first show only places and sizes: a caption, a state, a name or a shown
    // widget would wake Qt's accessibility, which waits for the desktop's session bus; the
    // pass right after the show does the rest, before anything is painted.
    place(*c, m);
    placed_only = true;
  } else {
    m.applied = rev;
    apply(*c, m);
  }
  if (c->kind() == Kind::panel && c->visible()) unfold(*c);  // `m` is not used after this
}

void Frontend::show_current() {
  sync();
  // Paint what is invalid now, without running any other handler.
  QCoreApplication::sendPostedEvents(top_, QEvent::UpdateRequest);
}

void Frontend::set_zoom(int z) {
  const Component& w = game_.form.window;
  // Never beyond what fits the screen.
  z = std::clamp(z, 1, fitting_zoom(top_, QSize(w.width(), w.height())));
  if (z == zoom_) return;
  zoom_ = z;
  // A window on screen grows and shrinks about its centre, and stays on the screen.
  const bool shown = top_->isVisible() && top_->isWindow();
  const QPoint centre = top_->frameGeometry().center();
  top_->setFixedSize(w.width() * z, w.height() * z);
  if (shown) {
    QRect frame = top_->frameGeometry();
    frame.moveCenter(centre);
    top_->move(kept_on_screen(top_, frame).topLeft());
  }
  // Every widget is laid out anew by the next pass, as after a change of its own: those on
  // hidden panels when their panel shows, and before the first show only placed.
  for (auto& [c, m] : mirrors_) m.applied = c->revision() - 1;
  synced_changes_ = ~0ULL;
  sync();
  if (backlog_button_) {
    backlog_button_->setGeometry(zoomed(QRect(516, 12, 100, 25), z));
    backlog_button_->setFont(font_for(platform::Font{"", 12, false, false}, z));
  }
  top_->update();
}

void Frontend::watch(QWidget* w) {
  // A list's rows lie on its viewport, beside its scroll bars.
  w->installEventFilter(this);
  for (QWidget* inner : w->findChildren<QWidget*>()) inner->installEventFilter(this);
}

void Frontend::watch_window() {
  QWindow* window = top_->windowHandle();
  if (!window || window == watched_window_) return;
  watched_window_ = window;
  window->installEventFilter(this);
}

bool Frontend::eventFilter(QObject* watched, QEvent* event) {
  if (!player_seen_ && watched->isWindowType()) {
    // Input as the window system delivers it, to the window before any widget. The pointer's
    // entering alone is not the player: a window shown under a resting pointer gets it too.
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::TouchBegin:
      case QEvent::TabletPress:
        player_here();
        break;
      default:
        break;
    }
  }
  switch (event->type()) {
    case QEvent::Expose:
      // What waited for the window's first show is done before its first paint.
      if (watched == top_->windowHandle()) sync();
      return false;
    case QEvent::WinIdChange:
    case QEvent::Show:
      // The window's own window, made at its first show (and again after fullscreen).
      if (watched == top_) watch_window();
      return false;
    case QEvent::KeyPress:
      if (on_key_press && on_key_press(watched, event)) return true;
      return key_event(watched, event);
    case QEvent::MouseButtonPress:
      return key_event(watched, event);
    default:
      return false;
  }
}

void Frontend::player_here() {
  if (player_seen_) return;
  player_seen_ = true;
  if (on_player) on_player();
}

void Frontend::pump() {
  // The window system's close is input to Qt, so Qt's own way of holding input
  // (ExcludeUserInputEvents) would hold the close box until the handler returns.
  const bool outer = !pumping_;
  pumping_ = true;
  if (outer) qApp->installEventFilter(input_hold_.get());
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (outer) {
    qApp->removeEventFilter(input_hold_.get());
    pumping_ = false;
  }
}

bool Frontend::hold_input(QObject* watched, QEvent* event) {
  // Held where the window system delivers it, before any widget sees it.
  if (!watched->isWindowType()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::Leave:
      held_input_.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
      return true;
    default:
      return false;
  }
}

void Frontend::dispatch(const std::function<void()>& handler, bool input) {
  if (busy_) return;
  busy_ = true;
  ++game_.handlers_started;
  handler();
  busy_ = false;
  sync();
  follow_game();
  auto held = std::move(held_input_);
  held_input_.clear();
  if (close_pending_) {
    // The window closes: the input that waited for the handler starts nothing more.
    close_pending_ = false;
    // The state to save is the handler's end: no timer tick comes in between.
    closing_ = false;
    pending_timers_.clear();
    QTimer::singleShot(0, top_, [this] { top_->close(); });
  } else {
    for (auto& [to, e] : held)
      if (to) QCoreApplication::postEvent(to, e.release());
  }
  if (!pending_timers_.empty()) QTimer::singleShot(0, this, [this] { fire_pending_timers(); });
  if (input && on_idle) on_idle();
}

void Frontend::fire_pending_timers() {
  if (busy_) return;  // the next handler's return fires them
  std::vector<Component*> due;
  due.swap(pending_timers_);
  for (Component* c : due) dispatch(c->on_timer, false);
}

}  // namespace app
