#include "app/frontend.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <filesystem>

#include "app/save_import.h"
#include "game/save.h"
#include "platform/files.h"
#include "script/keys.h"
#include "script/screen.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"

namespace app {

using platform::Kind;
using ui::Component;

namespace {

QColor qcolor(platform::Color c) { return QColor(c.r, c.g, c.b); }

QRect rect_of(const Component& c) { return QRect(c.left(), c.top(), c.width(), c.height()); }

QRect zoomed(const QRect& r, int z) {
  return QRect(r.left() * z, r.top() * z, r.width() * z, r.height() * z);
}
QPoint unzoomed(QPoint p, int z) { return QPoint(p.x() / z, p.y() / z); }

// Where a long line of a label may break: after a blank, or on either side of a Japanese
// character (kana, kanji, full-width forms), as the original's word break did.
bool breaks_around(QChar c) {
  return c.unicode() >= 0x2E80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F);
}

// Punctuation that never starts a line, and openings that never end one (kinsoku).
bool no_line_start(QChar c) {
  static const QString set =
      QStringLiteral("、。，．）」』】〕！？ー・…ぁぃぅぇぉっゃゅょァィゥェォッャュョ｡､｣ｰﾞﾟ,.!?)");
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

  // Qt moves the focus on by itself when the focused button is hidden or disabled; the game's
  // focus then rests on the window, and the next Tab starts from the first button again.
  bool focusNextPrevChild(bool) override {
    fe_.top_->setFocus(Qt::OtherFocusReason);
    return true;
  }

  void closeEvent(QCloseEvent* e) override {
    if (fe_.close_requested())
      e->accept();
    else
      e->ignore();
  }

 protected:
  // A save dropped on the start panel is offered to be taken in.
  static QString dropped_file(const QMimeData* m) {
    if (!m || !m->hasUrls() || m->urls().size() != 1 || !m->urls()[0].isLocalFile()) return {};
    return m->urls()[0].toLocalFile();
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (fe_.accepts_drop() && !dropped_file(e->mimeData()).isEmpty()) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    const QString file = dropped_file(e->mimeData());
    if (file.isEmpty() || !fe_.accepts_drop()) return;
    e->acceptProposedAction();
    // The question box must not open inside the desktop's drag and drop.
    QTimer::singleShot(0, &fe_, [fe = &fe_, file] { fe->take_dropped_save(file.toStdString()); });
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    // Over a label or picture drawn on this box the move belongs to that component, which has
    // no handler of its own; only the box's free area runs the box's handler.
    const QPoint device = e->position().toPoint();
    // A move passed up from a button, list or panel above is theirs, not this box's.
    if (QWidget* above = childAt(device); above && above != this) return;
    const QPoint p = unzoomed(device, fe_.zoom_);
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
    // Everything is drawn in the game's own coordinates; the zoom scales it, so text is drawn
    // at the zoomed size and pictures are scaled pixel for pixel (no smoothing is set).
    const int z = fe_.zoom_;
    p.scale(z, z);
    if (c_.kind() == Kind::panel) paint_frame(p);
    for (Component* ch : c_.children()) {
      if (ch->windowed() || !ch->visible() || ch->kind() == Kind::timer) continue;
      QRect r = paint_rect(*ch);
      if (!e->region().intersects(zoomed(r, z))) continue;
      switch (ch->kind()) {
        case Kind::label:
          paint_label(p, *ch, r);
          break;
        case Kind::picture:
          paint_picture(p, *ch, r);
          break;
        case Kind::gauge:
          paint_gauge(p, *ch, r);
          break;
        case Kind::shape:
          paint_shape(p, *ch, r);
          break;
        default:
          break;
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
    p.drawRect(QRect(0, mid, c_.width() - 1, c_.height() - mid - 1));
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
    // Tab and the arrow keys reach it; a mouse click does not move the focus.
    setFocusPolicy(Qt::TabFocus);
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
      QPoint p = unzoomed(e->position().toPoint(), fe_.zoom());
      fe_.dispatch([this, p] { c_.on_mouse_move(p.x(), p.y()); });
    }
  }

  void paintEvent(QPaintEvent* e) override {
    QPushButton::paintEvent(e);
    if (window()->focusWidget() != this) return;
    // A focus ring that shows on any button colour: dark outside, light inside.
    QPainter p(this);
    const int w = std::max(1, fe_.zoom());
    p.setPen(QPen(QColor(0, 84, 166), 2 * w));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(w, w, -w, -w));
    p.setPen(QPen(Qt::white, w));
    p.drawRect(QRectF(rect()).adjusted(2.5 * w, 2.5 * w, -2.5 * w, -2.5 * w));
  }

 private:
  Frontend& fe_;
  Component& c_;
};

class ListWidget : public QListWidget {
 public:
  ListWidget(Frontend& fe, Component& c, QWidget* parent) : QListWidget(parent), fe_(fe), c_(c) {
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    QListWidget::mousePressEvent(e);
    const QPoint device = e->position().toPoint();
    QListWidgetItem* item = itemAt(device);
    const QPoint p = unzoomed(device, fe_.zoom());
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

// A label drawn on a box has no widget of its own; this object stands for it before a screen
// reader.
class LabelProxy : public QObject {
 public:
  LabelProxy(Frontend& fe, Component& c, Surface* surface)
      : QObject(surface), fe(fe), c(c), surface(surface) {
    setObjectName(QString::fromStdString(c.name()));
  }
  Frontend& fe;
  Component& c;
  Surface* surface;
};

namespace {

QString accessible_name(const Component& c) {
  QString name = Frontend::decode(c.caption()).simplified();
  return name.isEmpty() ? QString::fromStdString(c.name()) : name;
}

class LabelAccessible : public QAccessibleObject {
 public:
  explicit LabelAccessible(LabelProxy* p) : QAccessibleObject(p), p_(p) {}
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(p_->surface); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name || t == QAccessible::Value)
      return Frontend::decode(p_->c.caption()).simplified();
    return {};
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State st;
    st.invisible = !script::on_screen(p_->c);
    st.readOnly = true;
    return st;
  }
  QRect rect() const override {
    const script::Rect r = script::visible_rect(p_->c);
    const int z = p_->fe.zoom();
    QWidget* top = p_->fe.top();
    return QRect(top->mapToGlobal(QPoint(r.left * z, r.top * z)), QSize(r.width * z, r.height * z));
  }

 private:
  LabelProxy* p_;
};

// A box (or the window): its widgets, then the labels drawn on it.
class SurfaceAccessible : public QAccessibleWidget {
 public:
  SurfaceAccessible(QWidget* w, Component& c)
      : QAccessibleWidget(w, c.kind() == Kind::window ? QAccessible::Window : QAccessible::Grouping), c_(c) {}
  int childCount() const override {
    return QAccessibleWidget::childCount() + static_cast<int>(labels().size());
  }
  QAccessibleInterface* child(int i) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (i < widgets) return QAccessibleWidget::child(i);
    const auto ls = labels();
    i -= widgets;
    return i < static_cast<int>(ls.size()) ? QAccessible::queryAccessibleInterface(ls[i]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto ls = labels();
    for (std::size_t i = 0; i < ls.size(); ++i)
      if (child && child->object() == ls[i]) return QAccessibleWidget::childCount() + static_cast<int>(i);
    return QAccessibleWidget::indexOfChild(child);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && c_.kind() == Kind::panel) return accessible_name(c_);
    return QAccessibleWidget::text(t);
  }

