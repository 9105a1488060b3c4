#pragma once
#include <QApplication>
#include <QByteArray>

#include "support/offscreen.h"

// The one Qt application of the test binary, offscreen unless the environment names a platform.
inline QApplication& qt() {
  static int argc = 1;
  static char name[] = "luminacle3_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(offscreen_platform()));
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}
