#pragma once
// What a screen reader sees of the window: the boxes, their widgets, the labels and the battle
// picture drawn on them, and the announcements of new messages and of the cues.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>

#include "app/widgets.h"

namespace app {

// Something drawn on a box that has no widget of its own; this object stands for it before a
// screen reader.
class Drawn : public QObject {
 public:
  Drawn(Frontend& fe, QWidget* surface) : QObject(surface), fe(fe), surface(surface) {}
  virtual QString name() const = 0;
  virtual QAccessible::Role role() const = 0;
  // Whether it is in the tree now (a label with no text, or one a panel covers, is not).
  virtual bool listed() const = 0;
  virtual bool showing() const = 0;
  virtual QRect rect() const = 0;  // on the screen
  Frontend& fe;
  QWidget* surface;
};

// A label, or the battle picture (which says who stands where, as the status labels do).
class LabelProxy : public Drawn {
 public:
  LabelProxy(Frontend& fe, Component& c, Surface* surface) : Drawn(fe, surface), c(c) {
    setObjectName(QString::fromStdString(c.name()));
  }
  QString name() const override;
  QAccessible::Role role() const override;
  bool listed() const override;
  bool showing() const override;
  QRect rect() const override;
  Component& c;
};

// What a screen reader announces without the player moving there: a message typed out whole, a
// cue flash. Each announcement is a notification of its own, named with its text, that shows once
// (readers speak a notification as it shows, asking its name then: one object for all would have
// the next text by the time a reader asks about a quick one).
class Announcer : public Drawn {
 public:
  Announcer(Frontend& fe, QWidget* window, const QString& text);
  void show();
  void hide();
  QString name() const override { return text_; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  bool listed() const override { return shown_; }
  bool showing() const override { return shown_; }
  QRect rect() const override;

 private:
  QString text_;
  bool shown_ = false;
};

// A component's name for a screen reader: its caption on one line, or what it is for in the
// player's words when it has no caption.
QString accessible_name(const Component& c);

// The label that gives a good's price, beside or below its button in a shop (nullptr for none).
const Component* price_of(const Component& button);

QAccessibleInterface* accessible_factory(const QString&, QObject* o);

}  // namespace app
