#include "app/widgets.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "app/line_breaking.h"

namespace app {

QRect label_rect(const Component& c) {
  if (c.width() > 0 && c.height() > 0) return rect_of(c);
  QFontMetrics fm(Frontend::font_for(c.font()));
  int w = 0;
  QStringList lines = label_lines(Frontend::decode(c.caption()), fm, 0, false);
  for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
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
  p.setClipRegion(e->region());
  const int z = fe_.zoom_;
  // The background, but not under the pictures, which cover their rectangles whole.
  QRegion background = e->region();
  for (Component* ch : c_.children())
    if (ch->kind() == Kind::picture && ch->visible() && !ch->canvas().empty()) {
      const QRect r = rect_of(*ch);
      background -= zoomed(ch->stretch() ? r : QRect(r.topLeft(), ch->canvas().image().size()) & r, z);
    }
  for (const QRect& r : background) p.fillRect(r, qcolor(c_.color()));
  // Everything is drawn in the game's own coordinates; the zoom scales it, so text is drawn
  // at the zoomed size and pictures are scaled pixel for pixel (no smoothing is set).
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

void Surface::paint_frame(QPainter& p) {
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

void Surface::paint_label(QPainter& p, const Component& c, const QRect& r) {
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

void ButtonWidget::paintEvent(QPaintEvent* e) {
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

ListWidget::ListWidget(Frontend& fe, Component& c, QWidget* parent) : QListWidget(parent), fe_(fe), c_(c) {
  setFocusPolicy(Qt::TabFocus);
  setMouseTracking(true);
}

void ListWidget::mousePressEvent(QMouseEvent* e) {
  QListWidget::mousePressEvent(e);
  const QPoint device = e->position().toPoint();
  QListWidgetItem* item = itemAt(device);
  const QPoint p = unzoomed(device, fe_.zoom());
  fe_.dispatch([this, item, p] {
    c_.set_item_index(item ? row(item) : -1);
    if (c_.on_mouse_down) c_.on_mouse_down(p.x(), p.y());
  });
}

}  // namespace app