 private:
  std::vector<LabelProxy*> labels() const {
    std::vector<LabelProxy*> out;
    for (QObject* o : widget()->children())
      if (auto* lp = dynamic_cast<LabelProxy*>(o)) out.push_back(lp);
    return out;
  }
  Component& c_;
};

QAccessibleInterface* accessible_factory(const QString&, QObject* o) {
  if (auto* lp = dynamic_cast<LabelProxy*>(o)) return new LabelAccessible(lp);
  if (auto* s = dynamic_cast<Surface*>(o)) return new SurfaceAccessible(s, s->component());
  return nullptr;
}

}  // namespace

Frontend::Frontend(ui::Game& game) : game_(game) {
  static bool factory_installed = false;
  if (!factory_installed) {
    QAccessible::installFactory(accessible_factory);
    factory_installed = true;
  }
  build(game_.form.window, nullptr, nullptr);
  top_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  if (!folded_.count(&game_.form.help_box))
    make_backlog_button(mirrors_[index_.at(&game_.form.help_box)].second.widget);
  top_->setAcceptDrops(true);
  qApp->installEventFilter(this);
  // At ×1 the first pass lays out what is on screen; widgets on hidden panels wait until their
  // panel shows (sync), which keeps dozens of them off the start.
  const Component& w = game_.form.window;
  top_->setFixedSize(w.width(), w.height());
  sync();
}

void Frontend::make_backlog_button(QWidget* help) {
  // The backlog has a button on the help page too; it is the window's, not the game's. It is
  // made with the page's own widgets (a caption wakes Qt's accessibility, which is for the
  // window on screen).
  if (backlog_button_) return;
  auto* b = new QPushButton(QStringLiteral("メッセージ履歴"), help);
  b->setFocusPolicy(Qt::TabFocus);
  b->setObjectName(QStringLiteral("backlog_button"));
  b->setToolTip(QStringLiteral("これまでのメッセージ（L キー）"));
  QObject::connect(b, &QPushButton::clicked, this, [this] { show_backlog(); });
  b->setGeometry(zoomed(QRect(516, 12, 100, 25), zoom_));
  b->setFont(font_for(platform::Font{"", 12, false, false}, zoom_));
  b->show();
  backlog_button_ = b;
}

