#pragma once
#include <QIcon>
#include <string>
#include <thread>

namespace app {

// Work of the start that the first paint needs but the window's widgets do not: done on threads
// of its own while the widgets are made and the window is shown.
class WarmStart {
 public:
  // Once the application exists: starts reading the pictures the start sequence loads, and
  // starting fontconfig, the code page 932 converters and Qt's font database, which the first
  // paint would otherwise load on the window's thread.
  explicit WarmStart(const std::string& program_dir);
  // Waits for the threads (before the application goes).
  ~WarmStart();
  WarmStart(const WarmStart&) = delete;
  WarmStart& operator=(const WarmStart&) = delete;

  // The window's icon from a bitmap file, read ahead with the pictures.
  QIcon icon(const std::string& path) const;
  // Once the start sequence has loaded its pictures: drops the ones read ahead.
  void start_done();
  // Waits for the fonts, before the first paint needs them (it would load them once more
  // meanwhile).
  void fonts_ready();

 private:
  std::thread fonts_;
};

}  // namespace app
