#pragma once
// The widgets that mirror the game's components, and the geometry they share (internal to the
// front end).
#include <QColor>
#include <QListWidget>
#include <QPushButton>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <optional>
#include <unordered_map>

#include "app/frontend.h"

class QPainter;

namespace app {

using platform::Kind;
using ui::Component;

inline QColor qcolor(platform::Color c) { return QColor(c.r, c.g, c.b); }

inline QRect rect_of(const Component& c) { return QRect(c.left(), c.top(), c.width(), c.height()); }

inline QRect zoomed(const QRect& r, int z) {
  return QRect(r.left() * z, r.top() * z, r.width() * z, r.height() * z);
}
inline QPoint unzoomed(QPoint p, int z) { return QPoint(p.x() / z, p.y() / z); }

// Labels without a width size themselves to their text, as the original's did.
QRect label_rect(const Component& c);
QRect paint_rect(const Component& c);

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
  bool focusNextPrevChild(bool) override;

  void closeEvent(QCloseEvent* e) override;

  // A picture on this box was drawn on (`area`, in its own pixels; empty: not at all).
  void picture_drawn(const Component& c, const QRect& area);

  // A label on this box is about to be repainted as it is now. When only its text changed since
  // it was last told of, the part of the box that change repaints (what a full repaint of the
  // label would paint differently lies within it); nothing when it was not told of it before,
  // or when more than the text changed.
  std::optional<QRegion> relabel(const Component& c);
  // A label out of sight: whatever it says is learnt again when it comes back.
  void forget_label(const Component& c) { looks_.erase(&c); }

 protected:
  // A save dropped on the start panel is offered to be taken in.
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

  void mouseMoveEvent(QMouseEvent* e) override;

  void paintEvent(QPaintEvent* e) override;

 private:
  void paint_frame(QPainter& p, int zoom);
  static void paint_label(QPainter& p, const Component& c, const QRect& r, int zoom, const QString& shown,
                          const QRegion& region);
  // All that a label's paint depends on, as last told to relabel.
  struct LabelLook {
    QString shown;
    QRect rect;
    int zoom;
    platform::Font font;
    platform::Color font_color, color;
    bool transparent;
    platform::Align align;
    bool wrap;
    bool translated;  // shown in the fonts of a translation
    bool operator==(const LabelLook& o) const { return shown == o.shown && same_but_text(o); }
    bool same_but_text(const LabelLook& o) const {
      return rect == o.rect && zoom == o.zoom && font == o.font && font_color == o.font_color && color == o.color &&
             transparent == o.transparent && align == o.align && wrap == o.wrap && translated == o.translated;
    }
  };
  LabelLook look_of(const Component& c, const QRect& r, const QString& shown) const;
  std::unordered_map<const Component*, LabelLook> looks_;
  void paint_picture(QPainter& p, const Component& c, const QRect& r);
  // A picture at the zoom, pixel for pixel, kept between paints: only what was drawn on it since
  // is scaled anew.
  struct Scaled {
    QImage image;
    int zoom = 0;
    QRect stale;  // the picture's own pixels not yet scaled
  };
  const QImage& scaled(const Component& c, int zoom);
  std::unordered_map<const Component*, Scaled> scaled_;
  static void paint_gauge(QPainter& p, const Component& c, const QRect& r);
  static void paint_shape(QPainter& p, const Component& c, const QRect& r);

  Frontend& fe_;
  Component& c_;
};

class ButtonWidget : public QPushButton {
 public:
  ButtonWidget(Frontend& fe, Component& c, QWidget* parent);
  Frontend& frontend() { return fe_; }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void paint_face();

  Frontend& fe_;
  Component& c_;
};

class ListWidget : public QListWidget {
 public:
  ListWidget(Frontend& fe, Component& c, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // Runs the list's mouse-down handler with the row taken as chosen.
  void choose(int row, QPoint device);

  Frontend& fe_;
  Component& c_;
};

}  // namespace app
