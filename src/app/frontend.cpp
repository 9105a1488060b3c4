#include "app/frontend.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "text/cp932.h"
#include "ui/lifecycle.h"

namespace app {

using platform::Kind;
using ui::Component;

namespace {

QColor qcolor(platform::Color c) { return QColor(c.r, c.g, c.b); }

QRect rect_of(const Component& c) { return QRect(c.left(), c.top(), c.width(), c.height()); }

// Where a long line of a label may break: after a blank, or on either side of a Japanese
// character (kana, kanji, full-width forms), as the original's word break did.
bool breaks_around(QChar c) { return c.unicode() >= 0x2E80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F); }

// Punctuation that never starts a line, and openings that never end one (kinsoku).
bool no_line_start(QChar c) {
  static const QString set = QStringLiteral("、。，．）」』】〕！？ー・…ぁぃぅぇぉっゃゅょァィゥェォッャュョ｡､｣ｰﾞﾟ,.!?)");
  return set.contains(c);
}
bool no_line_end(QChar c) {
  static const QString set = QStringLiteral("（「『【〔｢(");
  return set.contains(c);
}

// Lays a label's text out in lines: CR breaks a line; with word wrap, lines longer than the
// label break as above. Lines are one font height apart, with no extra leading, as on the
// fonts the game was laid out with, so the status lines meet the gauges laid over them.
QStringList label_lines(const QString& text, const QFontMetrics& fm, int width, bool wrap) {
  QStringList out;
  for (const QString& para : text.split('\n')) {
    if (!wrap || width <= 0 || para.isEmpty()) {
      out << para;
      continue;
    }
    int start = 0;
    while (start < para.size()) {
      int x = 0, brk = -1, i = start;
      for (; i < para.size(); ++i) {
        int adv = fm.horizontalAdvance(para[i]);
        if (x + adv > width && i > start) break;
        x += adv;
        const bool next_ok = i + 1 >= para.size() || !no_line_start(para[i + 1]);
        if (next_ok && !no_line_end(para[i]) &&
            (para[i] == ' ' || breaks_around(para[i]) || (i + 1 < para.size() && breaks_around(para[i + 1]))))
          brk = i + 1;
      }
      if (i >= para.size()) {
        out << para.mid(start);
        break;
      }
      int end = brk > start ? brk : i;
      out << para.mid(start, end - start);
      start = end;
      while (start < para.size() && para[start] == ' ') ++start;
    }
  }
  return out;
}

int line_height(const platform::Font& f) { return f.px; }

// Labels without a width size themselves to their text, as the original's did.
QRect label_rect(const Component& c) {
  if (c.width() > 0 && c.height() > 0) return rect_of(c);
  QFontMetrics fm(Frontend::font_for(c.font()));
  int w = 0;
  QStringList lines = label_lines(Frontend::decode(c.caption()), fm, 0, false);
  for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
  return QRect(c.left(), c.top(), w + 1, static_cast<int>(lines.size()) * line_height(c.font()) + 2);
}

QRect paint_rect(const Component& c) { return c.kind() == Kind::label ? label_rect(c) : rect_of(c); }

}  // namespace

