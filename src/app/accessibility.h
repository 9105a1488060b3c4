#pragma once
// What a screen reader sees of the window: the boxes, their widgets and the labels drawn on them.
#include <QAccessibleInterface>
#include <QObject>

#include "app/widgets.h"

namespace app {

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

// A component's name for a screen reader: its caption on one line, or its own name without one.
QString accessible_name(const Component& c);

QAccessibleInterface* accessible_factory(const QString&, QObject* o);

}  // namespace app
