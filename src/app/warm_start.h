#pragma once
#include <QIcon>
#include <string>
#include <thread>

namespace app {

// Work of the start that the first paint does not wait for in order: done on threads of its own
// while Qt makes the application and the window's widgets.
class WarmStart {
 public:
  // Starts fontconfig (its configuration and font caches) and the code page 932 converters, which
  // the first font and the first text would otherwise load on the window's thread; neither needs
  // anything of Qt.
  WarmStart();
  ~WarmStart();
  WarmStart(const WarmStart&) = delete;
  WarmStart& operator=(const WarmStart&) = delete;

  // Once the application exists: starts reading the pictures of the program's cg folder ahead of
  // the start sequence, and connecting to the desktop's session bus.
  void application_ready(const std::string& program_dir);
  // The window's icon from a bitmap file, read ahead with the pictures.
  QIcon icon(const std::string& path) const;
  // Once the start sequence has loaded its pictures: drops the ones read ahead.
  void start_done();

 private:
  std::thread fonts_;
  std::thread bus_;
};

}  // namespace app