// A window or panel: paints its own background and frame and every graphic component on it,
// in declaration order, under its windowed children.
class Surface : public QWidget {
 public:
  Surface(Frontend& fe, Component& c, QWidget* parent) : QWidget(parent), fe_(fe), c_(c) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Every box follows the mouse, so a move over it is its own and never passed to the box
    // beneath (whose handler may differ).
    setMouseTracking(true);
  }
  Component& component() { return c_; }

  void closeEvent(QCloseEvent* e) override {
    if (fe_.close_requested())
      e->accept();
    else
      e->ignore();
  }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    // Over a label or picture drawn on this box the move belongs to that component, which has
    // no handler of its own; only the box's free area runs the box's handler.
    QPoint p = e->position().toPoint();
    // A move passed up from a button, list or panel above is theirs, not this box's.
    if (QWidget* above = childAt(p); above && above != this) return;
    for (auto it = c_.children().rbegin(); it != c_.children().rend(); ++it) {
      Component* ch = *it;
      if (ch->windowed() || !ch->visible() || ch->kind() == Kind::timer) continue;
      if (!paint_rect(*ch).contains(p)) continue;
      if (ch->on_mouse_move) {
        QPoint local = p - paint_rect(*ch).topLeft();
        fe_.dispatch([ch, local] { ch->on_mouse_move(local.x(), local.y()); });
      }
      return;
    }
    if (c_.on_mouse_move) fe_.dispatch([this, p] { c_.on_mouse_move(p.x(), p.y()); });
  }

  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.setClipRegion(e->region());
    p.fillRect(rect(), qcolor(c_.color()));
    if (c_.kind() == Kind::panel) paint_frame(p);
    for (Component* ch : c_.children()) {
      if (ch->windowed() || !ch->visible() || ch->kind() == Kind::timer) continue;
      QRect r = paint_rect(*ch);
      if (!e->region().intersects(r)) continue;
      switch (ch->kind()) {
        case Kind::label: paint_label(p, *ch, r); break;
        case Kind::picture: paint_picture(p, *ch, r); break;
        case Kind::gauge: paint_gauge(p, *ch, r); break;
        case Kind::shape: paint_shape(p, *ch, r); break;
        default: break;
      }
    }
  }

 private:
  void paint_frame(QPainter& p) {
    QFont f = Frontend::font_for(c_.font());
    QFontMetrics fm(f);
    const int mid = fm.height() / 2;
    p.setPen(QColor(0, 0, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, mid, width() - 1, height() - mid - 1));
    if (!c_.caption().empty()) {
      QString cap = Frontend::decode(c_.caption());
      QRect tr(8, 0, fm.horizontalAdvance(cap) + 4, fm.height());
      p.fillRect(tr, qcolor(c_.color()));
      p.setFont(f);
      p.setPen(qcolor(c_.font_color()));
      p.drawText(tr.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, cap);
    }
  }

  static void paint_label(QPainter& p, const Component& c, const QRect& r) {
    if (!c.transparent()) p.fillRect(r, qcolor(c.color()));
    QFont font = Frontend::font_for(c.font());
    QFontMetrics fm(font);
    p.setFont(font);
    p.setPen(qcolor(c.font_color()));
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    const int step = line_height(c.font());
    int y = r.top();
    for (const QString& line : label_lines(Frontend::decode(c.caption()), fm, r.width(), c.wrap())) {
      if (y >= r.bottom() + 1) break;
      int w = fm.horizontalAdvance(line);
      int x = c.align() == platform::Align::center  ? r.left() + (r.width() - w) / 2
              : c.align() == platform::Align::right ? r.right() + 1 - w
                                                     : r.left();
      p.drawText(QPoint(x, y + (step + fm.ascent() - fm.descent()) / 2), line);
      y += step;
    }
    p.restore();
  }

  static void paint_picture(QPainter& p, const Component& c, const QRect& r) {
    const QImage& img = c.canvas().image();
    if (img.isNull()) return;
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    if (c.stretch())
      p.drawImage(r, img);  // nearest neighbour: no smooth transform is set
    else
      p.drawImage(r.topLeft(), img);
    p.restore();
  }

  static void paint_gauge(QPainter& p, const Component& c, const QRect& r) {
    p.fillRect(r, Qt::white);
    const int span = c.max() - c.min();
    if (span > 0) {
      long long pos = std::clamp(c.position() - c.min(), 0, span);
      int w = static_cast<int>((r.width() - 2) * pos / span);
      p.fillRect(QRect(r.left() + 1, r.top() + 1, w, r.height() - 2), qcolor(c.fore_color()));
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }

  static void paint_shape(QPainter& p, const Component& c, const QRect& r) {
    const int w = c.pen_width();
    QPen pen(qcolor(c.font_color()), w);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(c.filled() ? QBrush(qcolor(c.color())) : QBrush(Qt::NoBrush));
    QRectF inner = QRectF(r).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0);
    if (c.shape() == platform::ShapeType::round_rect) {
      p.setRenderHint(QPainter::Antialiasing, true);
      p.drawRoundedRect(inner, 8, 8);
      p.setRenderHint(QPainter::Antialiasing, false);
    } else {
      p.drawRect(inner);
    }
  }

  Frontend& fe_;
  Component& c_;
};

