#include "platform/preload.h"

#include <QByteArray>
#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

struct Preload {
  std::mutex mutex;
  std::condition_variable done;        // one more file was read
  std::map<std::string, bool> wanted;  // path -> read already; guarded by mutex
  std::map<std::string, QImage> read;  // guarded by mutex
  bool stop = false;                   // guarded by mutex
  std::thread reader;
};

Preload& preload() {
  static Preload p;
  return p;
}

std::optional<std::string> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void read_all(const std::vector<std::string>& paths) {
  Preload& p = preload();
  std::size_t next = 0;
  try {
    for (; next < paths.size(); ++next) {
      {
        std::lock_guard lock(p.mutex);
        if (p.stop) break;
      }
      const std::optional<std::string> bytes = read_bytes(paths[next]);
      QImage image = bytes ? decode_bitmap(*bytes) : QImage();
      std::lock_guard lock(p.mutex);
      p.read[paths[next]] = std::move(image);
      p.wanted[paths[next]] = true;
      p.done.notify_all();
    }
  } catch (...) {
  }
  // Whatever was not read ahead is read by its own load.
  std::lock_guard lock(p.mutex);
  for (; next < paths.size(); ++next) p.wanted.erase(paths[next]);
  p.done.notify_all();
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
  p.wanted.clear();
  p.read.clear();
  for (const std::string& path : paths) p.wanted[path] = false;
  try {
    p.reader = std::thread([paths = std::move(paths)] { read_all(paths); });
  } catch (...) {
    p.wanted.clear();  // no thread: every load reads its own file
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
  p.wanted.clear();
  p.read.clear();
}

std::optional<QImage> preloaded_bitmap(const std::string& path) {
  Preload& p = preload();
  std::unique_lock lock(p.mutex);
  auto ready = [&] {
    auto it = p.wanted.find(path);
    return it == p.wanted.end() || it->second;
  };
  p.done.wait(lock, ready);
  if (p.wanted.find(path) == p.wanted.end()) return std::nullopt;
  return p.read[path];
}

}  // namespace platform
