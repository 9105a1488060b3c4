#include "app/widgets.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <utility>

#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "app/game_text.h"
#include "app/focus_ring.h"
#include "app/line_breaking.h"
#include "i18n/language.h"

namespace app {

QRect label_rect(const Component& c) {
  if (c.width() > 0 && c.height() > 0) return rect_of(c);
  // The layout and the widths are kept (label_lines, GameText): the sync pass and every paint ask.
  const GameText& text = GameText::of(c.font());
  int w = 0;
  const QStringList lines = label_lines(Frontend::display(c.caption()), c.font(), 0, false);
  for (const QString& l : lines) w = std::max(w, text.width(l));
  return QRect(c.left(), c.top(), w + 1, static_cast<int>(lines.size()) * line_height(c.font()) + 2);
}

QRect paint_rect(const Component& c) { return c.kind() == Kind::label ? label_rect(c) : rect_of(c); }

void Surface::mouseMoveEvent(QMouseEvent* e) {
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

void Surface::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QRegion& region = e->region();
  p.setClipRegion(region);
  const int z = fe_.zoom_;
  // The background, but not under the opaque pictures, which cover their rectangles whole.
  QRegion background = region;
  for (Component* ch : c_.children())
    if (ch->kind() == Kind::picture && ch->visible() && !ch->canvas().empty() &&
        !ch->canvas().image().hasAlphaChannel()) {
      const QRect r = rect_of(*ch);
      background -= zoomed(ch->stretch() ? r : QRect(r.topLeft(), ch->canvas().image().size()) & r, z);
    }
  for (const QRect& r : background) p.fillRect(r, qcolor(c_.color()));
  // Everything is drawn in the game's own coordinates; the zoom scales it, so text is drawn
  // at the zoomed size and pictures are scaled pixel for pixel (no smoothing is set).
  p.scale(z, z);
  if (c_.kind() == Kind::panel) paint_frame(p, z);
  for (Component* ch : c_.children()) {
    if (ch->windowed() || !ch->visible() || ch->kind() == Kind::timer) continue;
    QRect r = paint_rect(*ch);
    if (!region.intersects(zoomed(r, z))) continue;
    switch (ch->kind()) {
      case Kind::label: {
        const QString shown = fe_.caption_shown(*ch);
        // A look painted that the sync pass was not told of (changed and painted within a
        // handler): the next change repaints the whole label.
        if (auto it = looks_.find(ch); it != looks_.end() && !(it->second == look_of(*ch, r, shown))) looks_.erase(it);
        paint_label(p, *ch, r, z, shown, region);
        break;
      }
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

namespace {

// Characters that may be drawn joined to their neighbours, a ligature or a kerned pair: letters,
// digits and signs of a Latin word. Japanese characters and blanks stand alone.
bool joins(QChar c) { return c != ' ' && c.unicode() < 0x2E80 && !(c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F); }

// What changing a label's text from `before` to `after` repaints, in the window's pixels. A
// line's ink stays within its row and the rows beside it, and overhangs its characters' cells by
// less than a cell; so for each line that changed: its row and the rows beside it, from a cell
// before the first character that changed (the word it is in, and the character before it,
// which may kern with it) to a cell past the longer of its two texts. A centred or right-aligned
// line moves whole: its rows across the label.
QRegion text_change_area(const Component& c, const QRect& r, int z, const QString& before, const QString& after) {
  const QStringList was = label_lines(before, c.font(), r.width(), c.wrap());
  const QStringList is = label_lines(after, c.font(), r.width(), c.wrap());
  const GameText& text = GameText::of(c.font(), z);
  const int step = line_height(c.font()) * z;
  const int cell = c.font().px * z;
  const QRect zr = zoomed(r, z);
  QRegion out;
  for (qsizetype i = 0; i < std::max(was.size(), is.size()); ++i) {
    const QString a = i < was.size() ? was[i] : QString();
    const QString b = i < is.size() ? is[i] : QString();
    if (a == b) continue;
    const int top = zr.top() + static_cast<int>(i) * step;
    if (top > zr.bottom()) break;  // lines below the label are not drawn
    QRect rows(zr.left(), top - step, zr.width(), 3 * step);
    if (c.align() == platform::Align::left) {
      qsizetype same = 0;
      while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
      if (same > 0) --same;
      while (same > 0 && joins(b[same - 1]) && joins(b[same])) --same;
      rows.setLeft(zr.left() + text.width(b.left(same)) - cell);
      rows.setRight(zr.left() + std::max(text.width(a), text.width(b)) + cell);
    }
    out += rows & zr;
  }
  return out;
}

}  // namespace

Surface::LabelLook Surface::look_of(const Component& c, const QRect& r, const QString& shown) const {
  return LabelLook{shown, r, fe_.zoom_, c.font(), c.font_color(), c.color(), c.transparent(), c.align(), c.wrap(),
                   i18n::active() != nullptr};
}

std::optional<QRegion> Surface::relabel(const Component& c) {
  if (!c.visible()) {
    looks_.erase(&c);
    return std::nullopt;
  }
  LabelLook now = look_of(c, paint_rect(c), fe_.caption_shown(c));
  auto [it, first] = looks_.try_emplace(&c, now);
  if (first) return std::nullopt;
  const LabelLook before = std::exchange(it->second, std::move(now));
  const LabelLook& after = it->second;
  if (!before.same_but_text(after)) return std::nullopt;
  return text_change_area(c, after.rect, after.zoom, before.shown, after.shown);
}

namespace {

// A one-pixel frame just inside `r`, filled rather than stroked: a stroke's pen would straddle
// the edge at a zoom.
void fill_frame(QPainter& p, const QRect& r, QColor colour) {
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

}  // namespace

// Text is drawn unscaled, in the zoomed font, where the zoom puts it: a scaled painter would
// draw its glyphs as shapes, lighter and without the font's own bold, so the look would change
// with the zoom. Lines keep the places the game's own size gives them.
void Surface::paint_frame(QPainter& p, int z) {
  const GameText& text = GameText::of(c_.font());
  const int mid = text.height() / 2;
  fill_frame(p, QRect(0, mid, c_.width(), c_.height() - mid), Qt::black);
  if (!c_.caption().empty()) {
    const QString cap = Frontend::display(c_.caption());
    const GameText& zoomed_text = GameText::of(c_.font(), z);
    p.save();
    p.resetTransform();
    const QRect tr(8 * z, 0, zoomed_text.width(cap) + 4 * z, text.height() * z);
    p.fillRect(tr, qcolor(c_.color()));
    p.setPen(qcolor(c_.font_color()));
    zoomed_text.draw(p, QPointF(tr.left() + 2 * z, (tr.height() + zoomed_text.ascent() - zoomed_text.descent()) / 2),
                     cap);
    p.restore();
  }
}

void Surface::paint_label(QPainter& p, const Component& c, const QRect& r, int z, const QString& shown,
                          const QRegion& region) {
  if (!c.transparent()) p.fillRect(r, qcolor(c.color()));
  const GameText& text = GameText::of(c.font(), z);
  p.save();
  p.resetTransform();
  p.setPen(qcolor(c.font_color()));
  const QRect zr = zoomed(r, z);
  p.setClipRect(zr, Qt::IntersectClip);
  const int step = line_height(c.font());
  int y = r.top();
  for (const QString& line : label_lines(shown, c.font(), r.width(), c.wrap())) {
    if (y >= r.bottom() + 1) break;
    // A line's ink stays within its row and the rows beside it (see text_change_area): a line
    // the paint does not reach is left out.
    if (region.intersects(QRect(zr.left(), (y - step) * z, zr.width(), 3 * step * z))) {
      // Only a centred or right-aligned line needs its width.
      const platform::Align align = c.align();
      const int w = align == platform::Align::left ? 0 : text.width(line);
      const int x = align == platform::Align::center  ? zr.left() + (zr.width() - w) / 2
                    : align == platform::Align::right ? zr.right() + 1 - w
                                                      : zr.left();
      text.draw(p, QPointF(x, y * z + (step * z + text.ascent() - text.descent()) / 2), line);
    }
    y += step;
  }
  p.restore();
}

void Surface::picture_drawn(const Component& c, const QRect& area) {
  auto it = scaled_.find(&c);
  if (it != scaled_.end()) it->second.stale |= area;
}

const QImage& Surface::scaled(const Component& c, int zoom) {
  const QImage& img = c.canvas().image();
  Scaled& s = scaled_[&c];
  if (s.zoom != zoom || s.image.size() != img.size() * zoom || s.image.format() != img.format()) {
    s.image = QImage(img.size() * zoom, img.format());
    s.zoom = zoom;
    s.stale = img.rect();
  }
  const QRect d = s.stale & img.rect();
  s.stale = QRect();
  if (d.isEmpty()) return s.image;
  // Each pixel becomes a square of zoom × zoom: one row is widened, then copied down.
  const int w = d.width() * zoom;
  for (int y = d.top(); y <= d.bottom(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(img.constScanLine(y)) + d.left();
    auto* row = reinterpret_cast<QRgb*>(s.image.scanLine(y * zoom)) + d.left() * zoom;
    for (int x = 0; x < d.width(); ++x) std::fill_n(row + x * zoom, zoom, from[x]);
    for (int k = 1; k < zoom; ++k)
      std::copy_n(row, w, reinterpret_cast<QRgb*>(s.image.scanLine(y * zoom + k)) + d.left() * zoom);
  }
  return s.image;
}

void Surface::paint_picture(QPainter& p, const Component& c, const QRect& r) {
  const QImage& img = c.canvas().image();
  if (img.isNull()) return;
  p.save();
  p.setClipRect(r, Qt::IntersectClip);
  const int z = fe_.zoom_;
  if (c.stretch()) {
    p.drawImage(r, img);  // nearest neighbour: no smooth transform is set
  } else if (z == 1 || img.depth() != 32) {
    p.drawImage(r.topLeft(), img);
  } else {
    // Already at the zoom: a plain copy of the part to paint.
    p.resetTransform();
    p.drawImage(r.topLeft() * z, scaled(c, z));
  }
  p.restore();
}

void Surface::paint_gauge(QPainter& p, const Component& c, const QRect& r) {
  p.fillRect(r, Qt::white);
  fill_frame(p, r, Qt::black);
  const int span = c.max() - c.min();
  if (span > 0) {
    long long pos = std::clamp(c.position() - c.min(), 0, span);
    int w = static_cast<int>((r.width() - 2) * pos / span);
    p.fillRect(QRect(r.left() + 1, r.top() + 1, w, r.height() - 2), qcolor(c.fore_color()));
  }
}

void Surface::paint_shape(QPainter& p, const Component& c, const QRect& r) {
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

ButtonWidget::ButtonWidget(Frontend& fe, Component& c, QWidget* parent) : QPushButton(parent), fe_(fe), c_(c) {
  // Tab and the arrow keys reach it; a mouse click does not move the focus.
  setFocusPolicy(Qt::TabFocus);
  setMouseTracking(true);
  connect(this, &QPushButton::clicked, this, [this] {
    if (c_.on_click) fe_.dispatch(c_.on_click);
  });
}

void ButtonWidget::mouseMoveEvent(QMouseEvent* e) {
  QPushButton::mouseMoveEvent(e);
  // The move is the button's, never the box's beneath it (which would clear a skill just
  // chosen by hovering this button).
  e->accept();
  if (c_.on_mouse_move) {
    QPoint p = unzoomed(e->position().toPoint(), fe_.zoom());
    fe_.dispatch([this, p] { c_.on_mouse_move(p.x(), p.y()); });
  }
}

void ButtonWidget::paint_face() {
  // The style draws the button; its caption is the game's text, in the game's font.
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  opt.text.clear();
  // Qt's own focus frame is left out: the game draws its ring, and only while the keyboard is
  // in use.
  opt.state &= ~QStyle::State_HasFocus;
  p.drawControl(QStyle::CE_PushButton, opt);
  const QStringList lines = text().split('\n');
  const GameText& t = GameText::of(c_.font(), fe_.zoom());
  const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
  p.setClipRect(area);
  p.setPen(opt.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  int y = area.top() + (area.height() - t.height() * static_cast<int>(lines.size())) / 2 + t.ascent();
  for (const QString& line : lines) {
    t.draw(p, QPointF(area.left() + (area.width() - t.width(line)) / 2, y), line);
    y += t.height();
  }
}

void ButtonWidget::paintEvent(QPaintEvent*) {
  paint_face();
  if (!fe_.ring_shown() || window()->focusWidget() != this) return;
  QPainter p(this);
  paint_focus_ring(p, rect(), fe_.zoom());
}

namespace {

// A list row: one line of the list's font, as high as the font's size (the game's row height),
// its text drawn like every game text.
class ListRow : public QStyledItemDelegate {
 public:
  ListRow(Frontend& fe, Component& c, QObject* parent) : QStyledItemDelegate(parent), fe_(fe), c_(c) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), line_height(c_.font()) * fe_.zoom());
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool chosen = option.state & QStyle::State_Selected;
    if (chosen) p->fillRect(option.rect, option.palette.color(QPalette::Highlight));
    const GameText& t = GameText::of(c_.font(), fe_.zoom());
    p->save();
    p->setClipRect(option.rect);
    p->setPen(option.palette.color(chosen ? QPalette::HighlightedText : QPalette::Text));
    t.draw(*p,
           QPointF(option.rect.left() + 2 * fe_.zoom(),
                   option.rect.top() + (option.rect.height() + t.ascent() - t.descent()) / 2),
           index.data().toString());
    p->restore();
  }

 private:
  Frontend& fe_;
  Component& c_;
};

}  // namespace

ListWidget::ListWidget(Frontend& fe, Component& c, QWidget* parent) : QListWidget(parent), fe_(fe), c_(c) {
  setFocusPolicy(Qt::TabFocus);
  setMouseTracking(true);
  setUniformItemSizes(true);
  setItemDelegate(new ListRow(fe, c, this));
}

void ListWidget::mousePressEvent(QMouseEvent* e) {
  QListWidget::mousePressEvent(e);
  const QPoint device = e->position().toPoint();
  QListWidgetItem* item = itemAt(device);
  choose(item ? row(item) : -1, device);
}

void ListWidget::mouseReleaseEvent(QMouseEvent* e) {
  QListWidget::mouseReleaseEvent(e);
  // The press's handler runs again on the release, with the row the list shows chosen now (a
  // drag moves it).
  const QList<QListWidgetItem*> chosen = selectedItems();
  choose(chosen.isEmpty() ? -1 : row(chosen.front()), e->position().toPoint());
}

void ListWidget::choose(int row_index, QPoint device) {
  const QPoint p = unzoomed(device, fe_.zoom());
  fe_.dispatch([this, row_index, p] {
    c_.set_item_index(row_index);
    if (c_.on_mouse_down) c_.on_mouse_down(p.x(), p.y());
  });
}

}  // namespace app