namespace {

class ButtonWidget : public QPushButton {
 public:
  ButtonWidget(Frontend& fe, Component& c, QWidget* parent) : QPushButton(parent), fe_(fe), c_(c) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    connect(this, &QPushButton::clicked, this, [this] {
      if (c_.on_click) fe_.dispatch(c_.on_click);
    });
  }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    QPushButton::mouseMoveEvent(e);
    // The move is the button's, never the box's beneath it (which would clear a skill just
    // chosen by hovering this button).
    e->accept();
    if (c_.on_mouse_move) {
      QPoint p = e->position().toPoint();
      fe_.dispatch([this, p] { c_.on_mouse_move(p.x(), p.y()); });
    }
  }

 private:
  Frontend& fe_;
  Component& c_;
};

class ListWidget : public QListWidget {
 public:
  ListWidget(Frontend& fe, Component& c, QWidget* parent) : QListWidget(parent), fe_(fe), c_(c) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    QListWidget::mousePressEvent(e);
    QPoint p = e->position().toPoint();
    QListWidgetItem* item = itemAt(p);
    fe_.dispatch([this, item, p] {
      c_.set_item_index(item ? row(item) : -1);
      if (c_.on_mouse_down) c_.on_mouse_down(p.x(), p.y());
    });
  }

 private:
  Frontend& fe_;
  Component& c_;
};

}  // namespace

Frontend::Frontend(ui::Game& game) : game_(game) {
  build(game_.form.window, nullptr, nullptr);
  Component& w = game_.form.window;
  top_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  top_->setFixedSize(w.width(), w.height());
  sync();
}

Frontend::~Frontend() { delete top_; }

QWidget* Frontend::top() const { return top_; }

QString Frontend::decode(const std::string& cp932) {
  QString s = QString::fromStdString(text::to_utf8(cp932));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace('\r', '\n');
  return s;
}

