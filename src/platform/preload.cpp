#include "platform/preload.h"

#include "platform/files.h"

#include <QByteArray>
#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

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

QImage decode_bitmap(const std::string& bytes) {
  // Only Windows bitmaps: a file of another format under a .bmp name is a broken picture.
  if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return QImage();
  QImage img;
  if (!img.loadFromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP"))
    return QImage();
  if (img.isNull()) return QImage();
  return img.convertToFormat(QImage::Format_RGB32);
}

void preload_bitmaps(const std::string& folder) {
  Preload& p = preload();
  std::vector<std::string> paths;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0)
      paths.push_back(folder + "/" + name);
  }
  std::sort(paths.begin(), paths.end());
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

}  // namespace platform
