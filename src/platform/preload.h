#pragma once
#include <QImage>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The start loads dozens of pictures; reading and decoding them on a thread of its own while the
// window is being built takes that work off the way to the first paint.
//
// Starts reading the named pictures of the folder, in the order given (the order the start
// loads them, so the reader stays ahead of it). A second call while one runs is ignored.
void preload_bitmaps(const std::string& folder, const std::vector<std::string>& names);
// Waits until the reader has been through its list, keeping what it read.
void wait_for_preload();
// Drops what was read ahead and stops the reader (once the start is over): later loads read
// their files again.
void end_preload();
// For Canvas::load_bitmap: the bitmap read ahead for exactly this path (read here and now when
// the reader is not done with it yet, so a load never waits for the reader); a null image when
// the file is missing or broken; nullopt when the path is not read ahead.
std::optional<QImage> preloaded_bitmap(const std::string& path);

// A bitmap file as a canvas holds it: the one read ahead for this path, else read here (as every
// picture is read, so that a FIFO or a huge file in its place cannot stall); a null image when
// the file is missing or broken.
QImage load_bitmap_file(const std::string& path);

// Bytes of a Windows bitmap -> the image in the canvas's format, or a null image.
QImage decode_bitmap(const std::string& bytes);

}  // namespace platform
