#include "app/warm_start.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPixmap>

#include "app/frontend.h"
#include "platform/preload.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"

namespace app {

namespace {

void warm_fonts() {
  // The first game text the widgets get opens the code page 932 converters (and loads iconv's
  // module): soon, so first.
  std::string out;
  text::from_utf8("a", out);
  text::to_utf8(out);
  FcInit();
  // Qt's list of the fonts and the fallbacks of each family for each script are shared by all
  // threads (each thread keeps its own rendered fonts): the families the game's texts use, in
  // the scripts of its texts.
  QFontDatabase::families();
  for (const char* face : {"", "ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"}) {
    QFontMetrics fm(Frontend::make_font(platform::Font{face, 12, false, false}));
    fm.horizontalAdvance(QStringLiteral("A あ ア 漢 Ａ １ 。"));
  }
}

}  // namespace

WarmStart::WarmStart(const std::string& program_dir) {
  // Not waited for: a picture the reader has not reached yet is read by its load.
  platform::preload_bitmaps(program_dir + "/cg", ui::start_picture_files());
  try {
    fonts_ = std::thread(warm_fonts);
  } catch (...) {
    // no thread: the first paint loads them
  }
}

WarmStart::~WarmStart() {
  if (fonts_.joinable()) fonts_.join();
  platform::end_preload();
}

void WarmStart::fonts_ready() {
  if (fonts_.joinable()) fonts_.join();
}

QIcon WarmStart::icon(const std::string& path) const {
  const QImage image = platform::load_bitmap_file(path);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

void WarmStart::start_done() { platform::end_preload(); }

}  // namespace app
