#include "app/warm_start.h"

#include "platform/files.h"

#include <fontconfig/fontconfig.h>

#include <QDBusConnection>
#include <QPixmap>

#include "platform/preload.h"
#include "text/cp932.h"

namespace app {

WarmStart::WarmStart() {
  try {
    fonts_ = std::thread([] {
      FcInit();
      // The first game text shown opens the code page 932 converters (and loads iconv's module).
      std::string out;
      text::from_utf8("a", out);
      text::to_utf8(out);
    });
  } catch (...) {
    // no thread: Qt starts fontconfig itself
  }
}

WarmStart::~WarmStart() {
  if (fonts_.joinable()) fonts_.join();
  if (bus_.joinable()) bus_.join();
  platform::end_preload();
}

void WarmStart::application_ready(const std::string& program_dir) {
  // Not waited for: fontconfig and the converters are safe to start from two threads at once,
  // so a thread that lags behind costs nothing but its own work.
  platform::preload_bitmaps(program_dir + "/cg");
  try {
    // The first button caption wakes Qt's accessibility, which waits for the desktop's session
    // bus (or for the failed attempt to start one); asking for it here lets that wait run while
    // the widgets are made.
    bus_ = std::thread([] { QDBusConnection::sessionBus(); });
  } catch (...) {
  }
}

QIcon WarmStart::icon(const std::string& path) const {
  if (std::optional<QImage> read_ahead = platform::preloaded_bitmap(path))
    return read_ahead->isNull() ? QIcon() : QIcon(QPixmap::fromImage(*read_ahead));
  // Read as every picture is, so a FIFO or a huge file in its place cannot stall the start.
  auto bytes = platform::read_file(path, nullptr, platform::max_picture_file);
  QImage image = bytes ? platform::decode_bitmap(*bytes) : QImage();
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

void WarmStart::start_done() { platform::end_preload(); }

}  // namespace app