Frontend::~Frontend() { delete top_; }

QWidget* Frontend::top() const { return top_; }

QString Frontend::decode(const std::string& cp932) {
  QString s = QString::fromStdString(text::to_utf8(cp932));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace('\r', '\n');
  return s;
}

QFont Frontend::font_for(const platform::Font& f, int zoom) {
  static std::unordered_map<std::string, QFont> cache;
  std::string key = f.face + '|' + std::to_string(f.px * zoom) + (f.bold ? "b" : "") + (f.italic ? "i" : "");
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QFont font = make_font(f, zoom);
  cache.emplace(key, font);
  return font;
}

QFont Frontend::make_font(const platform::Font& f, int zoom) {
  // The IPA fonts stand in for the Windows fonts the game was laid out with.
  const QString family = QString::fromLatin1(platform::font_family(f));
  QFont font;
  font.setFamilies({family, QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                    QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")});
  font.setPixelSize(f.px * zoom);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setStyleStrategy(QFont::PreferDefault);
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
      break;
    }
    case Kind::list_box:
      m.widget = new ListWidget(*this, c, parent_widget);
      break;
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
    default:
      m.surface = parent_surface;
      if (c.kind() == Kind::label && parent_surface)
        label_proxies_[&c] = new LabelProxy(*this, c, parent_surface);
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
    if (!top_->isVisible() || !m.surface->isVisibleTo(top_)) {
      m.last_visible = false;
      m.rect_known = false;
      return;
    }
    QRect r = zoomed(paint_rect(c), zoom_);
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
  w->setGeometry(zoomed(rect_of(c), zoom_));
  w->setFont(font_for(c.font(), zoom_));
  w->setEnabled(c.enabled());
  QPalette pal = w->palette();
  pal.setColor(QPalette::Button, qcolor(c.color()));
  pal.setColor(QPalette::Window, qcolor(c.color()));
  pal.setColor(QPalette::ButtonText, qcolor(c.font_color()));
  pal.setColor(QPalette::WindowText, qcolor(c.font_color()));
  w->setPalette(pal);
  switch (c.kind()) {
    case Kind::panel:
      w->setAccessibleName(accessible_name(c));
      w->update();
      break;
    case Kind::button:
      static_cast<QPushButton*>(w)->setText(decode(c.caption()));
      // A screen reader reads the caption on one line (the default), or the name of a button
      // without one.
      w->setAccessibleName(accessible_name(c));
      break;
    case Kind::track_bar: {
      auto* s = static_cast<QSlider*>(w);
      QSignalBlocker block(s);
      s->setAccessibleName(QStringLiteral("文字スピード"));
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
              if (l->item(i)->text() != decode(c.items()[i])) return true;
            return false;
          }()) {
        l->clear();
        for (const auto& item : c.items()) l->addItem(decode(item));
      }
      l->setCurrentRow(c.item_index());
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
  // By index: a panel unfolded on the way appends its widgets, which this same pass then lays out.
  for (std::size_t i = 0; i < mirrors_.size(); ++i) {
    Component* c = mirrors_[i].first;
    Mirror& m = mirrors_[i].second;
    unsigned rev = c->revision();
    if (rev == m.applied) continue;
    // A widget on a hidden panel waits until the panel shows (later in this same pass, as a
    // panel comes before its children, or at the pass after the change that shows it): nothing
    // of it is on screen, and the start makes dozens. Those on shown panels are laid out even
    // before the window's first show, so that the show has nothing left to size.
    if (m.widget && m.widget != top_ && !on_shown_panels(*c)) continue;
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
  synced_changes_ = placed_only ? ~0ULL : platform::change_count();
  announce_if_typed();
}

void Frontend::set_zoom(int z) {
  z = std::clamp(z, 1, 4);
  if (z == zoom_) return;
  zoom_ = z;
  const Component& w = game_.form.window;
  // A window on screen grows and shrinks about its centre.
  const bool shown = top_->isVisible();
  const QPoint centre = top_->frameGeometry().center();
  top_->setFixedSize(w.width() * z, w.height() * z);
  if (shown) {
    QRect frame = top_->frameGeometry();
    frame.moveCenter(centre);
    top_->move(frame.topLeft());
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
      break;
    case Key::left:
    case Key::right:
    case Key::up:
    case Key::down:
      focus_on(script::focus_toward(f, cur, *k));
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
  return true;
}

bool Frontend::eventFilter(QObject* watched, QEvent* event) {
  // What waited for the window's first show is done before its first paint.
  if (event->type() == QEvent::Expose && watched == top_->windowHandle()) {
    sync();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || (w != top_ && !top_->isAncestorOf(w))) return false;
  // Each key once, where it was sent (not again as it passes up to the boxes beneath).
  QWidget* target = top_->focusWidget();
  if (!target) target = top_;
  if (w != target) return false;
  auto* ke = static_cast<QKeyEvent*>(event);
  return key(ke->key(), ke->modifiers());
}

void Frontend::message_started(const std::string& cp932) {
  backlog_.push_back(cp932);
  while (backlog_.size() > kBacklogSize) backlog_.pop_front();
  typing_ = cp932;
  announce_if_typed();
}

QObject* Frontend::accessible_label(const ui::Component& c) const {
  auto it = label_proxies_.find(&c);
  return it == label_proxies_.end() ? nullptr : it->second;
}

void Frontend::announce_if_typed() {
  if (typing_.empty() || game_.form.moji_l.caption() != typing_) return;
  typing_.clear();
  const QString text = decode(game_.form.moji_l.caption()).simplified();
  if (QObject* line = accessible_label(game_.form.moji_l)) {
    // The message line's name is its text: a screen reader hears the change of name.
    QAccessibleEvent named(line, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent alert(line, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }
  if (on_announce) on_announce(text);
}

bool Frontend::accepts_drop() const { return !busy_ && script::on_screen(game_.form.start_box); }

bool Frontend::take_dropped_save(const std::string& path) {
  if (!accepts_drop()) return false;
  ui::Game& g = game_;
  auto cp932 = [](const std::string& utf8) {
    std::string out;
    return text::from_utf8(utf8, out) ? out : utf8;
  };
  const std::string name = std::filesystem::path(path).filename().string();
  bool taken = false;
  dispatch([&] {
    if (!g.host.confirm(cp932("「" + name + "」（" + path + "）をセーブデータとして取り込みますか？\r" +
                              "今のセーブは my.dat.bak として残ります。")))
      return;
    app::ImportOutcome r = app::import_save(path, g.host.program_dir());
    if (!r.ok) {
      g.host.error(cp932("取り込めませんでした。\r" + r.message));
      return;
    }
    // The game starts from the save taken in, as if it had been there at the start.
    game::tmy my;
    if (auto bytes = platform::read_file(r.saved_to); !bytes || game::read_save(*bytes, my)) return;
    my.money += 100;
    my.hero_state = 0;
    g.my = my;
    taken = true;
  });
  return taken;
}

bool Frontend::hurried() const {
  return top_->isActiveWindow() && (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
}

void Frontend::show_backlog() {
  if (busy_) return;
  QDialog box(top_);
  box.setWindowTitle(QStringLiteral("これまでのメッセージ"));
  auto* layout = new QVBoxLayout(&box);
  auto* view = new QPlainTextEdit(&box);
  view->setReadOnly(true);
  view->setObjectName(QStringLiteral("backlog"));
  view->setAccessibleName(QStringLiteral("これまでのメッセージ"));
  view->setFont(font_for(platform::Font{"", 14, false, false}, zoom_));
  QStringList lines;
  for (const std::string& m : backlog_) lines << decode(m).replace('\n', ' ');
  view->setPlainText(lines.join('\n'));
  view->moveCursor(QTextCursor::End);
  layout->addWidget(view);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &box);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(buttons);
  box.resize(560 * zoom_, 300 * zoom_);
  view->setFocus();
  box.exec();
}

void Frontend::dispatch(const std::function<void()>& handler, bool input) {
  if (busy_) return;
  busy_ = true;
  handler();
  busy_ = false;
  sync();
  if (close_pending_) {
    close_pending_ = false;
    // The state to save is the handler's end: no timer tick comes in between.
    closing_ = false;
    pending_timers_.clear();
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

void Frontend::hold_close() {
  close_pending_ = true;
  if (closing_) return;
  closing_ = true;
  if (on_closing) on_closing();
}

void Frontend::request_close() {
  if (busy_) {
    hold_close();
    return;
  }
  top_->close();
}

bool Frontend::close_requested() {
  if (busy_) {
    hold_close();
    return false;
  }
  if (on_close) on_close();
  busy_ = true;
  bool ok = ui::FormClose(game_);
  busy_ = false;
  sync();
  closing_ = false;
  // A signal or a logout came while the save's failure was asked about: that close cannot wait
  // for an answer either.
  if (!ok && close_pending_) {
    close_pending_ = false;
    QTimer::singleShot(0, top_, [this] { top_->close(); });
  }
  return ok;
}

}  // namespace app
