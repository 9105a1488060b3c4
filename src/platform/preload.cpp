#include "platform/preload.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace platform {

namespace {

enum class State { waiting, reading, read };

struct Entry {
  State state = State::waiting;
  QImage image;  // null when the file is missing or broken
};

struct Preload {
  std::mutex mutex;
  std::map<std::string, Entry> entries;  // guarded by mutex
  std::vector<std::string> order;        // the reader's way through the entries
  bool stop = false;                     // guarded by mutex
  std::thread reader;
};

Preload& preload() {
  static Preload p;
  return p;
}

// Read as every picture is: only regular files, never more than a picture can be, so nothing in
// place of a picture can stall the reader or fill the memory.
QImage read_bitmap(const std::string& path) {
  auto bytes = read_file(path, nullptr, max_picture_file);
  return bytes ? decode_bitmap(*bytes) : QImage();
}

// Reads the entry (marked reading) and keeps the image, unless another reader of the same file
// was quicker.
void read_entry(Preload& p, std::unique_lock<std::mutex>& lock, const std::string& path) {
  lock.unlock();
  QImage image;
  bool ok = true;
  try {
    image = read_bitmap(path);
  } catch (...) {
    ok = false;
  }
  lock.lock();
  auto it = p.entries.find(path);
  if (it == p.entries.end() || it->second.state == State::read) return;
  if (!ok) {
    p.entries.erase(it);  // left to its own load
  } else {
    it->second.image = std::move(image);
    it->second.state = State::read;
  }
}

void read_all() {
  Preload& p = preload();
  std::unique_lock lock(p.mutex);
  for (const std::string& path : p.order) {
    if (p.stop) break;
    auto it = p.entries.find(path);
    if (it == p.entries.end() || it->second.state != State::waiting) continue;  // taken by a load
    it->second.state = State::reading;
    read_entry(p, lock, path);
  }
}

}  // namespace

namespace {

std::uint32_t u16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

std::uint32_t u32(const std::string& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

// The game's pictures are uncompressed 24-bit bitmaps, decoded here directly: Qt's reader loads
// its image plugins on its first read, which on the way to the first paint costs more than all
// the pictures together. Nothing when the file is of another kind, left to Qt's reader.
std::optional<QImage> decode_plain_24_bit(const std::string& b) {
  if (b.size() < 54) return std::nullopt;
  const std::uint32_t offset = u32(b, 10), header = u32(b, 14);
  const auto width = static_cast<std::int32_t>(u32(b, 18)), height = static_cast<std::int32_t>(u32(b, 22));
  if (header < 40 || u16(b, 26) != 1 || u16(b, 28) != 24 || u32(b, 30) != 0) return std::nullopt;
  if (width <= 0 || width > 32767 || height == 0 || height < -32767 || height > 32767) return std::nullopt;
  const std::size_t rows = static_cast<std::size_t>(height < 0 ? -height : height);
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  if (offset < 14 + header || offset > b.size()) return std::nullopt;
  if ((b.size() - offset) / stride < rows) return QImage();  // cut short: broken, as Qt finds it
  QImage img(width, static_cast<int>(rows), QImage::Format_RGB32);
  if (img.isNull()) return QImage();
  const auto* data = reinterpret_cast<const unsigned char*>(b.data()) + offset;
  for (std::size_t y = 0; y < rows; ++y) {
    // Bottom-up unless the height is negative.
    const unsigned char* src = data + (height > 0 ? rows - 1 - y : y) * stride;
    auto* dst = reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(y)));
    for (std::int32_t x = 0; x < width; ++x, src += 3) dst[x] = qRgb(src[2], src[1], src[0]);
  }
  return img;
}

}  // namespace

QImage decode_bitmap(const std::string& bytes) {
  // Only Windows bitmaps: a file of another format under a .bmp name is a broken picture.
  if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return QImage();
  if (std::optional<QImage> plain = decode_plain_24_bit(bytes)) return *plain;
  QImage img;
  if (!img.loadFromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP"))
    return QImage();
  if (img.isNull()) return QImage();
  return img.convertToFormat(QImage::Format_RGB32);
}

void preload_bitmaps(const std::string& folder, const std::vector<std::string>& names) {
  Preload& p = preload();
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    std::string path = folder + "/" + name;
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
  }
  std::lock_guard lock(p.mutex);
  if (p.reader.joinable()) return;
  p.stop = false;
  p.entries.clear();
  for (const std::string& path : paths) p.entries[path];
  p.order = std::move(paths);
  try {
    p.reader = std::thread(read_all);
  } catch (...) {
    // No thread: each load still finds its entry and reads it itself.
  }
}

void wait_for_preload() {
  Preload& p = preload();
  if (p.reader.joinable()) p.reader.join();
}

void end_preload() {
  Preload& p = preload();
  {
    std::lock_guard lock(p.mutex);
    p.stop = true;
  }
  if (p.reader.joinable()) p.reader.join();
  std::lock_guard lock(p.mutex);
  p.entries.clear();
  p.order.clear();
}

std::optional<QImage> preloaded_bitmap(const std::string& path) {
  Preload& p = preload();
  std::unique_lock lock(p.mutex);
  for (;;) {
    auto it = p.entries.find(path);
    if (it == p.entries.end()) return std::nullopt;
    switch (it->second.state) {
      case State::read:
        return it->second.image;
      case State::waiting:
      case State::reading:
        // Not read yet: read it here rather than wait for a reader that may be starved of the
        // processor (the reader passes it by, or its copy is dropped).
        it->second.state = State::reading;
        read_entry(p, lock, path);
        break;
    }
  }
}

QImage load_bitmap_file(const std::string& path) {
  if (std::optional<QImage> read_ahead = preloaded_bitmap(path)) return *read_ahead;
  return read_bitmap(path);
}

}  // namespace platform
