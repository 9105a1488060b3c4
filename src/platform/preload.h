#pragma once
#include <QImage>
#include <optional>
#include <string>

namespace platform {

// The start loads dozens of pictures; reading and decoding them on a thread of its own while the
// window is being built takes that work off the way to the first paint.
//
// Starts reading every .bmp directly in the folder, in name order. A second call while one runs
// is ignored.
void preload_bitmaps(const std::string& folder);
// Drops what was read ahead and stops the reader (once the start is over): later loads read
// their files again.
void end_preload();
// For Canvas::load_bitmap: the bitmap read ahead for exactly this path (read here and now when
// the reader is not done with it yet, so a load never waits for the reader); a null image when
// the file is missing or broken; nullopt when the path is not read ahead.
std::optional<QImage> preloaded_bitmap(const std::string& path);

// Bytes of a Windows bitmap -> the image in the canvas's format, or a null image.
QImage decode_bitmap(const std::string& bytes);

}  // namespace platform