QFont Frontend::font_for(const platform::Font& f) {
  static std::unordered_map<std::string, QFont> cache;
  std::string key = f.face + '|' + std::to_string(f.px) + (f.bold ? "b" : "") + (f.italic ? "i" : "");
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // The IPA fonts stand in for the Windows fonts the game was laid out with.
  const QString family = QString::fromLatin1(platform::font_family(f));
  QFont font;
  font.setFamilies({family, QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                    QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")});
  font.setPixelSize(f.px);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setStyleStrategy(QFont::PreferDefault);
  cache.emplace(key, font);
  return font;
}

void Frontend::build(Component& c, QWidget* parent_widget, Surface* parent_surface) {
  Mirror m;
  switch (c.kind()) {
    case Kind::window:
    case Kind::panel: {
      auto* s = new Surface(*this, c, parent_widget);
      if (c.kind() == Kind::window) top_ = s;
      m.widget = s;
      index_[&c] = mirrors_.size();
      mirrors_.emplace_back(&c, m);
      // Graphic children are painted by this surface; windowed ones are widgets above it.
      for (Component* ch : c.children())
        if (!ch->windowed()) build(*ch, s, s);
      for (Component* ch : c.children())
        if (ch->windowed()) build(*ch, s, s);
      return;
    }
    case Kind::button: m.widget = new ButtonWidget(*this, c, parent_widget); break;
    case Kind::track_bar: {
      auto* slider = new QSlider(Qt::Horizontal, parent_widget);
      slider->setTickPosition(QSlider::TicksBelow);
      slider->setTickInterval(1);
      slider->setPageStep(1);
      slider->setFocusPolicy(Qt::NoFocus);
      slider->setMouseTracking(true);
      QObject::connect(slider, &QSlider::valueChanged, this, [this, &c](int v) {
        if (v != c.position()) dispatch([&c, v] { c.set_position(v); });
      });
      m.widget = slider;
      break;
    }
    case Kind::list_box: m.widget = new ListWidget(*this, c, parent_widget); break;
    case Kind::timer: {
      auto* t = new QTimer(this);
      t->setInterval(c.interval());
      t->setObjectName(QString::fromStdString(c.name()));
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
    default: m.surface = parent_surface; break;
  }
  index_[&c] = mirrors_.size();
  mirrors_.emplace_back(&c, m);
}

QWidget* Frontend::widget_of(const ui::Component& c) const {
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
    if (!top_->isVisible() || !m.surface->isVisibleTo(top_)) {
      m.last_visible = false;
      m.rect_known = false;
      return;
    }
    QRect r = paint_rect(c);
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
    w->setWindowTitle(decode(c.caption()));
    w->update();
    return;
  }
  w->setGeometry(rect_of(c));
  w->setFont(font_for(c.font()));
  w->setEnabled(c.enabled());
  QPalette pal = w->palette();
  pal.setColor(QPalette::Button, qcolor(c.color()));
  pal.setColor(QPalette::Window, qcolor(c.color()));
  pal.setColor(QPalette::ButtonText, qcolor(c.font_color()));
  pal.setColor(QPalette::WindowText, qcolor(c.font_color()));
  w->setPalette(pal);
  switch (c.kind()) {
    case Kind::panel: w->update(); break;
    case Kind::button: static_cast<QPushButton*>(w)->setText(decode(c.caption())); break;
    case Kind::track_bar: {
      auto* s = static_cast<QSlider*>(w);
      QSignalBlocker block(s);
      s->setRange(c.min(), c.max());
      s->setValue(c.position());
      break;
    }
    case Kind::list_box: {
      auto* l = static_cast<QListWidget*>(w);
      QSignalBlocker block(l);
      if (l->count() != static_cast<int>(c.items().size()) ||
          [&] {
            for (int i = 0; i < l->count(); ++i)
              if (l->item(i)->text() != decode(c.items()[i])) return true;
            return false;
          }()) {
        l->clear();
        for (const auto& item : c.items()) l->addItem(decode(item));
      }
      l->setCurrentRow(c.item_index());
      break;
    }
    default: break;
  }
  w->setVisible(c.visible() && c.kind() != Kind::window);
}

void Frontend::sync() {
  if (platform::change_count() == synced_changes_) return;
  synced_changes_ = platform::change_count();
  for (auto& [c, m] : mirrors_) {
    unsigned rev = c->revision();
    if (rev == m.applied) continue;
    // A widget on a hidden panel waits until the panel shows (later in this same pass, as a
    // panel comes before its children): nothing of it is on screen, and the start makes dozens.
    if (m.widget && m.widget != top_ && !m.widget->parentWidget()->isVisibleTo(top_)) continue;
    m.applied = rev;
    apply(*c, m);
  }
}

void Frontend::dispatch(const std::function<void()>& handler, bool input) {
  if (busy_) return;
  busy_ = true;
  handler();
  busy_ = false;
  sync();
  if (close_pending_) {
    close_pending_ = false;
    QTimer::singleShot(0, top_, [this] { top_->close(); });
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

void Frontend::request_close() {
  if (busy_) {
    close_pending_ = true;
    return;
  }
  top_->close();
}

bool Frontend::close_requested() {
  if (busy_) {
    close_pending_ = true;
    return false;
  }
  if (on_close) on_close();
  busy_ = true;
  bool ok = ui::FormClose(game_);
  busy_ = false;
  sync();
  return ok;
}

}  // namespace app
