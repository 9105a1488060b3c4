#include "app/warm_start.h"

#include <fontconfig/fontconfig.h>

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
  platform::end_preload();
}

void WarmStart::application_ready(const std::string& program_dir) {
  if (fonts_.joinable()) fonts_.join();
  platform::preload_bitmaps(program_dir + "/cg");
}

void WarmStart::start_done() { platform::end_preload(); }

}  // namespace app
